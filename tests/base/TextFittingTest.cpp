// Fitting text to what a destination character set holds.
#include <gtest/gtest.h>

#include "base/TextFitting.h"

using namespace Qt::StringLiterals;
using TTarget = TTextFitter::TTarget;

// Names are matched after trimming and without regard to case, as the padded lower-case name
// shows. Every name in the loop, the empty one included, maps to no narrower target, so text bound
// for such a column is left as it is.
TEST(TextFitting, CharacterSetNames)
{
    EXPECT_EQ(TTextFitter::ForCharacterSet(u"ISO8859_1"_s).Target(), TTarget::Latin1);
    EXPECT_EQ(TTextFitter::ForCharacterSet(u" iso8859_1 "_s).Target(), TTarget::Latin1);
    EXPECT_EQ(TTextFitter::ForCharacterSet(u"WIN1252"_s).Target(), TTarget::Windows1252);
    EXPECT_EQ(TTextFitter::ForCharacterSet(u"ASCII"_s).Target(), TTarget::Ascii);
    for (const QString& n : {u"UTF8"_s, u"NONE"_s, u"OCTETS"_s, u""_s, u"UNICODE_FSS"_s})
        EXPECT_TRUE(TTextFitter::ForCharacterSet(n).FitsEverything()) << n.toStdString();
}

// Each pair is checked in both orders, so Strictest must give the same result either way. AsIs
// adds no limit, Ascii wins over any other target, and Latin1 with Windows1252 gives the combined
// target that keeps only what both sets hold.
TEST(TextFitting, StrictestHoldsWhatBothHold)
{
    const struct {
        TTarget A;
        TTarget B;
        TTarget Both;
    } cases[] = {
        {TTarget::AsIs, TTarget::Windows1252, TTarget::Windows1252},
        {TTarget::Latin1, TTarget::AsIs, TTarget::Latin1},
        {TTarget::Latin1, TTarget::Latin1, TTarget::Latin1},
        {TTarget::Latin1, TTarget::Windows1252, TTarget::Latin1Windows1252},
        {TTarget::Latin1Windows1252, TTarget::Windows1252, TTarget::Latin1Windows1252},
        {TTarget::Windows1252, TTarget::Ascii, TTarget::Ascii},
        {TTarget::Ascii, TTarget::Latin1Windows1252, TTarget::Ascii},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TTextFitter::Strictest(TTextFitter(c.A), TTextFitter(c.B)).Target(), c.Both);
        EXPECT_EQ(TTextFitter::Strictest(TTextFitter(c.B), TTextFitter(c.A)).Target(), c.Both);
    }
}

TEST(TextFitting, Cases)
{
    // A lone high surrogate followed by a letter checks that an unpaired half becomes one question
    // mark and leaves the character after it in place.
    const QString surrogateHalf = QString(QChar(0xD83D)) + u"x"_s;
    const struct {
        TTarget Target;
        QString In;
        QString Out;
    } cases[] = {
        {TTarget::Latin1, u"São João, nº 5 — ½ ü ÿ"_s, u"São João, nº 5 - ½ ü ÿ"_s},
        {TTarget::Latin1, u"“aspas” ‘simples’ … € • ™ ‰"_s, u"\"aspas\" 'simples' ... EUR * TM %o"_s},
        {TTarget::Latin1, u"Œ œ Š š Ž ž Ÿ ƒ ˆ ˜ ‹ › ‚ „ † ‡"_s, u"OE oe S s Z z Y f ^ ~ < > , \" + +"_s},
        {TTarget::Latin1, u"Łódź Dvořák ﬁm ŉ"_s, u"Lódz Dvorák fim ?"_s},
        {TTarget::Latin1, u"日本 😀 ✓"_s, u"?? ? ?"_s},
        {TTarget::Latin1, surrogateHalf, u"?x"_s},
        // Windows-1252 holds its own block, and not the control characters Latin-1 has there
        {TTarget::Windows1252, u"€ “x” … Œ"_s, u"€ “x” … Œ"_s},
        {TTarget::Windows1252, QString(QChar(0x85)) + u"ő"_s, u"?o"_s},
        // the edges of that block: DEL and the no-break space stay, 0x80 and 0x9F do not
        {TTarget::Windows1252, QString(QChar(0x7F)) + QChar(0x80) + QChar(0x9F) + QChar(0xA0),
         QChar(0x7F) + u"??"_s + QChar(0xA0)},
        // bound for both a Latin-1 and a Windows-1252 column: only what both hold stays
        {TTarget::Latin1Windows1252, u"Ação € “x” ÿ"_s + QChar(0x85), u"Ação EUR \"x\" ÿ?"_s},
        {TTarget::Ascii, u"Ação “ok” ª"_s, u"Acao \"ok\" a"_s},
        {TTarget::AsIs, u"😀 “x”"_s, u"😀 “x”"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.In.toStdString());
        EXPECT_EQ(TTextFitter(c.Target).Fit(c.In), c.Out);
    }
}
