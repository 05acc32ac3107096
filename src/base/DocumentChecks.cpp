#include "base/DocumentChecks.h"

#include <QStringList>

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
    return !s.isEmpty() && s.count(s.at(0)) == s.size();
}

bool IsBlank(QChar c)
{
    return c.unicode() <= 32;
}

// Modulo 11 with weights running from the right 2, 3, ... up to maxWeight
// and round again; a remainder below 2 gives 0.
int CheckDigit(const QString& s, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        sum += (s.at(i).unicode() - 48) * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

QString Digit(int d)
{
    return QString(QChar(u'0' + d));
}

std::optional<QString> CpfCnpjProblem(const QString& value)
{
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
    if (value.size() == 8 && OnlyDigits(value))
        return std::nullopt;
    if (!OnlyDigits(value))
        return QStringLiteral("CEP com caracteres que não são dígitos");
    return QStringLiteral("CEP com %1 dígitos (deve ter 8)").arg(value.size());
}

std::optional<QString> UfProblem(const QString& value)
{
    if (UfValida(value))
        return std::nullopt;
    if (UfValida(UpperAscii(value)))
        return QStringLiteral("UF em letras minúsculas");
    return QStringLiteral("UF que não é a sigla de uma das 27 unidades da federação");
}

bool LocalCharacter(QChar c)
{
    static const QString others = QStringLiteral("!#$%&'*+/=?^_`{|}~.-");
    return IsDigit(c) || IsUpperLetter(c) || (c >= u'a' && c <= u'z') || others.contains(c);
}

bool DomainLabel(const QString& label)
{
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
    const QStringList labels = domain.split(u'.');
    bool domainOk = labels.size() >= 2;
    for (const QString& label : labels)
        domainOk = domainOk && DomainLabel(label);
    if (domainOk) {
        const QString& top = labels.last();
        domainOk = top.size() >= 2 && !OnlyDigits(top);
    }
    if (!domainOk)
        return QStringLiteral("e-mail com domínio inválido depois do @");
    return std::nullopt;
}

}  // namespace

QString SemRotulos(const QString& value)
{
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
    if (first12.size() != 12)
        return {};
    for (QChar c : first12)
        if (!IsDigit(c) && !IsUpperLetter(c))
            return {};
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
    const int d2 = CheckDigit(first9 + Digit(d1), 11);
    return Digit(d1) + Digit(d2);
}

bool CpfValido(const QString& cpf)
{
    return cpf.size() == 11 && OnlyDigits(cpf) && !AllAlike(cpf) && CpfCheckDigits(cpf.left(9)) == cpf.right(2);
}

bool CnpjValido(const QString& cnpj)
{
    return cnpj.size() == 14 && !AllAlike(cnpj) && CnpjCheckDigits(cnpj.left(12)) == cnpj.right(2);
}

bool UfValida(const QString& uf)
{
    static const QStringList ufs = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
        QStringLiteral("SE"), QStringLiteral("TO")};
    return ufs.contains(uf);
}

std::optional<QString> Problem(TDocumentKind kind, const QString& value)
{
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

}  // namespace DocumentChecks
