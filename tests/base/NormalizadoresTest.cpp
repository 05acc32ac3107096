// The value normalisers of the conversion base, one table of cases each.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/classConversao.h"
#include "db/FormatSettings.h"
#include "support/Fixtures.h"

using namespace Qt::StringLiterals;

namespace {

struct Case {
    QString Input;
    QString Expected;
};

void ExpectAll(const std::function<QString(const QString&)>& f, const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input.toStdString());
        EXPECT_EQ(f(c.Input), c.Expected);
    }
}

QString Repeat(QChar c, int n)
{
    return QString(n, c);
}

// Restores the process-wide regional settings a test changes.
class ValidaDataTest : public ::testing::Test {
protected:
    TFormatSettings saved = FormatSettings();
    void TearDown() override { FormatSettings() = saved; }
};

}  // namespace

TEST(NormalizadoresTest, TiraMascara)
{
    ExpectAll(TConversao::TiraMascara, {
                                           {u" isento "_s, u" ISENTO "_s},  // kept untrimmed
                                           {u"Isento"_s, u"ISENTO"_s},
                                           {u"Isenta"_s, u""_s},
                                           {u"IE isento 123"_s, u""_s},
                                           {u"123.456.789-01"_s, u"12345678901"_s},
                                           {u"12.345.678/0001-90"_s, u"12345678000190"_s},
                                           {u"١٢٣ 4"_s, u"4"_s},  // only the digits 0 to 9
                                           {u""_s, u""_s},
                                           {u"   "_s, u""_s},
                                       });
}

TEST(NormalizadoresTest, StrZeroPadsAndNeverCuts)
{
    EXPECT_EQ(TConversao::StrZero(u"12"_s, 5), u"00012"_s);
    EXPECT_EQ(TConversao::StrZero(u"123456"_s, 5), u"123456"_s);
    EXPECT_EQ(TConversao::StrZero(u""_s, 3), u"000"_s);
    EXPECT_EQ(TConversao::StrZero(u"7"_s, 0), u"7"_s);
    EXPECT_EQ(TConversao::StrZero(u"7"_s, -3), u"7"_s);
}

TEST_F(ValidaDataTest, Cases)
{
    const std::vector<Case> cases = {
        {u"25/12/2010"_s, u"25.12.2010"_s},
        {u"2010-12-25"_s, u"2010.12.25"_s},
        {u"25.12.2010"_s, u"25.12.2010"_s},
        {u"25/12-2010"_s, u"25.12-2010"_s},  // only the first kind of separator found counts
        {u"40000"_s, u"06/07/2009"_s},
        {u"40000,75"_s, u"06/07/2009"_s},  // the time of day is not written
        {u"1"_s, u"31/12/1899"_s},
        {u"2958465"_s, u"31/12/9999"_s},
        {u"2958466"_s, u""_s},  // after the last date
        {u"1e300"_s, u""_s},
        {u"abc"_s, u""_s},
        {u"25 12 2010"_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input.toStdString());
        QString data = c.Input;
        EXPECT_EQ(TConversao::FValidaData(data), c.Expected);
        EXPECT_EQ(data, c.Expected);  // the argument is rewritten too
    }
}

TEST_F(ValidaDataTest, FollowsTheSettingsInForceAndTheClock)
{
    for (const QString& empty : {u""_s, u"  -   -"_s}) {
        SCOPED_TRACE(empty.toStdString());
        const QString before = DateToStr(Date());
        QString data = empty;
        const QString result = TConversao::FValidaData(data);
        const QString after = DateToStr(Date());  // the day may turn during the call
        EXPECT_TRUE(result == before || result == after) << result.toStdString();
        EXPECT_EQ(data, result);
    }

    FormatSettings().ShortDateFormat = u"yyyy/mm/dd"_s;
    FormatSettings().DateSeparator = u'-';
    FormatSettings().DecimalSeparator = u'.';
    QString data;
    const QString today = TConversao::FValidaData(data);
    EXPECT_TRUE(today == FormatDateTime(u"yyyy-mm-dd"_s, Date()) || today == DateToStr(Date())) << today.toStdString();

    data = u"40000"_s;
    EXPECT_EQ(TConversao::FValidaData(data), u"06-07-2009"_s);  // day first whatever the short format
    data = u"40000,5"_s;                                        // a comma is no longer the decimal separator
    EXPECT_EQ(TConversao::FValidaData(data), u""_s);
}

TEST(NormalizadoresTest, FRetiraAcento)
{
    ExpectAll(TConversao::FRetiraAcento, {
                                             {u"São João"_s, u"SAO JOAO"_s},
                                             {u"Conceição"_s, u"CONCEICAO"_s},
                                             {u"José"_s, u"JOSé"_s},  // é is not upper-cased, so it stays
                                             {u"Rua A; 5"_s, u"RUA A. 5"_s},
                                             {u"12:30"_s, u"12.30"_s},
                                             {u"ÀÁÂÃÄ àáâãä"_s, u"AAAAA AAAAA"_s},
                                             {u"ÈÉÊ ÌÍÎ ÒÓÔÕÖ ÙÚÜ Çç"_s, u"EEE III OOOOO UUU CC"_s},
                                             {u"ËÏÛÑ ñ Å Ā"_s, u"ËÏÛÑ ñ Å Ā"_s},
                                             {u""_s, u""_s},
                                         });
}

