// The reference-table lookups of the conversion base, against a real destination database.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>
#include <vector>

#include "base/RunSpeedups.h"
#include "base/classConversao.h"
#include "db/DatabaseError.h"
#include "db/FaultPoint.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"

using namespace Qt::StringLiterals;

namespace {

class LookupsTest : public ::testing::Test {
protected:
    TestDatabases dbs;
    RecordingUi ui;
    TConversao c{dbs.Vantoro, ui};

    // Committed before the lookups' transaction starts, so they see it.
    void Seed(const QString& sql) { TestDatabases::Exec(dbs.Vantoro, sql); }

    void CommitLookups()
    {
        if (dbs.TransacaoVantoro.InTransaction())
            dbs.TransacaoVantoro.Commit();
    }

    // Commits what the lookups did, then reads the first column of every row.
    QStringList Rows(const QString& sql)
    {
        CommitLookups();
        return TestDatabases::Column(dbs.Vantoro, sql);
    }

    void AddCheck(const QString& table, const QString& name, const QString& condition)
    {
        Seed(u"ALTER TABLE %1 ADD CONSTRAINT %2 CHECK (%3)"_s.arg(table, name, condition));
    }
};

using Lookup = std::function<QString(TConversao&, const QString&)>;

struct CodeCase {
    const char* Name;
    Lookup Call;
    QString Table;
    QString CodeColumn;
    QString First;        // the code on an empty table
    QString Largest;      // a code already there ...
    QString Next;         // ... and the one that follows it
    QString SeedColumns;  // columns of the row seeded with Largest
    QString SeedOthers;   // their other values, as literals
    QString Letters;      // a code of letters a shop keeps among the numbers
};

// One lookup per reference table that generates codes, by description.
const std::vector<CodeCase>& CodeCases()
{
    static const std::vector<CodeCase> cases = {
        {"FCidade", [](TConversao& t, const QString& v) { return t.FCidade(v, u"MG"_s); }, u"CIDADES"_s, u"CODCIDADE"_s,
         u"00001"_s, u"00041"_s, u"00042"_s, u"CODCIDADE, CIDADE, ESTADO"_s, u"'X', 'MG'"_s, u"EXTER"_s},
        {"FGrupo", [](TConversao& t, const QString& v) { return t.FGrupo(v); }, u"GRUPROD"_s, u"CODGRUPO"_s, u"001"_s,
         u"998"_s, u"999"_s, u"CODGRUPO, DESCRICAO"_s, u"'X'"_s, u"ONG"_s},
        {"FPais", [](TConversao& t, const QString& v) { return t.FPais(v); }, u"PAISES"_s, u"CODPAIS"_s, u"0001"_s,
         u"0009"_s, u"0010"_s, u"CODPAIS, NOMEPAIS"_s, u"'X'"_s, u"BR"_s},
        {"FClasCli", [](TConversao& t, const QString& v) { return t.FClasCli(v); }, u"CLASCLI"_s, u"CODCLASCLI"_s,
         u"001"_s, u"999"_s, u"1000"_s, u"CODCLASCLI, DESCRICAO"_s, u"'X'"_s, u"VIP"_s},
        {"FLocalProd", [](TConversao& t, const QString& v) { return t.FLocalProd(v); }, u"LOCALPROD"_s, u"CODLOCAL"_s,
         u"00000001"_s, u"00000099"_s, u"00000100"_s, u"CODLOCAL, DESCRICAO"_s, u"'X'"_s, u"DEPOSITO"_s},
        {"FFabricante", [](TConversao& t, const QString& v) { return t.FFabricante(v); }, u"CADFABR"_s, u"CODFABRIC"_s,
         u"00001"_s, u"00041"_s, u"00042"_s, u"CODFABRIC, DESCRICAO"_s, u"'X'"_s, u"9999A"_s},
        {"FFamilia", [](TConversao& t, const QString& v) { return t.FFamilia(v); }, u"FAMILIA"_s, u"CODIGO"_s, u"01"_s,
         u"99"_s, u"100"_s, u"CODIGO, DESCRICAO"_s, u"'X'"_s, u"XX"_s},
        {"FRetornaCodClasFis", [](TConversao& t, const QString& v) { return t.FRetornaCodClasFis(v); }, u"CLASFISC"_s,
         u"CODCLASFIS"_s, u"0001"_s, u"0041"_s, u"0042"_s, u"CODCLASFIS, CODIGONCM"_s, u"'X'"_s, u"NCM1"_s},
    };
    return cases;
}

}  // namespace

