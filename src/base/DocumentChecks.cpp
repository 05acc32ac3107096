/*
 * Checks CPF and CNPJ numbers, CEP codes, UF codes and e-mail addresses, giving a Portuguese
 * message for what is wrong or nothing when the value passes. Problem with one value judges the
 * stored value alone. With the source as well, it also compares the stored value with what the
 * source held, and joins both messages. Check digits come from one modulo-11 routine, with
 * different weight cycles for CPF and CNPJ. State codes and names come from one static table
 * shared by UfValida and UfDoNome.
 */
#include "base/DocumentChecks.h"

#include <QStringList>
#include <vector>

#include "base/TextRules.h"

namespace DocumentChecks {

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsUpperLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool OnlyDigits(const QString& s)
{
    for (QChar c : s)
        if (!IsDigit(c))
            return false;
    return true;
}

bool AllAlike(const QString& s)
{
    // An empty text is not alike; "11111111111" is, as is any text of one repeated character.
    return !s.isEmpty() && s.count(s.at(0)) == s.size();
}

bool IsBlank(QChar c)
{
    // Every code unit up to 32, space and control characters alike, counts as blank.
    return c.unicode() <= 32;
}

QString Without(const QString& s, QChar c)
{
    if (!s.contains(c))
        return s;
    QString out = s;
    out.remove(c);
    return out;
}

// The digits of the text and, with letters, its letters A to Z too.
QString DigitsOf(const QString& s, bool letters = false)
{
    QString out;
    out.reserve(s.size());
    // Letters count only in upper case: "ab12CD" gives "12CD" with letters and "12" without.
    for (QChar c : s)
        if (IsDigit(c) || (letters && IsUpperLetter(c)))
            out += c;
    return out;
}

struct TEstado {
    QString Uf;
    QString Nome;  // FoldedName
};

const std::vector<TEstado>& Estados()
{
    // Each name is upper case without accents, the form UfDoNome compares FoldedName's result
    // with.
    static const std::vector<TEstado> estados = {
        {QStringLiteral("AC"), QStringLiteral("ACRE")},
        {QStringLiteral("AL"), QStringLiteral("ALAGOAS")},
        {QStringLiteral("AP"), QStringLiteral("AMAPA")},
        {QStringLiteral("AM"), QStringLiteral("AMAZONAS")},
        {QStringLiteral("BA"), QStringLiteral("BAHIA")},
        {QStringLiteral("CE"), QStringLiteral("CEARA")},
        {QStringLiteral("DF"), QStringLiteral("DISTRITO FEDERAL")},
        {QStringLiteral("ES"), QStringLiteral("ESPIRITO SANTO")},
        {QStringLiteral("GO"), QStringLiteral("GOIAS")},
        {QStringLiteral("MA"), QStringLiteral("MARANHAO")},
        {QStringLiteral("MT"), QStringLiteral("MATO GROSSO")},
        {QStringLiteral("MS"), QStringLiteral("MATO GROSSO DO SUL")},
        {QStringLiteral("MG"), QStringLiteral("MINAS GERAIS")},
        {QStringLiteral("PA"), QStringLiteral("PARA")},
        {QStringLiteral("PB"), QStringLiteral("PARAIBA")},
        {QStringLiteral("PR"), QStringLiteral("PARANA")},
        {QStringLiteral("PE"), QStringLiteral("PERNAMBUCO")},
        {QStringLiteral("PI"), QStringLiteral("PIAUI")},
        {QStringLiteral("RJ"), QStringLiteral("RIO DE JANEIRO")},
        {QStringLiteral("RN"), QStringLiteral("RIO GRANDE DO NORTE")},
        {QStringLiteral("RS"), QStringLiteral("RIO GRANDE DO SUL")},
        {QStringLiteral("RO"), QStringLiteral("RONDONIA")},
        {QStringLiteral("RR"), QStringLiteral("RORAIMA")},
        {QStringLiteral("SC"), QStringLiteral("SANTA CATARINA")},
        {QStringLiteral("SP"), QStringLiteral("SAO PAULO")},
        {QStringLiteral("SE"), QStringLiteral("SERGIPE")},
        {QStringLiteral("TO"), QStringLiteral("TOCANTINS")},
    };
    return estados;
}

// Modulo 11 with weights running from the right 2, 3, ... up to maxWeight
// and round again; a remainder below 2 gives 0.
int CheckDigit(const QString& s, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        // Each character weighs by its code minus '0', so the letters A to Z count as 17 to 42, as
        // CnpjCheckDigits lets them in. Example with maxWeight 9: "12" gives 2·2 + 1·3 = 7,
        // remainder 7, digit 11 − 7 = 4.
        sum += (s.at(i).unicode() - 48) * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int r = sum % 11;
    // Remainders 0 and 1 both give 0, and 2 to 10 give 9 to 1, so the result is always a single
    // digit.
    return r < 2 ? 0 : 11 - r;
}

QString Digit(int d)
{
    // Expects 0 to 9, the range CheckDigit returns.
    return QString(QChar(u'0' + d));
}

std::optional<QString> CpfCnpjProblem(const QString& value)
{
    // The length after TrimText decides the kind: 11 characters is a CPF, 14 a CNPJ, and any other
    // length is reported with its count. The exemption word passes in any letter case.
    const QString v = TrimText(value);
    if (v.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (v.size() == 11) {
        if (!OnlyDigits(v))
            return QStringLiteral("CPF com caracteres que não são dígitos");
        if (AllAlike(v))
            return QStringLiteral("CPF com todos os dígitos iguais");
        if (!CpfValido(v))
            return QStringLiteral("CPF com dígitos verificadores errados (deveriam ser %1)")
                .arg(CpfCheckDigits(v.left(9)));
        return std::nullopt;
    }
    if (v.size() == 14) {
        // The first twelve of a CNPJ may be digits or capital letters (CnpjCheckDigits returns
        // empty otherwise), while the last two must be digits.
        if (CnpjCheckDigits(v.left(12)).isEmpty() || !IsDigit(v.at(12)) || !IsDigit(v.at(13)))
            return QStringLiteral("CNPJ com caracteres inválidos");
        if (AllAlike(v))
            return QStringLiteral("CNPJ com todos os caracteres iguais");
        if (!CnpjValido(v))
            return QStringLiteral("CNPJ com dígitos verificadores errados (deveriam ser %1)")
                .arg(CnpjCheckDigits(v.left(12)));
        return std::nullopt;
    }
    return QStringLiteral("nem CPF nem CNPJ: %1 caracteres (um CPF tem 11, um CNPJ 14)").arg(v.size());
}

std::optional<QString> CepProblem(const QString& value)
{
    // Unlike the other checks, the value is not trimmed here: " 1234567" is reported as having
    // characters that are not digits.
    if (value.size() == 8 && OnlyDigits(value))
        return std::nullopt;
    if (!OnlyDigits(value))
        return QStringLiteral("CEP com caracteres que não são dígitos");
    // Reached only by an all-digit value of the wrong length, e.g. "1234567" is reported as 7
    // digits.
    return QStringLiteral("CEP com %1 dígitos (deve ter 8)").arg(value.size());
}

std::optional<QString> UfProblem(const QString& value)
{
    if (UfValida(value))
        return std::nullopt;
    // A code that matches only once made upper case is reported as lower case; anything else as no
    // state's code.
    if (UfValida(UpperAscii(value)))
        return QStringLiteral("UF em letras minúsculas");
    return QStringLiteral("UF que não é a sigla de uma das 27 unidades da federação");
}

bool LocalCharacter(QChar c)
{
    static const QString others = QStringLiteral("!#$%&'*+/=?^_`{|}~.-");
    // Only ASCII letters, digits and the listed symbols pass, so an accented letter makes the name
    // before the @ invalid.
    return IsDigit(c) || IsUpperLetter(c) || (c >= u'a' && c <= u'z') || others.contains(c);
}

bool DomainLabel(const QString& label)
{
    // A label holds 1 to 63 ASCII letters, digits or hyphens and neither starts nor ends with a
    // hyphen.
    if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    for (QChar c : label)
        if (!IsDigit(c) && !IsUpperLetter(c) && !(c >= u'a' && c <= u'z') && c != u'-')
            return false;
    return true;
}

std::optional<QString> EmailProblem(const QString& value)
{
    const QString v = TrimText(value);
    // Checked before the @, as the message takes a space, comma or semicolon for several addresses
    // in one field.
    if (v.contains(u' ') || v.contains(u';') || v.contains(u','))
        return QStringLiteral("e-mail com espaço, vírgula ou ponto e vírgula (mais de um endereço?)");
    const qsizetype at = v.indexOf(u'@');
    if (at < 0)
        return QStringLiteral("e-mail sem @");
    if (v.indexOf(u'@', at + 1) >= 0)
        return QStringLiteral("e-mail com mais de um @");
    const QString local = v.left(at);
    const QString domain = v.mid(at + 1);
    bool localOk =
        !local.isEmpty() && !local.startsWith(u'.') && !local.endsWith(u'.') && !local.contains(QLatin1String(".."));
    for (QChar c : local)
        localOk = localOk && LocalCharacter(c);
    if (!localOk)
        return QStringLiteral("e-mail com nome inválido antes do @");
    // At least two labels are needed, so "localhost" fails. An empty label from ".." or a trailing
    // dot fails DomainLabel.
    const QStringList labels = domain.split(u'.');
    bool domainOk = labels.size() >= 2;
    for (const QString& label : labels)
        domainOk = domainOk && DomainLabel(label);
    if (domainOk) {
        const QString& top = labels.last();
        // The last label needs two characters or more and not all digits, so "host.123" is
        // refused.
        domainOk = top.size() >= 2 && !OnlyDigits(top);
    }
    if (!domainOk)
        return QStringLiteral("e-mail com domínio inválido depois do @");
    return std::nullopt;
}

// What the stored value lost of typed, the same value as the source held it
// in the stored value's kind of characters (unit): nothing, its end, or more.
std::optional<QString> Lost(const QString& what, const QString& typed, const QString& value, const char* unit)
{
    // Example: typed "123456789012" stored as "12345678901" reports 12 digits at the source with
    // the first 11 written. A value that is not a prefix of typed is reported as changed. Callers
    // deal with an empty value before calling.
    if (typed == value)
        return std::nullopt;
    if (typed.startsWith(value))
        return QStringLiteral("%1 com %2 %3 na origem (gravados os primeiros %4)")
            .arg(what)
            .arg(typed.size())
            .arg(QString::fromUtf8(unit))
            .arg(value.size());
    return QStringLiteral("%1 alterado na limpeza").arg(what);
}

// An emptied value: the source had characters, and maybe digits.
QString Emptied(const QString& what, const QString& source)
{
    // Only ASCII digits of the source count when choosing between the two messages.
    const qsizetype digits = DigitsOf(source).size();
    return digits == 0 ? QStringLiteral("%1 sem dígitos na origem (gravado vazio)").arg(what)
                       : QStringLiteral("%1 gravado vazio (a origem tinha %2 dígitos)").arg(what).arg(digits);
}

std::optional<QString> CpfCnpjSourceProblem(const QString& source, const QString& value)
{
    const QString upper = UpperAscii(source);
    // An exemption word is no number: the cleaning empties it on purpose.
    if (upper.contains(QLatin1String("ISEN")))
        return std::nullopt;
    // The number is named by the stored length, so a cut value is named by what it became.
    const QString what = value.size() == 11   ? QStringLiteral("CPF")
                         : value.size() == 14 ? QStringLiteral("CNPJ")
                                              : QStringLiteral("CPF/CNPJ");
    if (TrimText(value).isEmpty())
        return Emptied(what, source);
    // Letters are kept from the source only when the stored value has some. SemRotulos first drops
    // leading and trailing words without digits: "CPF: 123.456.789-09" is compared as
    // "12345678909".
    const bool letters = !OnlyDigits(value);
    return Lost(what, DigitsOf(SemRotulos(upper), letters), value, letters ? "caracteres" : "dígitos");
}

std::optional<QString> CepSourceProblem(const QString& source, const QString& value)
{
    if (value.isEmpty())
        return Emptied(QStringLiteral("CEP"), source);
    if (!OnlyDigits(value))
        return std::nullopt;  // ISENTO, kept as typed: the check of the value tells
    // The source's digits, not its text, are compared, so masks such as "12345-678" are no loss.
    return Lost(QStringLiteral("CEP"), DigitsOf(source), value, "dígitos");
}

std::optional<QString> UfSourceProblem(const QString& source, const QString& value)
{
    // Quotes are dropped before comparing, so "'SP'" stored as SP passes. A source that UfDoNome
    // takes for a state's name is not reported either.
    const QString typed = UpperAscii(TrimText(Without(Without(source, u'"'), u'\'')));
    if (typed.isEmpty() || typed == UpperAscii(value) || UfDoNome(typed))
        return std::nullopt;
    if (TrimText(value).isEmpty())
        return QStringLiteral("UF gravada em branco (a origem tinha brancos antes da sigla)");
    if (!UfValida(UpperAscii(value)))
        return std::nullopt;  // the check of the value tells
    return QStringLiteral("UF da origem que não é sigla nem nome de estado (gravadas as primeiras letras)");
}

bool AddressSeparator(QChar c)
{
    return c == u';' || c == u',' || IsBlank(c);
}

std::optional<QString> EmailSourceProblem(const QString& source, const QString& value)
{
    const QString typed = TrimText(Without(source, u'"'));
    const QString stored = TrimText(value);
    // Outside the equal case, the stored address must be where the source starts. If no separator
    // follows it, the address itself was cut; otherwise the separators are skipped and what
    // remains is named as left out.
    if (typed == stored)
        return std::nullopt;
    if (!typed.startsWith(stored))
        return QStringLiteral("e-mail alterado na limpeza");
    QString rest = typed.mid(stored.size());
    // rest is never empty here, since typed differs from stored and begins with it. An empty
    // stored value skips the cut check, and the whole source is named.
    if (!stored.isEmpty() && !AddressSeparator(rest.at(0)))
        return QStringLiteral("e-mail com %1 caracteres na origem (gravados os primeiros %2)")
            .arg(typed.size())
            .arg(stored.size());
    while (!rest.isEmpty() && AddressSeparator(rest.at(0)))
        rest.remove(0, 1);
    return QStringLiteral("e-mails deixados de fora por não caberem no destino: ") + rest;
}

}  // namespace

std::optional<QString> UfDoNome(const QString& value)
{
    // Every name has four letters or more: codes and other short values go by at once.
    if (TrimText(value).size() < 4)
        return std::nullopt;
    // Compared after FoldedName, so "São Paulo" matches the table's "SAO PAULO" only if FoldedName
    // yields that form.
    const QString nome = FoldedName(value);
    for (const TEstado& e : Estados())
        if (e.Nome == nome)
            return e.Uf;
    return std::nullopt;
}

QString SemRotulos(const QString& value)
{
    // Keeps the span from the first blank-separated word with a digit to the end of the last such
    // word, with whatever lies between. Example: "RG 12.345 SSP 6" gives "12.345 SSP 6". With no
    // such word the result is empty.
    qsizetype begin = -1;
    qsizetype end = -1;  // of the first and the last part with a digit
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n;) {
        while (i < n && IsBlank(value.at(i)))
            ++i;
        const qsizetype start = i;
        bool digit = false;
        for (; i < n && !IsBlank(value.at(i)); ++i)
            digit = digit || IsDigit(value.at(i));
        if (digit) {
            if (begin < 0)
                begin = start;
            end = i;
        }
    }
    return begin < 0 ? QString() : value.mid(begin, end - begin);
}

