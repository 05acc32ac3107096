#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Text of a column whose character set the server does not know (NONE):
// UTF-8 when the bytes are valid UTF-8, else Windows-1252, the usual
// encoding of legacy Brazilian data.
QString DecodeUntypedText(const char* data, qsizetype size);
QString DecodeWindows1252(const char* data, qsizetype size);

// The character set a connection speaks (its lc_ctype): statement texts, bound
// text and the text of typed columns travel in it. UTF8 unless the program
// chose a code page, one byte per character, for a database that declares no
// character set: its columns of no character set then receive that code
// page's bytes, which is what the programs reading such a database expect.
class TConnectionCharset {
public:
    enum class TKind { Utf8, Windows1252, Latin1, Ascii };

    TConnectionCharset() = default;
    // The code page of a Firebird character set name (any case, blanks
    // ignored; LATIN1 is ISO8859_1); nothing for UTF8 or any other name.
    static std::optional<TConnectionCharset> CodePage(const QString& name);
    // The names CodePage() knows, as Firebird writes them.
    static QStringList CodePageNames();
    // The same for a sentence: "WIN1252, ISO8859_1 ou ASCII".
    static QString CodePageList();

    TKind Kind() const { return FKind; }
    bool IsUtf8() const { return FKind == TKind::Utf8; }
    // As Firebird names it: UTF8, WIN1252, ISO8859_1, ASCII.
    QString Name() const;
    // Its RDB$CHARACTER_SET_ID.
    unsigned Id() const;
    // True when the character travels as it is.
    bool Holds(char32_t c) const;
    // The text's bytes; raises EDatabaseError naming the first character the
    // set lacks (the server would refuse it just the same).
    QByteArray Encode(const QString& text) const;

private:
    explicit TConnectionCharset(TKind kind) : FKind(kind) {}

    TKind FKind = TKind::Utf8;
};
