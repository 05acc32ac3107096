// Document checks against tables of valid and invalid values, with the
// Receita Federal's worked examples.
#include <gtest/gtest.h>

#include "base/DocumentChecks.h"
#include "support/Fixtures.h"

using namespace DocumentChecks;

namespace {

// Problem holds the start of the expected message, so a case can leave out the detail in
// parentheses.
struct Case {
    const char* Value;
    const char* Problem;  // nullptr: no finding
};

// Matches by prefix. A missing finding stops the remaining cases of that call, because ASSERT_TRUE
// returns from the function.
void Check(TDocumentKind kind, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        const auto problem = Problem(kind, QString::fromUtf8(c.Value));
        if (!c.Problem) {
            EXPECT_FALSE(problem.has_value()) << qPrintable(problem.value_or(QString()));
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_TRUE(problem->startsWith(QString::fromUtf8(c.Problem))) << qPrintable(*problem);
        }
    }
}

}  // namespace

// The CPF digits follow the mod-11 rule. For 111444777 with weights 10 to 2 the sum is 162,
// remainder 8, digit 11-8=3. With the 3 appended and weights 11 to 2 the sum is 204, remainder 6,
// digit 5, giving "35".
TEST(DocumentChecks, CheckDigitsOfTheWorkedExamples)
{
    // The alphanumeric CNPJ of the Receita's technical note: 12.ABC.345/01DE-35.
    EXPECT_EQ(CnpjCheckDigits(QStringLiteral("12ABC34501DE")), QStringLiteral("35"));
    EXPECT_EQ(CnpjCheckDigits(QStringLiteral("112223330001")), QStringLiteral("81"));  // 11.222.333/0001-81
    EXPECT_EQ(CpfCheckDigits(QStringLiteral("111444777")), QStringLiteral("35"));      // 111.444.777-35
    EXPECT_EQ(CpfCheckDigits(QStringLiteral("529982247")), QStringLiteral("25"));      // 529.982.247-25
    // remainders 2 and 10 give 9 and 1 (remainders 1 and 0, which give 0, are in the table below)
    EXPECT_EQ(CnpjCheckDigits(QStringLiteral("000000000001")), QStringLiteral("91"));
    EXPECT_EQ(CpfCheckDigits(QStringLiteral("000000001")), QStringLiteral("91"));
    // neither digit nor capital letter: no check digits
    EXPECT_TRUE(CnpjCheckDigits(QStringLiteral("12abc34501de")).isEmpty());
    EXPECT_TRUE(CnpjCheckDigits(QStringLiteral("12ABC34501D")).isEmpty());
    EXPECT_TRUE(CpfCheckDigits(QStringLiteral("11144477A")).isEmpty());
}

// Eleven characters are read as a CPF and fourteen as a CNPJ; any other length is reported with
// its count. Blank text and "isento" in any case or padding give no finding.
TEST(DocumentChecks, CpfAndCnpj)
{
    Check(TDocumentKind::CpfCnpj, {
                                      {"11144477735", nullptr},
                                      {"52998224725", nullptr},
                                      {"00000000191", nullptr},
                                      {"11222333000181", nullptr},
                                      {"12ABC34501DE35", nullptr},
                                      {"00000000000191", nullptr},
                                      // check digits 0 from the remainders 1 then 0, and 0 then 1
                                      {"41638835500", nullptr},
                                      {"79588202400", nullptr},
                                      {"66703821000100", nullptr},
                                      {"61971269000100", nullptr},
                                      {"UFLBBSY9000100", nullptr},
                                      {"PTF4K81O000100", nullptr},
                                      {"", nullptr},
                                      {"   ", nullptr},
                                      {"ISENTO", nullptr},
                                      {" isento ", nullptr},
                                      {"11144477736", "CPF com dígitos verificadores errados (deveriam ser 35)"},
                                      {"52998224752", "CPF com dígitos verificadores errados (deveriam ser 25)"},
                                      {"11111111111", "CPF com todos os dígitos iguais"},
                                      {"00000000000", "CPF com todos os dígitos iguais"},
                                      {"1114447773X", "CPF com caracteres que não são dígitos"},
                                      {"11222333000182", "CNPJ com dígitos verificadores errados (deveriam ser 81)"},
                                      {"12ABC34501DE53", "CNPJ com dígitos verificadores errados (deveriam ser 35)"},
                                      {"12ABC34501DF35", "CNPJ com dígitos verificadores errados"},
                                      {"00000000000000", "CNPJ com todos os caracteres iguais"},
                                      {"12ABC34501DEX5", "CNPJ com caracteres inválidos"},
                                      {"12abc34501de35", "CNPJ com caracteres inválidos"},
                                      {"1114447773", "nem CPF nem CNPJ: 10 caracteres"},
                                      {"1122233300018", "nem CPF nem CNPJ: 13 caracteres"},
                                      {"112223330001810", "nem CPF nem CNPJ: 15 caracteres"},
                                  });
}