QString CnpjCheckDigits(const QString& first12)
{
    // Empty unless there are exactly twelve digits or capital letters.
    if (first12.size() != 12)
        return {};
    for (QChar c : first12)
        if (!IsDigit(c) && !IsUpperLetter(c))
            return {};
    // Both digits use weights 2 to 9 restarting from the right, the second over the twelve plus
    // the first digit.
    const int d1 = CheckDigit(first12, 9);
    const int d2 = CheckDigit(first12 + Digit(d1), 9);
    return Digit(d1) + Digit(d2);
}

QString CpfCheckDigits(const QString& first9)
{
    if (first9.size() != 9 || !OnlyDigits(first9))
        return {};
    // A CPF's weights run from the right 2 to 10 (then 11) without starting over.
    const int d1 = CheckDigit(first9, 10);
    // The second digit weighs the nine plus the first, 2 to 11 over ten characters. Example:
    // "111444777" gives 162, remainder 8, digit 3, then 204, remainder 6, digit 5: "35".
    const int d2 = CheckDigit(first9 + Digit(d1), 11);
    return Digit(d1) + Digit(d2);
}

bool CpfValido(const QString& cpf)
{
    // "00000000000" would pass the digit check with 0 and 0, so numbers of one repeated digit are
    // refused separately.
    return cpf.size() == 11 && OnlyDigits(cpf) && !AllAlike(cpf) && CpfCheckDigits(cpf.left(9)) == cpf.right(2);
}