// A code of letters among the codes (a city EXTER, a group ONG) takes no
// part: the numbering starts at the first code when no code is a number, and
// follows the largest one that is.
TEST_F(LookupsTest, NewCodesStartAtTheFirstAndFollowTheLargestNumber)
{
    for (const auto& k : CodeCases()) {
        SCOPED_TRACE(k.Name);
        const QString letters =
            u"INSERT INTO %1 (%2) VALUES ('%3', %4)"_s.arg(k.Table, k.SeedColumns, k.Letters, k.SeedOthers);
        const QString codes = u"SELECT %1 FROM %2 ORDER BY 1"_s.arg(k.CodeColumn, k.Table);
        auto inTextOrder = [](QStringList l) {
            l.sort();
            return l;
        };
        Seed(letters);
        EXPECT_EQ(k.Call(c, u"primeiro"_s), k.First);
        EXPECT_EQ(k.Call(c, u"primeiro"_s), k.First);  // found, not added again
        EXPECT_EQ(Rows(codes), inTextOrder({k.First, k.Letters}));

        Seed(u"DELETE FROM %1"_s.arg(k.Table));
        Seed(u"INSERT INTO %1 (%2) VALUES ('%3', %4)"_s.arg(k.Table, k.SeedColumns, k.Largest, k.SeedOthers));
        Seed(letters);
        EXPECT_EQ(k.Call(c, u"segundo"_s), k.Next);
        EXPECT_EQ(Rows(codes), inTextOrder({k.Largest, k.Next, k.Letters}));
    }
    EXPECT_TRUE(ui.Messages.empty());
}

