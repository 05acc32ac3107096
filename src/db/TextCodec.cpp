/*
 * Converts between bytes and QString for the connection's character sets. DecodeWindows1252 and
 * DecodeUntypedText turn bytes into text. TConnectionCharset maps a configured name to a set,
 * reports its name and id, and encodes text for it, throwing EDatabaseError on a character the set
 * lacks.
 */
#include "db/TextCodec.h"

#include <QStringDecoder>

#include "db/DatabaseError.h"

namespace {
// 0x80..0x9F of Windows-1252; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1.
int Windows1252Byte(char32_t c)
{
    // Below 0x80 and from 0xA0 to 0xFF the byte equals the code point; only the 32 table entries
    // need a search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}
}  // namespace

QString DecodeWindows1252(const char* data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar* p = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        // Every byte maps to one character, so decoding never fails and the result has exactly
        // size characters.
        p[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QString DecodeUntypedText(const char* data, qsizetype size)
{
    bool ascii = true;
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(data[i]) < 0x80;
    // Pure ASCII reads the same in every candidate encoding, so Latin-1 serves as the shortcut.
    if (ascii)
        return QString::fromLatin1(data, size);
    // Stateless decoding of the whole buffer flags any invalid sequence, and such bytes fall back
    // to Windows-1252.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = decoder.decode(QByteArrayView(data, size));
    if (!decoder.hasError())
        return s;
    return DecodeWindows1252(data, size);
}

std::optional<TConnectionCharset> TConnectionCharset::CodePage(const QString& name)
{
    QString n;
    // Blanks are removed and letters upper-cased, so "win 1252" matches WIN1252. UTF8 is no code
    // page here and gives nothing.
    for (QChar c : name)
        if (!c.isSpace())
            n += c.toUpper();
    if (n == QLatin1String("WIN1252"))
        return TConnectionCharset(TKind::Windows1252);
    if (n == QLatin1String("ISO8859_1") || n == QLatin1String("LATIN1"))
        return TConnectionCharset(TKind::Latin1);
    if (n == QLatin1String("ASCII"))
        return TConnectionCharset(TKind::Ascii);
    return std::nullopt;
}

QStringList TConnectionCharset::CodePageNames()
{
    return {QStringLiteral("WIN1252"), QStringLiteral("ISO8859_1"), QStringLiteral("ASCII")};
}

QString TConnectionCharset::CodePageList()
{
    QStringList names = CodePageNames();
    const QString last = names.takeLast();
    // The three names give "WIN1252, ISO8859_1 ou ASCII"; LATIN1 is accepted but not listed.
    return names.join(QStringLiteral(", ")) + QStringLiteral(" ou ") + last;
}

QString TConnectionCharset::Name() const
{
    switch (FKind) {
    case TKind::Windows1252: return QStringLiteral("WIN1252");
    case TKind::Latin1: return QStringLiteral("ISO8859_1");
    case TKind::Ascii: return QStringLiteral("ASCII");
    case TKind::Utf8: break;
    }
    return QStringLiteral("UTF8");
}

unsigned TConnectionCharset::Id() const
{
    switch (FKind) {
    case TKind::Windows1252: return 53;
    case TKind::Latin1: return 21;
    case TKind::Ascii: return 2;
    case TKind::Utf8: break;
    }
    return 4;
}

bool TConnectionCharset::Holds(char32_t c) const
{
    switch (FKind) {
    case TKind::Windows1252: return Windows1252Byte(c) >= 0;
    case TKind::Latin1: return c <= 0xFF;
    case TKind::Ascii: return c <= 0x7F;
    case TKind::Utf8: break;
    }
    return true;
}

QByteArray TConnectionCharset::Encode(const QString& text) const
{
    if (FKind == TKind::Utf8)
        return text.toUtf8();
    // Each UTF-16 unit becomes one byte, so the output has text.size() bytes.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A surrogate never fits one byte. Windows-1252 needs the table lookup, while Latin-1 and
        // ASCII need only a range test.
        const int b = QChar::isSurrogate(c) ? -1 : FKind == TKind::Windows1252 ? Windows1252Byte(c) : Holds(c) ? c : -1;
        if (b < 0) {
            // When a high surrogate has a following unit, the message shows both units and their
            // combined code point.
            const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size();
            const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1).unicode()) : c;
            throw EDatabaseError(QStringLiteral("O caractere \"%1\" (U+%2) não existe no conjunto de caracteres %3, "
                                                "em que o programa fala com este banco de dados.")
                                     .arg(text.mid(i, pair ? 2 : 1),
                                          QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'), Name()));
        }
        p[i] = char(b);
    }
    return out;
}