bool CnpjValido(const QString& cnpj)
{
    // No all-digit rule here: letters among the first twelve pass when the check digits match, and
    // non-digits among the last two never equal CnpjCheckDigits' result.
    return cnpj.size() == 14 && !AllAlike(cnpj) && CnpjCheckDigits(cnpj.left(12)) == cnpj.right(2);
}

bool UfValida(const QString& uf)
{
    // Case-sensitive: only the upper-case codes of the table pass.
    if (uf.size() != 2)
        return false;
    for (const TEstado& e : Estados())
        if (e.Uf == uf)
            return true;
    return false;
}

std::optional<QString> Problem(TDocumentKind kind, const QString& value)
{
    // A blank value is never a problem, for any kind.
    if (TrimText(value).isEmpty())
        return std::nullopt;
    switch (kind) {
    case TDocumentKind::CpfCnpj: return CpfCnpjProblem(value);
    case TDocumentKind::Cep: return CepProblem(value);
    case TDocumentKind::Uf: return UfProblem(value);
    case TDocumentKind::Email: return EmailProblem(value);
    }
    return std::nullopt;
}

std::optional<QString> Problem(TDocumentKind kind, const QString& source, const QString& value)
{
    std::optional<QString> stored = Problem(kind, value);
    // When the source equals the stored value or is blank, only the stored value is judged.
    // Otherwise both messages are joined with "; ", e.g. a CPF with wrong check digits that was
    // also cut from a longer source.
    if (source == value || TrimText(source).isEmpty())
        return stored;
    std::optional<QString> typed;
    switch (kind) {
    case TDocumentKind::CpfCnpj: typed = CpfCnpjSourceProblem(source, value); break;
    case TDocumentKind::Cep: typed = CepSourceProblem(source, value); break;
    case TDocumentKind::Uf: typed = UfSourceProblem(source, value); break;
    case TDocumentKind::Email: typed = EmailSourceProblem(source, value); break;
    }
    if (stored && typed)
        return *stored + QStringLiteral("; ") + *typed;
    return stored ? stored : typed;
}

}  // namespace DocumentChecks