// Text order puts 999 after 1000: the next code must still follow 1000, also
// where the destination keeps its codes in CHAR columns, whose values are
// padded to the column's width. A product keeps three characters of its
// group's code: there the lowest free code of three digits follows 999. A
// code with blanks at its end holds its number, as the server compares it,
// and so does a shorter one, which the product pads; one with a blank in
// front does not.
TEST_F(LookupsTest, CodesKeepGrowingAfterGainingADigitUnlessTheirRecordsKeepThemShort)
{
    for (const QString& type : {u"VARCHAR(10)"_s, u"CHAR(5)"_s}) {
        SCOPED_TRACE(type.toStdString());
        CommitLookups();
        dbs.Vantoro.Close();  // drops the lookups' prepared statements, which hold the tables
        Seed(u"DROP TABLE CLASCLI"_s);
        Seed(u"CREATE TABLE CLASCLI (CODCLASCLI %1 NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(20))"_s.arg(type));
        Seed(u"DROP TABLE GRUPROD"_s);
        Seed(
            u"CREATE TABLE GRUPROD (CODGRUPO %1 NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(60), "
            "DIASESTMAXIMO INTEGER, DIASESTMINIMO INTEGER)"_s.arg(type));
        Seed(u"INSERT INTO CLASCLI (CODCLASCLI, DESCRICAO) VALUES ('998', 'A')"_s);
        Seed(u"INSERT INTO CLASCLI (CODCLASCLI, DESCRICAO) VALUES ('999', 'B')"_s);
        EXPECT_EQ(c.FClasCli(u"c"_s), u"1000"_s);
        EXPECT_EQ(c.FClasCli(u"d"_s), u"1001"_s);
        EXPECT_EQ(c.FClasCli(u"b"_s), u"999"_s);
        EXPECT_EQ(Rows(u"SELECT DESCRICAO FROM CLASCLI WHERE CODCLASCLI = '1001'"_s), QStringList{u"D"_s});

        for (const char* codigo : {"998", "999", "001", "002 ", " 03", "4", "AB"})
            Seed(u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('%1', 'G%1')"_s.arg(QLatin1String(codigo)));
        EXPECT_EQ(c.FGrupo(u"novo"_s), u"003"_s);
        EXPECT_EQ(c.FGrupo(u"outro"_s), u"005"_s);
        EXPECT_EQ(c.FGrupo(u"novo"_s), u"003"_s);
        EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM GRUPROD"_s), QStringList{u"9"_s});
    }
    EXPECT_TRUE(ui.Messages.empty());
}

// CLASFISC keeps four characters: the code after 9999 does not fit, and the
// message says so (other codes may well be free).
TEST_F(LookupsTest, AClassificationCodeThatWouldNotFitIsRefusedTruthfully)
{
    Seed(u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0001', '1')"_s);
    Seed(u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('9999', '9')"_s);
    try {
        c.FRetornaCodClasFis(u"2"_s);
        ADD_FAILURE() << "a code of five characters was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  u"A classificação fiscal 2 não pôde ser cadastrada: o próximo código seria 10000, "
                  "que não cabe nos quatro caracteres do código de CLASFISC (o maior código em uso é "
                  "9999)."_s);
    }
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM CLASFISC"_s), QStringList{u"2"_s});
}

TEST_F(LookupsTest, DescriptionsAreUpperCasedOnlyFromAToZ)
{
    EXPECT_EQ(c.FGrupo(u"Bebidas"_s), u"001"_s);
    EXPECT_EQ(c.FGrupo(u"BEBIDAS"_s), u"001"_s);
    EXPECT_EQ(c.FGrupo(u"bebidas"_s), u"001"_s);
    EXPECT_EQ(Rows(u"SELECT DESCRICAO FROM GRUPROD"_s), QStringList{u"BEBIDAS"_s});

    EXPECT_EQ(c.FCidade(u"São Paulo"_s, u"sp"_s), u"00001"_s);
    EXPECT_EQ(c.FCidade(u"SãO PAULO"_s, u"SP"_s), u"00001"_s);
    EXPECT_EQ(c.FCidade(u"São Paulo"_s, u"RJ"_s), u"00002"_s);  // the state is part of the key
    EXPECT_EQ(Rows(u"SELECT CIDADE || '/' || ESTADO FROM CIDADES ORDER BY CODCIDADE"_s),
              (QStringList{u"SãO PAULO/SP"_s, u"SãO PAULO/RJ"_s}));

    // the first n characters are the key
    const QString pais = QString(60, u'a');
    EXPECT_EQ(c.FPais(pais + u"bc"_s), c.FPais(pais));
    EXPECT_EQ(c.FLocalProd(u"Prateleira de cima, fundo"_s), u"00000001"_s);
    EXPECT_EQ(c.FLocalProd(u"PRATELEIRA DE CIMA, outro"_s), u"00000001"_s);
    EXPECT_EQ(Rows(u"SELECT DESCRICAO FROM LOCALPROD"_s), QStringList{u"PRATELEIRA DE CIMA, "_s});
}

// A value is looked up and stored as text, whatever it holds.
TEST_F(LookupsTest, HostileTextIsJustText)
{
    const std::vector<std::pair<const char*, Lookup>> lookups = {
        {"FCidade", [](TConversao& t, const QString& v) { return t.FCidade(v, u"MG"_s); }},
        {"FGrupo", [](TConversao& t, const QString& v) { return t.FGrupo(v); }},
        {"FPais", [](TConversao& t, const QString& v) { return t.FPais(v); }},
        {"FClasCli", [](TConversao& t, const QString& v) { return t.FClasCli(v); }},
        {"FLocalProd", [](TConversao& t, const QString& v) { return t.FLocalProd(v); }},
        {"FFabricante", [](TConversao& t, const QString& v) { return t.FFabricante(v); }},
        {"FFamilia", [](TConversao& t, const QString& v) { return t.FFamilia(v); }},
        {"FRetornaCodClasFis", [](TConversao& t, const QString& v) { return t.FRetornaCodClasFis(v); }},
    };
    const QStringList values = {u"X' OR '1'='1"_s, u"D'AVILA"_s, u"''"_s, u"A:B ? --"_s, u"/*"_s};
    for (const auto& [name, call] : lookups) {
        SCOPED_TRACE(name);
        const QString first = call(c, u"EXISTENTE"_s);
        QStringList codes;
        for (const QString& v : values) {
            SCOPED_TRACE(v.toStdString());
            const QString code = call(c, v);
            EXPECT_NE(code, first);
            EXPECT_FALSE(codes.contains(code));
            EXPECT_EQ(call(c, v), code);  // and found again
            codes << code;
        }
    }
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(Rows(u"SELECT CIDADE FROM CIDADES ORDER BY CODCIDADE"_s), QStringList{u"EXISTENTE"_s} + values);
    EXPECT_EQ(Rows(u"SELECT CODIGONCM FROM CLASFISC ORDER BY CODCLASFIS"_s),
              (QStringList{u"EXISTENT"_s, u"X' OR '1"_s, u"D'AVILA"_s, u"''"_s, u"A:B ? --"_s, u"/*"_s}));
}

// Answered by the reference copy and by the database's own statement.
TEST(LookupsBhte, BhteIsBeloHorizonte)
{
    for (const bool copia : {true, false}) {
        SCOPED_TRACE(copia ? "with the reference copy" : "by the database");
        TestDatabases dbs;
        TSpeedupSettings settings;
        settings.ReferenceCopies = copia;
        TRunSpeedups aceleracoes(settings);
        RecordingUi ui;
        TestDatabases::Exec(
            dbs.Vantoro, u"INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00007', 'BELO HORIZONTE', 'MG')"_s);
        TConversao c(dbs.Vantoro, ui, &aceleracoes);
        EXPECT_EQ(c.FCidade(u"BHTE"_s, u"MG"_s), u"00007"_s);
        EXPECT_EQ(c.FCidade(u"BHTE"_s, u"SP"_s), u"00007"_s);  // whatever its state
        EXPECT_EQ(c.FCidade(u"bhte"_s, u"MG"_s), u"00008"_s);  // only BHTE as written
        EXPECT_EQ(c.FCidade(u"BHTE"_s, u"MG"_s), u"00008"_s);  // now found as itself
        dbs.TransacaoVantoro.Commit();
        EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, u"SELECT CIDADE FROM CIDADES ORDER BY CODCIDADE"_s),
                  (QStringList{u"BELO HORIZONTE"_s, u"BHTE"_s}));
    }
}

