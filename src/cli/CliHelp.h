#pragma once

#include <QString>

// What "conversor --help" prints: every option, the safety copy, the
// password, the output, the report, the exit statuses, the environment
// variables, the report's files and examples. The manual page is written from
// this text at build time (tools/ManualPage.h says how it reads its layout): a
// heading ends in ':' at column 0, an entry is indented two blanks, with its
// text after two more blanks or on the lines below at column 20.
QString CliHelpText();
