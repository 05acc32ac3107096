// Feeds arbitrary UTF-16 text to every normaliser of the conversion base and
// to the statement-literal helper, and checks what must hold for any text.
//
// Input: one byte of options (regional settings and a StrZero width), then
// the text as UTF-16 little-endian code units; lone surrogates included.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "base/DocumentChecks.h"
#include "base/TextRules.h"
#include "base/classConversao.h"
#include "db/FormatSettings.h"
#include "db/SqlParams.h"
#include "support/LiteralWriter.h"

namespace {

[[noreturn]] void Fail(const char* what, const QString& input)
{
    std::fprintf(stderr, "invariant broken: %s\ninput: %s\n", what, input.toUtf8().constData());
    std::abort();
}

void Check(bool ok, const char* what, const QString& input)
{
    if (!ok)
        Fail(what, input);
}

bool OnlyDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool ContainsAny(const QString& s, const char16_t* chars)
{
    for (const char16_t* p = chars; *p; ++p)
        if (s.contains(QChar(*p)))
            return true;
    return false;
}

// Reads a text literal back the way the server does: between apostrophes,
// a doubled apostrophe standing for one. Nothing when it is not one literal.
std::optional<QString> ReadLiteral(const QString& literal)
{
    const qsizetype n = literal.size();
    if (n < 2 || literal.front() != u'\'' || literal.back() != u'\'')
        return std::nullopt;
    QString out;
    for (qsizetype i = 1; i < n - 1; ++i) {
        if (literal.at(i) == u'\'') {
            if (i + 1 >= n - 1 || literal.at(i + 1) != u'\'')
                return std::nullopt;  // the literal would end here
            ++i;
        }
        out += literal.at(i);
    }
    return out;
}

void ApplySettings(uint8_t options)
{
    static const QString formats[] = {QStringLiteral("dd/mm/yyyy"), QStringLiteral("yyyy/mm/dd"),
                                      QStringLiteral("m/d/yy"), QStringLiteral("dd/mm/yyyy")};
    static const QChar dateSeparators[] = {u'/', u'-', u'.', u'/'};
    TFormatSettings& fs = FormatSettings();
    fs = TFormatSettings{};
    fs.DecimalSeparator = (options & 1) ? u'.' : u',';
    fs.DateSeparator = dateSeparators[(options >> 1) & 3];
    fs.ShortDateFormat = formats[(options >> 3) & 3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    ++data;
    --size;
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * sizeof(char16_t));
    ApplySettings(options);

    // FRetiraAcento keeps the length.
    Check(TConversao::FRetiraAcento(text).size() == text.size(), "FRetiraAcento changed the length", text);

    // FSoNumero returns only digits, and all of them.
    const QString digits = TConversao::FSoNumero(text);
    Check(OnlyDigits(digits), "FSoNumero returned something else than digits", text);
    Check(digits.size() ==
              qsizetype(std::count_if(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })),
          "FSoNumero lost a digit", text);

    // StrZero never shortens, pads up to the width and keeps the text at its end.
    const int width = int(options >> 5) * 3 - 3;  // -3 .. 18
    const QString padded = TConversao::StrZero(text, width);
    Check(padded.size() >= text.size() && padded.size() >= width && padded.endsWith(text),
          "StrZero shortened or changed the text", text);

    // A literal always reads back as the same text, and no part of it is
    // taken for a parameter or a comment of the statement around it.
    const QString literal = SqlLiteral::Text(text);
    const std::optional<QString> back = ReadLiteral(literal);
    Check(back && *back == text, "the literal does not read back as the text", text);
    const TParsedSql parsed = ParseNamedParams(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE A = ") + literal +
                                               QStringLiteral(" AND B = :P"));
    Check(parsed.Names == QStringList{QStringLiteral("P")}, "the literal changed the statement around it", text);
    // Written in for a statement's "?" marker, it is one value: a "?" inside
    // it is no marker of the statement.
    const std::optional<QString> written =
        WriteLiteralsIn(QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)"), {literal, QStringLiteral("1.5")});
    Check(written && *written == QStringLiteral("INSERT INTO T (A, B) VALUES (") + literal + QStringLiteral(", 1.5)"),
          "the literal was not written in whole", text);
    Check(WriteLiteralsIn(*written + QStringLiteral(" -- ?"), {}) == *written + QStringLiteral(" -- ?"),
          "a marker was found inside the literal", text);

    const QString mascara = TConversao::TiraMascara(text);
    Check(OnlyDigits(mascara) || TrimText(mascara) == QStringLiteral("ISENTO"), "TiraMascara left a mask", text);
    // A tax number keeps digits and capital letters only, or the exemption
    // word; the checks of what a cleaning made of a text answer any text.
    const QString documento = TConversao::TiraMascaraDocumento(text);
    Check(std::all_of(documento.begin(), documento.end(),
                      [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); }) ||
              TrimText(documento) == QStringLiteral("ISENTO"),
          "TiraMascaraDocumento left a mask", text);
    for (const auto kind : {DocumentChecks::TDocumentKind::CpfCnpj, DocumentChecks::TDocumentKind::Cep,
                            DocumentChecks::TDocumentKind::Uf, DocumentChecks::TDocumentKind::Email})
        DocumentChecks::Problem(kind, text, documento.left(int(options % 20)));
    const std::optional<QString> uf = DocumentChecks::UfDoNome(text);
    Check(!uf || DocumentChecks::UfValida(*uf), "UfDoNome gave no state's code", text);

    Check(!TConversao::FRetiraTraco(text).contains(u'-'), "FRetiraTraco left a hyphen", text);
    const QString fj = TConversao::FRetornaFJ(text);
    Check(fj == QStringLiteral("F") || fj == QStringLiteral("J"), "FRetornaFJ is neither F nor J", text);
    Check(!ContainsAny(TConversao::FRemoveCaracter(text), u"-./'"), "FRemoveCaracter left a character", text);
    Check(!ContainsAny(TConversao::FValidaTelefone(text), u"-./' "), "FValidaTelefone left a separator", text);
    Check(!TConversao::FVirgulaPonto(text).contains(u','), "FVirgulaPonto left a comma", text);

    QString valorData = text;
    const QString date = TConversao::FValidaData(valorData);
    Check(date == valorData, "FValidaData returned something else than its rewritten argument", text);
    return 0;
}
