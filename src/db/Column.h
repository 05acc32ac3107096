#pragma once

#include <QString>

// One output column as the server describes it, and where its value and its
// NULL flag sit in the output message.
struct TColumnDesc {
    QString Name;
    unsigned Type = 0;  // SQL_TEXT, SQL_LONG, ... (without the nullable bit)
    int SubType = 0;
    unsigned Length = 0;  // bytes in the message (a VARCHAR's without its length word)
    unsigned CharSet = 0;
    int Scale = 0;
    unsigned Offset = 0;
    unsigned NullOffset = 0;
};

// One value of a column: NULL, or its bytes as the server sent them -- a
// number in the machine's layout, a CHAR with its padding, the characters of a
// VARCHAR without their length word, the contents of a BLOB.
struct TColumnValue {
    bool Null = true;
    const unsigned char* Data = nullptr;
    unsigned Size = 0;
};
