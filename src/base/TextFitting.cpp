#include "base/TextFitting.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// The plain forms of characters that Latin-1 lacks: the Windows-1252 block
// 0x80-0x9F first, then the few typographic relatives that office programs
// put into text and that have no decomposition of their own.
struct Plain {
    char32_t From;
    const char* To;
};
constexpr std::array kPlain{
    Plain{0x0152, "OE"},
    Plain{0x0153, "oe"},
    Plain{0x0160, "S"},
    Plain{0x0161, "s"},
    Plain{0x0178, "Y"},
    Plain{0x017D, "Z"},
    Plain{0x017E, "z"},
    Plain{0x0192, "f"},
    Plain{0x02C6, "^"},
    Plain{0x02DC, "~"},
    Plain{0x2013, "-"},
    Plain{0x2014, "-"},
    Plain{0x2018, "'"},
    Plain{0x2019, "'"},
    Plain{0x201A, ","},
    Plain{0x201C, "\""},
    Plain{0x201D, "\""},
    Plain{0x201E, "\""},
    Plain{0x2020, "+"},
    Plain{0x2021, "+"},
    Plain{0x2022, "*"},
    Plain{0x2026, "..."},
    Plain{0x2030, "%o"},
    Plain{0x2039, "<"},
    Plain{0x203A, ">"},
    Plain{0x20AC, "EUR"},
    Plain{0x2122, "TM"},
    // relatives
    Plain{0x2010, "-"},
    Plain{0x2011, "-"},
    Plain{0x2012, "-"},
    Plain{0x2015, "-"},
    Plain{0x2212, "-"},
    Plain{0x201B, "'"},
    Plain{0x201F, "\""},
    Plain{0x2032, "'"},
    Plain{0x2033, "\""},
    Plain{0x2043, "-"},
    Plain{0x0131, "i"},
    Plain{0x0141, "L"},
    Plain{0x0142, "l"},
    Plain{0x0110, "D"},
    Plain{0x0111, "d"},
    Plain{0x0126, "H"},
    Plain{0x0127, "h"},
    Plain{0x0132, "IJ"},
    Plain{0x0133, "ij"},
};

const char* PlainForm(char32_t c)
{
    for (const Plain& p : kPlain)
        if (p.From == c)
            return p.To;
    return nullptr;
}

// The characters Windows-1252 has in 0x80-0x9F (all of them have a plain form above).
bool InWindows1252Block(char32_t c)
{
    static constexpr std::array<char32_t, 27> kBlock{
        0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
        0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    return std::find(kBlock.begin(), kBlock.end(), c) != kBlock.end();
}

QString Normalised(const QString& name)
{
    QString n;
    for (QChar c : name)
        if (!c.isSpace())
            n += c.toUpper();
    return n;
}

}  // namespace

TTextFitter TTextFitter::ForCharacterSet(const QString& name)
{
    const QString n = Normalised(name);
    if (n == QLatin1String("ISO8859_1") || n == QLatin1String("LATIN1") || n == QLatin1String("ISO88591"))
        return TTextFitter(TTarget::Latin1);
    if (n == QLatin1String("WIN1252"))
        return TTextFitter(TTarget::Windows1252);
    if (n == QLatin1String("ASCII"))
        return TTextFitter(TTarget::Ascii);
    return TTextFitter(TTarget::AsIs);
}

TTextFitter TTextFitter::Strictest(TTextFitter a, TTextFitter b)
{
    if (a.FTarget == b.FTarget || b.FTarget == TTarget::AsIs)
        return a;
    if (a.FTarget == TTarget::AsIs)
        return b;
    if (a.FTarget == TTarget::Ascii || b.FTarget == TTarget::Ascii)
        return TTextFitter(TTarget::Ascii);
    // The two code pages, or one of them and what both hold.
    return TTextFitter(TTarget::Latin1Windows1252);
}

bool TTextFitter::Holds(char32_t c) const
{
    switch (FTarget) {
    case TTarget::AsIs: return true;
    case TTarget::Latin1: return c <= 0xFF;
    case TTarget::Windows1252:
        // 0x80-0x9F are not control characters there but the block above
        return (c <= 0xFF && (c < 0x80 || c > 0x9F)) || InWindows1252Block(c);
    case TTarget::Ascii: return c <= 0x7F;
    case TTarget::Latin1Windows1252: return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
    }
    return true;
}

QString TTextFitter::FitChar(char32_t c) const
{
    if (const char* plain = PlainForm(c)) {
        const QString p = QString::fromLatin1(plain);
        if (std::all_of(p.begin(), p.end(), [&](QChar x) { return Holds(x.unicode()); }))
            return p;
    }
    // A letter with an accent the destination lacks keeps its letter: the
    // compatibility decomposition without its marks ("ő" -> "o", "ﬁ" -> "fi").
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString base;
    for (QChar x : decomposed) {
        const auto cat = x.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        base += x;
    }
    if (!base.isEmpty() && base != QString::fromUcs4(&c, 1) &&
        std::all_of(base.begin(), base.end(), [&](QChar x) { return !x.isSurrogate() && Holds(x.unicode()); }))
        return base;
    return QStringLiteral("?");
}

QString TTextFitter::Fit(const QString& text) const
{
    if (FTarget == TTarget::AsIs)
        return text;
    // Most text needs nothing: look before copying.
    bool needed = false;
    for (QChar c : text)
        if (c.isSurrogate() || !Holds(c.unicode())) {
            needed = true;
            break;
        }
    if (!needed)
        return text;

    QString out;
    out.reserve(text.size() + 8);
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        char32_t c = view[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < view.size() && QChar::isLowSurrogate(view[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(view[i].unicode(), view[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            out += u'?';  // half a pair is no character at all
            continue;
        }
        if (Holds(c))
            out += QString::fromUcs4(&c, 1);
        else
            out += FitChar(c);
    }
    return out;
}
