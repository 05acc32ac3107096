#pragma once

#include <QString>

class TIBDatabase;

// The database password shared by both connections: ISC_PASSWORD when set
// (the convention of Firebird's own tools), else the one stored in the
// system keyring, else the default. Never printed, logged or written to a
// plain file. The keyring is asked once per process, and only where a
// keyring service can answer (a Qt application object and, on Linux, a
// session bus); it never makes the caller wait more than a few seconds.
QString DatabasePassword();

// Puts the login lines (user SYSDBA and the password setting) into a connection.
void ApplyLogin(TIBDatabase& database);

// Stores the password in the system keyring for the next runs. Needs a Qt
// application object; raises Exception with a message for the user when no
// keyring service runs or the keyring refuses. Never falls back to a file.
void StoreDatabasePassword(const QString& password);
