// Value normalisers of TConversao.
#include <cmath>

#include "base/DocumentChecks.h"
#include "base/TextRules.h"
#include "base/classConversao.h"
#include "db/DatabaseError.h"
#include "db/FormatSettings.h"

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString AsciiDigits(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (IsAsciiDigit(c))
            out += c;
    return out;
}

// The part before position pos (counted from 0), then at most n characters
// from just after it, trimmed: how a character is taken out of a value.
QString CutAt(const QString& s, qsizetype pos, qsizetype n)
{
    return TrimText(s.left(pos) + s.mid(pos + 1, n));
}

}  // namespace

QString TConversao::TiraMascara(const QString& Valor)
{
    const QString upper = UpperAscii(Valor);
    if (TrimText(upper) == QLatin1String("ISENTO"))
        return upper;
    if (upper.contains(QLatin1String("ISEN")))
        return {};
    return AsciiDigits(upper);
}

QString TConversao::StrZero(const QString& Valor, int Qtd)
{
    return Valor.size() >= Qtd ? Valor : QString(Qtd - Valor.size(), u'0') + Valor;
}

QString TConversao::FValidaData(QString& Data)
{
    if (Data.isEmpty() || Data == QLatin1String("  -   -")) {
        Data = DateToStr(Date());
    } else if (Data.contains(u'/')) {
        Data.replace(u'/', u'.');
    } else if (Data.contains(u'-')) {
        Data.replace(u'-', u'.');
    } else if (Data.contains(u'.')) {
        // already in the form the destination reads
    } else {
        double value = 0;
        if (TryStrToFloat(Data, value) && value >= MinDateTime && value < MaxDateTime) {
            // Only the day is written, so the time of day in the fraction is dropped.
            Data = FormatDateTime(QStringLiteral("DD/MM/YYYY"), std::trunc(value));
        } else {
            Data.clear();
        }
    }
    return Data;
}

QString TConversao::FRetiraAcento(const QString& Valor)
{
    QString out = UpperAscii(Valor);
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if ((u >= 192 && u <= 196) || (u >= 224 && u <= 228))
            c = u'A';
        else if (u >= 200 && u <= 202)
            c = u'E';
        else if (u >= 204 && u <= 206)
            c = u'I';
        else if (u >= 210 && u <= 214)
            c = u'O';
        else if (u == 217 || u == 218 || u == 220)
            c = u'U';
        else if (u == 199 || u == 231)
            c = u'C';
        else if (u == u':' || u == u';')
            c = u'.';
    }
    return out;
}

QString TConversao::FRetiraTraco(const QString& Valor)
{
    QString out = Valor;
    out.remove(u'-');
    return out;
}

QString TConversao::FRetornaFJ(const QString& sCNPJ_CPF)
{
    return sCNPJ_CPF.size() > 11 ? QStringLiteral("J") : QStringLiteral("F");
}

QString TConversao::FRemoveCaracter(const QString& Valor)
{
    QString s = Valor;
    for (QChar removed : {u'-', u'.', u'/', u'\''}) {
        for (qsizetype pos = s.indexOf(removed); pos >= 0; pos = s.indexOf(removed))
            s = CutAt(s, pos, 100);
    }
    return s;
}

QString TConversao::FValidaTelefone(const QString& Tel)
{
    QString s = FRemoveCaracter(TrimText(Tel));
    // The position moves on while the text shrinks from the front, so only
    // some of the leading zeros go here; one more may go at the end.
    for (qsizetype pos = 1; pos <= s.size() && s.at(pos - 1) == u'0'; ++pos)
        s = s.mid(pos - 1);
    s.remove(u' ');
    if (s.size() == 8)
        s.prepend(QStringLiteral("31"));
    if (s.startsWith(u'0'))
        s.remove(0, 1);
    return s;
}

QString TConversao::FVirgulaPonto(const QString& Valor)
{
    QString s = Valor.isEmpty() ? QStringLiteral("0,00") : Valor;
    for (qsizetype pos = s.indexOf(u','); pos >= 0; pos = s.indexOf(u','))
        s = TrimText(s.left(pos) + u'.' + s.mid(pos + 1, 50));
    return s;
}

QString TConversao::FSoNumero(const QString& MNumero)
{
    return AsciiDigits(MNumero);
}

namespace {

// The value without the characters a CNPJ mask adds, upper-cased from a to z.
QString SemMascaraDeCnpj(const QString& Valor)
{
    QString out;
    out.reserve(Valor.size());
    for (QChar c : UpperAscii(Valor))
        if (c != u'.' && c != u'/' && c != u'-' && c.unicode() > 32)
            out += c;
    return out;
}

}  // namespace

bool TConversao::FCnpjAlfanumerico(const QString& Valor)
{
    // Letters are kept only for a number that is a CNPJ beyond doubt: its
    // check digits verify. Without that, "CPF 111.444.777-35" would keep the
    // word and become a company's number.
    const QString s = SemMascaraDeCnpj(Valor);
    if (s.size() != 14)
        return false;
    bool letra = false;
    for (qsizetype i = 0; i < 12; ++i)
        letra = letra || (s.at(i) >= u'A' && s.at(i) <= u'Z');
    return letra && DocumentChecks::CnpjValido(s);
}

QString TConversao::TiraMascaraDocumento(const QString& Valor)
{
    if (FCnpjAlfanumerico(Valor))
        return SemMascaraDeCnpj(Valor);
    // The words around a number are labels ("CPF 111.444.777-35"), and so are
    // letters at its ends when the digits alone are a CPF or a CNPJ. Letters
    // inside it are the number's own, mistyped or not: they stay, for the
    // check to report, rather than leave a shorter number that is someone
    // else's CPF. An exemption word is TiraMascara's.
    const QString upper = UpperAscii(Valor);
    const QString numero = DocumentChecks::SemRotulos(upper);
    bool digito = false;
    bool letra = false;  // since the last digit
    bool nasPontas = false;
    bool dentro = false;
    QString alfanumerico;
    alfanumerico.reserve(numero.size());
    for (QChar c : numero) {
        if (IsAsciiDigit(c)) {
            dentro = dentro || (letra && digito);
            nasPontas = nasPontas || (letra && !digito);
            digito = true;
            letra = false;
            alfanumerico += c;
        } else if (c >= u'A' && c <= u'Z') {
            letra = true;
            alfanumerico += c;
        }
    }
    nasPontas = nasPontas || letra;
    if (!digito || upper.contains(QLatin1String("ISEN")))
        return TiraMascara(Valor);
    const QString digitos = AsciiDigits(numero);
    if (!dentro && (!nasPontas || DocumentChecks::CpfValido(digitos) || DocumentChecks::CnpjValido(digitos)))
        return digitos;
    return alfanumerico;
}