TEST_F(LookupsTest, FabricanteAndFamiliaKeepCaseCutAndCommit)
{
    const QString longo = u"Fábrica de Móveis Irmãos Silva e Filhos"_s;  // 39 characters
    EXPECT_EQ(c.FFabricante(longo), u"00001"_s);
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());  // committed right after the insert
    EXPECT_EQ(c.FFabricante(longo.left(30)), u"00001"_s);
    EXPECT_EQ(c.FFabricante(longo.toUpper()), u"00002"_s);  // case kept
    EXPECT_EQ(Rows(u"SELECT DESCRICAO FROM CADFABR ORDER BY CODFABRIC"_s),
              (QStringList{longo.left(30), longo.toUpper().left(30)}));

    EXPECT_EQ(c.FFamilia(u"Limpeza"_s), u"01"_s);
    EXPECT_EQ(c.FFamilia(u"limpeza"_s), u"02"_s);

    // an empty name that matches nothing adds nothing
    EXPECT_EQ(c.FFabricante(QString()), QString());
    EXPECT_EQ(c.FFamilia(QString()), QString());
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, u"CADFABR"_s), 2);
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, u"FAMILIA"_s), 2);
    // ... but finds one that is there
    CommitLookups();
    Seed(u"INSERT INTO FAMILIA (CODIGO, DESCRICAO) VALUES ('07', '')"_s);
    EXPECT_EQ(c.FFamilia(QString()), u"07"_s);
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(LookupsTest, FabricanteAndFamiliaReportFailuresAndReturnWhatTheyKnew)
{
    // before a code: the table cannot be read
    Seed(u"DROP TABLE FAMILIA"_s);
    EXPECT_EQ(c.FFamilia(u"Limpeza"_s), QString());
    // after a code: the insert is refused
    AddCheck(u"CADFABR"_s, u"CK_CADFABR_TESTE"_s, u"DESCRICAO <> 'Proibido'"_s);
    EXPECT_EQ(c.FFabricante(u"Proibido"_s), u"00001"_s);

    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(u"Erro ao converter Família. Motivo: \r"_s));
    EXPECT_TRUE(ui.Messages[0].Text.contains(u"FAMILIA"_s)) << ui.Messages[0].Text.toStdString();
    EXPECT_EQ(ui.Messages[1].Type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(ui.Messages[1].Text.startsWith(u"Erro ao converter Fabricante. Motivo: \r"_s));
    EXPECT_TRUE(ui.Messages[1].Text.contains(u"CK_CADFABR_TESTE"_s)) << ui.Messages[1].Text.toStdString();

    // the run goes on
    EXPECT_EQ(c.FFabricante(u"Permitido"_s), u"00001"_s);
    EXPECT_EQ(Rows(u"SELECT DESCRICAO FROM CADFABR"_s), QStringList{u"Permitido"_s});
}

