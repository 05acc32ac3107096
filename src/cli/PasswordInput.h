#pragma once

#include <QString>

// One line from standard input, without its line end; on a terminal, after
// the prompt (on standard error) and without echo, the terminal restored
// also when the program is interrupted meanwhile. False when nothing could
// be read.
bool ReadSecretLine(const QString& prompt, QString& line);

// "conversor --set-password": reads the password from standard input (twice
// on a terminal), stores it in the system keyring and says so. Returns the
// exit status.
int StorePasswordFromInput();
