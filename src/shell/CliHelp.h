#pragma once

#include <QString>

// What "conversor --help" prints: every option, the safety copy, the
// password, the output, the report and the exit statuses.
QString CliHelpText();
