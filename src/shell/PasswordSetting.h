#pragma once

#include <QString>

class TIBDatabase;

// The database password shared by both connections: ISC_PASSWORD when set,
// else the default. Never printed, logged or written to a plain file.
QString DatabasePassword();

// Puts the login lines (user SYSDBA and the password setting) into a connection.
void ApplyLogin(TIBDatabase& database);