// A CEP must be exactly eight digits; the message gives the count found. Empty text gives no
// finding.
TEST(DocumentChecks, CepUfAndEmail)
{
    Check(TDocumentKind::Cep, {
                                  {"30130000", nullptr},
                                  {"01001000", nullptr},
                                  {"", nullptr},
                                  {"3013000", "CEP com 7 dígitos (deve ter 8)"},
                                  {"301300001", "CEP com 9 dígitos (deve ter 8)"},
                                  {"30A30000", "CEP com caracteres que não são dígitos"},
                              });
    // Lowercase is reported apart from an unknown code. EX and a single letter are not state
    // codes.
    Check(TDocumentKind::Uf, {
                                 {"MG", nullptr},
                                 {"", nullptr},
                                 {"mg", "UF em letras minúsculas"},
                                 {"XX", "UF que não é a sigla"},
                                 {"EX", "UF que não é a sigla"},
                                 {"M", "UF que não é a sigla"},
                             });
    // Each of the 27 codes is accepted.
    int valid = 0;
    for (const char* uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"})
        valid += UfValida(QString::fromLatin1(uf)) ? 1 : 0;
    EXPECT_EQ(valid, 27);
    Check(TDocumentKind::Email, {
                                    {"fulano@empresa.com.br", nullptr},
                                    {"FULANO.DE.TAL+loja@EMPRESA-X.COM", nullptr},
                                    {"", nullptr},
                                    {"fulano", "e-mail sem @"},
                                    {"fulano@@empresa.com", "e-mail com mais de um @"},
                                    {"a@b.com; c@d.com", "e-mail com espaço, vírgula ou ponto e vírgula"},
                                    {"fulano @empresa.com", "e-mail com espaço"},
                                    {"@empresa.com", "e-mail com nome inválido antes do @"},
                                    {"fulano.@empresa.com", "e-mail com nome inválido antes do @"},
                                    {"ful..ano@empresa.com", "e-mail com nome inválido antes do @"},
                                    {"joão@empresa.com", "e-mail com nome inválido antes do @"},
                                    {"fulano@", "e-mail com domínio inválido"},
                                    {"fulano@empresa", "e-mail com domínio inválido"},
                                    {"fulano@empresa.c", "e-mail com domínio inválido"},
                                    {"fulano@empresa..com", "e-mail com domínio inválido"},
                                    {"fulano@-empresa.com", "e-mail com domínio inválido"},
                                    {"fulano@empresa.com.", "e-mail com domínio inválido"},
                                    {"fulano@10.0.0.1", "e-mail com domínio inválido"},
                                });
}

// Every state's name as it is written, in any letter case, with or without
// its accents and with blanks anywhere, is its code; nothing else is.
TEST(DocumentChecks, StateNames)
{
    // Names as written, with accents; each maps to its two-letter code.
    const char* const estados[][2] = {
        {"Acre", "AC"},
        {"Alagoas", "AL"},
        {"Amapá", "AP"},
        {"Amazonas", "AM"},
        {"Bahia", "BA"},
        {"Ceará", "CE"},
        {"Distrito Federal", "DF"},
        {"Espírito Santo", "ES"},
        {"Goiás", "GO"},
        {"Maranhão", "MA"},
        {"Mato Grosso", "MT"},
        {"Mato Grosso do Sul", "MS"},
        {"Minas Gerais", "MG"},
        {"Pará", "PA"},
        {"Paraíba", "PB"},
        {"Paraná", "PR"},
        {"Pernambuco", "PE"},
        {"Piauí", "PI"},
        {"Rio de Janeiro", "RJ"},
        {"Rio Grande do Norte", "RN"},
        {"Rio Grande do Sul", "RS"},
        {"Rondônia", "RO"},
        {"Roraima", "RR"},
        {"Santa Catarina", "SC"},
        {"São Paulo", "SP"},
        {"Sergipe", "SE"},
        {"Tocantins", "TO"},
    };
    for (const auto& [nome, uf] : estados) {
        SCOPED_TRACE(nome);
        const QString n = QString::fromUtf8(nome);
        EXPECT_TRUE(UfValida(QString::fromLatin1(uf)));
        // Five spellings per name: as written, all upper, all lower, padded with blanks and a tab,
        // and with each inner blank tripled.
        for (const QString& escrito : {n, n.toUpper(), n.toLower(), QStringLiteral("  ") + n + u'\t',
                                       QString(n).replace(u' ', QStringLiteral("   "))})
            EXPECT_EQ(UfDoNome(escrito), std::optional<QString>(QString::fromLatin1(uf))) << qPrintable(escrito);
    }
    // An accented letter may be dropped, or may stay lowercase inside an uppercase name.
    EXPECT_EQ(UfDoNome(QStringLiteral("SAO PAULO")), std::optional<QString>(QStringLiteral("SP")));
    EXPECT_EQ(UfDoNome(QStringLiteral("SãO PAULO")), std::optional<QString>(QStringLiteral("SP")));
    // Codes themselves, partial names, a hyphen in place of a blank and a trailing code are not
    // state names.
    for (const char* outro : {"", "SP", "sp", "Parana do Sul", "Paran", "Minas", "Mato Grosso do Norte", "Rio",
                              "São-Paulo", "Sao Paulo SP"})
        EXPECT_FALSE(UfDoNome(QString::fromUtf8(outro)).has_value()) << outro;
}