TEST_F(LookupsTest, Unidade)
{
    EXPECT_EQ(c.FUnidade(u"pacote10"_s), u"PACOTE"_s);
    EXPECT_EQ(c.FUnidade(u"Pacote"_s), u"PACOTE"_s);
    EXPECT_EQ(c.FUnidade(QString()), QString());  // looked up and added like any other
    EXPECT_EQ(Rows(u"SELECT '[' || UNIDADE || ']' FROM UNIDADES ORDER BY UNIDADE"_s),
              (QStringList{u"[]"_s, u"[PACOTE]"_s}));

    AddCheck(u"UNIDADES"_s, u"CK_UNIDADES_TESTE"_s, u"UNIDADE <> 'CX'"_s);
    EXPECT_EQ(c.FUnidade(u"cx"_s), u"CX"_s);  // returned even when it could not be added
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(ui.Messages[0].Text, u"Erro ao converter Unidade."_s);
    EXPECT_EQ(c.FUnidade(u"kg"_s), u"KG"_s);
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, u"UNIDADES"_s), 2);  // not yet committed
    EXPECT_EQ(Rows(u"SELECT UNIDADE FROM UNIDADES ORDER BY 1"_s), (QStringList{u""_s, u"KG"_s, u"PACOTE"_s}));
}

// Read once per transaction, UNIDADES answers as the database would: units
// there, units added, a unit another query adds in between (the copy stands
// down), with the copy and without.
TEST(LookupsUnidade, TheCopyAnswersAsTheDatabase)
{
    const QRegularExpression search(u"from UNIDADES Where"_s);
    QStringList answers[2];
    int searches[2] = {0, 0};
    for (const bool copia : {true, false}) {
        TestDatabases dbs;
        TSpeedupSettings settings;
        settings.ReferenceCopies = copia;
        TRunSpeedups aceleracoes(settings), daOutra(settings);
        TestDatabases::Exec(dbs.Vantoro, u"INSERT INTO UNIDADES (UNIDADE) VALUES ('UN')"_s);
        RecordingUi ui;
        TConversao c(dbs.Vantoro, ui, &aceleracoes), outra(dbs.Vantoro, ui, &daOutra);
        int& n = searches[copia ? 0 : 1];
        FaultPoint::SetWatcher([&](long, const QString& what) { n += search.match(what).hasMatch(); });
        FaultPoint::Start();
        QStringList& out = answers[copia ? 0 : 1];
        out << c.FUnidade(u"un"_s) << c.FUnidade(u"cx"_s) << c.FUnidade(u"CX"_s) << outra.FUnidade(u"lt"_s)
            << c.FUnidade(u"LT"_s) << c.FUnidade(u"UN "_s);
        FaultPoint::Stop();
        FaultPoint::SetWatcher({});
        dbs.TransacaoVantoro.Commit();
        out << TestDatabases::Column(dbs.Vantoro, u"SELECT UNIDADE FROM UNIDADES ORDER BY 1"_s);
    }
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(searches[1], 6);  // every lookup the database's
    EXPECT_EQ(searches[0], 2);  // the copies answer until another's insert; then the database
}

