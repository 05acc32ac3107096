#pragma once

#include <QByteArray>
#include <QString>

// Text of a column whose character set the server does not know (NONE):
// UTF-8 when the bytes are valid UTF-8, else Windows-1252, the usual
// encoding of legacy Brazilian data.
QString DecodeUntypedText(const char* data, qsizetype size);
QString DecodeWindows1252(const char* data, qsizetype size);