TEST(NormalizadoresTest, FRetiraTracoAndFRetornaFJ)
{
    EXPECT_EQ(TConversao::FRetiraTraco(u"-12-345--6-"_s), u"123456"_s);
    EXPECT_EQ(TConversao::FRetiraTraco(u"a b"_s), u"a b"_s);

    ExpectAll(TConversao::FRetornaFJ, {
                                          {u"12345678901"_s, u"F"_s},
                                          {u"123456789012"_s, u"J"_s},
                                          {u""_s, u"F"_s},
                                      });
}

TEST(NormalizadoresTest, FRemoveCaracter)
{
    ExpectAll(TConversao::FRemoveCaracter,
              {
                  {u"12.345.678/0001-90"_s, u"12345678000190"_s},
                  {u" 12-3 "_s, u"123"_s},   // trimmed at the removal
                  {u" 123 "_s, u" 123 "_s},  // nothing removed: not trimmed either
                  {u"D'Ávila"_s, u"DÁvila"_s},
                  {u"- a -"_s, u"a"_s},
                  {u"a-"_s + Repeat(u'x', 150), u"a"_s + Repeat(u'x', 100)},  // more than 100 after it is dropped
                  {u"a-"_s + Repeat(u'x', 100), u"a"_s + Repeat(u'x', 100)},
                  {Repeat(u'-', 300), u""_s},
              });
}

TEST(NormalizadoresTest, FValidaTelefone)
{
    ExpectAll(TConversao::FValidaTelefone,
              {
                  {u"3333-4444"_s, u"3133334444"_s},  // eight digits get 31 in front
                  {u"031 3333 4444"_s, u"3133334444"_s},
                  {u" 3333 4444 "_s, u"3133334444"_s},
                  {u"0"_s, u""_s},
                  {u"00000000"_s, u"0"_s},           // not every leading zero goes
                  {u"0033334444"_s, u"33334444"_s},  // the zero goes after the eight-digit check
                  {u"(31) 3333-4444"_s, u"(31)33334444"_s},
                  {u"3333.4444"_s, u"3133334444"_s},
                  {u""_s, u""_s},
              });
}

TEST(NormalizadoresTest, FVirgulaPonto)
{
    ExpectAll(TConversao::FVirgulaPonto, {
                                             {u""_s, u"0.00"_s},
                                             {u"1.234,56"_s, u"1.234.56"_s},
                                             {u"12,5"_s, u"12.5"_s},
                                             {u"1,2,3"_s, u"1.2.3"_s},
                                             {u" 7, "_s, u"7."_s},
                                             {u" 7 "_s, u" 7 "_s},
                                             {u"1,"_s + Repeat(u'9', 60), u"1."_s + Repeat(u'9', 50)},
                                         });
}

TEST(NormalizadoresTest, FSoNumero)
{
    ExpectAll(TConversao::FSoNumero, {
                                         {u"(31) 3333-4444"_s, u"3133334444"_s},
                                         {u"abc"_s, u""_s},
                                         {u"١٢٣ ²"_s, u""_s},
                                         {u""_s, u""_s},
                                     });
}

// Since July 2026 a CNPJ may carry letters in its first twelve positions: a
// value whose check digits verify keeps them, and so does a number with
// letters inside (for the check to report); words around a number, and
// letters at the ends of a valid CPF or CNPJ, are labels.
TEST(NormalizadoresTest, TiraMascaraDocumentoKeepsAnAlphanumericCnpj)
{
    const struct {
        QString In;
        QString Out;
    } cases[] = {
        {u"12.ABC.345/01DE-35"_s, u"12ABC34501DE35"_s},
        {u"12.abc.345/01de-35"_s, u"12ABC34501DE35"_s},
        {u" 12ABC34501DE35 "_s, u"12ABC34501DE35"_s},
        {u"12.345.678/0001-90"_s, u"12345678000190"_s},  // all digits: as TiraMascara
        {u"123.456.789-01"_s, u"12345678901"_s},         // a CPF
        {u"12.ABC.345/01DE-3X"_s, u"12ABC34501DE3X"_s},  // letters inside: kept
        {u"12.ABC.345/01DE-53"_s, u"12ABC34501DE53"_s},  // check digits that do not verify: kept
        {u"111A444B777C35"_s, u"111A444B777C35"_s},      // not 11144477735, someone's CPF
        {u"CPF 111.444.777-35"_s, u"11144477735"_s},     // a word before a CPF
        {u"CNPJ: 11.222.333/0001-81 (matriz)"_s, u"11222333000181"_s},
        {u"cpf 111.444.777-36"_s, u"11144477736"_s},    // a word, whatever the number
        {u"CPF111.444.777-35"_s, u"11144477735"_s},     // letters at the end of a valid CPF
        {u"CPF111.444.777-36"_s, u"CPF11144477736"_s},  // ... of an invalid one: kept
        {u"AB.CDE.FGH/IJKL-MN"_s, u""_s},               // no digit: TiraMascara's
        {u"isento 111.444.777-35"_s, u""_s},
        {u"isento"_s, u"ISENTO"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.In.toStdString());
        EXPECT_EQ(TConversao::TiraMascaraDocumento(c.In), c.Out);
    }
}