TEST_F(LookupsTest, ClassificacaoFiscal)
{
    EXPECT_EQ(c.FRetornaCodClasFis(u" 12345678 "_s), u"0001"_s);
    EXPECT_EQ(Rows(u"SELECT CODCLASFIS || CODIGONCM || '/' || CODNBM || '/' || CODNATRECEITA FROM CLASFISC"_s),
              QStringList{u"000112345678/12345678/999"_s});
    // stored trimmed and cut to eight characters, and found again so
    EXPECT_EQ(c.FRetornaCodClasFis(u" 12345678 "_s), u"0001"_s);
    EXPECT_EQ(c.FRetornaCodClasFis(u"12345678"_s), u"0001"_s);
    EXPECT_EQ(c.FRetornaCodClasFis(u"1234.56.78"_s), u"0002"_s);
    EXPECT_EQ(c.FRetornaCodClasFis(u"1234.56.78"_s), u"0002"_s);
    // a longer number already there is found as it is
    CommitLookups();
    Seed(u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0077', '9876.54.32')"_s);
    EXPECT_EQ(c.FRetornaCodClasFis(u"9876.54.32"_s), u"0077"_s);
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, u"CLASFISC"_s), 3);
}

TEST_F(LookupsTest, GroupsWithTheirOwnCodes)
{
    const QString descricao = u"Bebidas quentes e frias, sucos e refrigerantes"_s;
    EXPECT_EQ(c.FGrupoComCodigoPredefinido(u"7"_s, descricao), u"7"_s);
    EXPECT_EQ(c.FGrupoComCodigoPredefinido(u"007"_s, u"outra"_s), u"007"_s);  // there already
    EXPECT_EQ(Rows(u"SELECT CODGRUPO || '=' || DESCRICAO FROM GRUPROD"_s),
              QStringList{u"007=BEBIDAS QUENTES E FRIAS, SUCOS"_s});

    EXPECT_EQ(c.FSubGrupoComCodigoPredefinido(u"7"_s, u"12"_s, u"Sucos"_s), u"12"_s);
    EXPECT_EQ(c.FSubGrupoComCodigoPredefinido(u"7"_s, u"012"_s, u"Outro"_s), u"012"_s);
    EXPECT_EQ(c.FSubGrupoComCodigoPredefinido(u"8"_s, u"12"_s, u"Outro"_s), u"12"_s);
    // a longer code is stored under its last three characters, and found there
    EXPECT_EQ(c.FSubGrupoComCodigoPredefinido(u"0009"_s, u"1012"_s, u"Mais um"_s), u"1012"_s);
    EXPECT_EQ(c.FSubGrupoComCodigoPredefinido(u"0009"_s, u"1012"_s, u"Mais um"_s), u"1012"_s);
    EXPECT_EQ(Rows(u"SELECT CODGRUPO || '.' || CODSUBGRUPO || '=' || DESCRICAO FROM SUBGRUP ORDER BY 1"_s),
              (QStringList{u"007.012=SUCOS"_s, u"008.012=OUTRO"_s, u"009.012=MAIS UM"_s}));
    EXPECT_TRUE(ui.Messages.empty());
}
