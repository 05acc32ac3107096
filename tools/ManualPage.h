#pragma once

#include <QString>

// What the manual page says besides the help text.
struct TManualHeader {
    QString Program;  // "conversor": the page's name and its title
    QString Summary;  // the one line after the name in NOME
    QString Source;   // the program and its version, in the page's footer
    QString Date;     // the release's date, yyyy-mm-dd
};

// The manual page (man(7), section 1) of a program whose --help text is help,
// laid out as conversor's is:
//  - a line at column 0 that ends in ':' and is followed by an indented line is
//    a heading ("Opções:" becomes the section OPÇÕES; "Uso:" SINOPSE, kept line
//    for line; the first paragraph after the synopsis opens DESCRIÇÃO);
//  - an indented line starts an entry: its tag (an option, a code, a file, a
//    variable, a command) ends at the first two blanks, and its text goes on
//    there and on the lines indented deeper below it;
//  - any other line at column 0 is prose, a paragraph ending at a blank line.
// Options are set in bold and the values they take in italics. The page is
// ASCII: other characters go as groff's \[uXXXX].
QString ManualPage(const QString& help, const TManualHeader& header);
