// Reference tables read once: wherever their answer could differ from the
// database's, the database answers, and the lookups give what they give with
// the speedups off.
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

struct Case {
    const char* Name;
    QStringList Setup;  // on the destination, each committed, before the lookups
    // After the tables were read (the first lookups), before the probe.
    std::function<void(TestDatabases&, TConversao&)> Between;
    std::function<QStringList(TConversao&)> Probe;
    // Statements the probe sends with the speedups on: searches of a city or
    // group by description, reads of their largest code. The database's
    // answers are the ones it sends also with them off.
    int Searches;
    int Maxima;
};

QString CaughtCall(const std::function<QString()>& call)
{
    try {
        return call();
    } catch (const std::exception& e) {
        return u"erro: "_s + ExceptionMessage(e);
    }
}

QStringList Cidades(TConversao& c, const std::vector<std::pair<QString, QString>>& cidades)
{
    QStringList out;
    for (const auto& [cidade, estado] : cidades)
        out << CaughtCall([&] { return c.FCidade(cidade, estado); });
    return out;
}

// With the search that ignores letter case, which reads the rows with their
// names filled, and the reading of the codes of the width in use.
const QRegularExpression kSearch(u"WHERE (CIDADE|DESCRICAO) (=|IS NOT NULL)"_s);
const QRegularExpression kMaximum(u"MAX\\((CODCIDADE|CODGRUPO)\\)|TRIM\\(TRAILING FROM (CODCIDADE|CODGRUPO)\\)"_s);

const QString kSeed = u"INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00001', 'POUSO ALEGRE', 'MG')"_s;

QStringList NewCityTwice(TConversao& c)
{
    return Cidades(c, {{u"NOVA"_s, u"MG"_s}, {u"NOVA"_s, u"MG"_s}, {u"POUSO ALEGRE"_s, u"MG"_s}});
}

QStringList RecreateCidades(const QString& cidade)
{
    return {u"DROP TABLE CIDADES"_s,
            u"CREATE TABLE CIDADES (CODCIDADE VARCHAR(10) NOT NULL PRIMARY KEY, CIDADE %1, ESTADO VARCHAR(2))"_s.arg(
                cidade),
            kSeed};
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        // The table read once answers: none of the statements below.
        {"CodesShorterThanTheLongestMayBeAnything",
         {kSeed, u"INSERT INTO CIDADES VALUES ('X1', 'X', 'MG')"_s,
          u"INSERT INTO CIDADES VALUES ('  0009', 'BRANCOS', 'MG')"_s},
         {},
         [](TConversao& c) {
             return Cidades(c, {{u"NOVA"_s, u"MG"_s}, {u"NOVA  "_s, u"MG"_s}, {u"  NOVA"_s, u"MG"_s}});
         },
         0,
         0},
        // Adds NOVA. twice: the database does not find NOVA again.
        {"ATriggerChangesTheRowsAdded",
         {kSeed,
          u"CREATE TRIGGER CIDADES_PONTO FOR CIDADES BEFORE INSERT AS BEGIN NEW.CIDADE = NEW.CIDADE || '.'; END"_s},
         {},
         NewCityTwice,
         5,
         2},
        {"ATriggerOfAWrittenTableRunsStatementsOfItsOwnMaking",
         {kSeed,
          u"CREATE TRIGGER CLIENTE_ANOTA FOR CLIENTE AFTER INSERT AS BEGIN "
          "EXECUTE STATEMENT 'DELETE FROM CIDADES WHERE CODCIDADE = ''' || NEW.CODCIDADE || ''''; END"_s},
         {},
         NewCityTwice,
         4,
         1},
        // The database finds sao paulo for SAO PAULO.
        {"ANonBinaryCollation",
         RecreateCidades(u"VARCHAR(60) CHARACTER SET ISO8859_1 COLLATE PT_BR"_s) +
             QStringList{u"INSERT INTO CIDADES VALUES ('00002', 'sao paulo', 'SP')"_s},
         {},
         [](TConversao& c) {
             return Cidades(c, {{u"Sao Paulo"_s, u"SP"_s}, {u"NOVA"_s, u"MG"_s}});
         },
         3,
         1},
        {"ACharacterSetOfNone", RecreateCidades(u"VARCHAR(60) CHARACTER SET NONE"_s), {}, NewCityTwice, 4, 1},
        // Longer than its column: looked up and stored cut to it. A character
        // outside the column's set: refused by the server itself, with its own
        // message, at the search.
        {"AValueLongerThanItsColumnOrOutsideItsSet",
         {kSeed},
         {},
         [](TConversao& c) {
             return Cidades(c, {{QString(61, u'A'), u"MG"_s},
                                {QString(60, u'A') + u"B"_s, u"MG"_s},
                                {u"NOVA"_s, u"MGX"_s},
                                {u"CIDADE €"_s, u"MG"_s}});
         },
         1,
         0},
        // Codes of letters take no part in the next code.
        {"ALargestCodeThatIsNoNumber",
         {kSeed, u"INSERT INTO CIDADES VALUES ('0000A', 'LETRA', 'MG')"_s,
          u"INSERT INTO CIDADES VALUES ('EXTERIOR', 'EXTERIOR', 'EX')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('ONG', 'CONGELADOS')"_s},
         {},
         [](TConversao& c) {
             return Cidades(c, {{u"NOVA"_s, u"MG"_s}}) + QStringList{c.FGrupo(u"NOVO"_s)};
         },
         0,
         0},
        {"OnlyCodesOfLetters",
         {u"INSERT INTO CIDADES VALUES ('0000A', 'LETRA', 'MG')"_s,
          u"INSERT INTO CIDADES VALUES ('00001 X', 'BRANCO', 'MG')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('ONG', 'CONGELADOS')"_s},
         {},
         [](TConversao& c) {
             return Cidades(c, {{u"NOVA"_s, u"MG"_s}}) + QStringList{c.FGrupo(u"NOVO"_s)};
         },
         0,
         0},
        // Names equal but for letter case and blanks at both ends: the lowest
        // code of them; accents still count.
        {"NamesInAnotherLetterCase",
         {kSeed, u"INSERT INTO CIDADES VALUES ('00009', ' Lavras', 'MG')"_s,
          u"INSERT INTO CIDADES VALUES ('00002', 'lavras  ', 'mg')"_s,
          u"INSERT INTO CIDADES VALUES ('00003', 'São João', 'MG')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('010', 'Bebidas')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('007', ' bebidas ')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('011', 'Laticínios')"_s},
         {},
         [](TConversao& c) {
             return Cidades(c, {{u"LAVRAS"_s, u"MG"_s},
                                {u"Lavras"_s, u"SP"_s},
                                {u"SÃO JOÃO"_s, u"mg"_s},
                                {u"SAO JOAO"_s, u"MG"_s}}) +
                    QStringList{c.FGrupo(u"BEBIDAS"_s), c.FGrupo(u"laticínios"_s), c.FGrupo(u"Açougue"_s),
                                c.FGrupo(u"ACOUGUE"_s)};
         },
         0,
         0},
        // Failing that, equal but for letter case, accents and blanks (at
        // both ends and doubled inside), in the same state: the one such row;
        // of two or more none, and a new row is added.
        {"NamesWithOtherAccentsOrBlanks",
         {kSeed, u"INSERT INTO CIDADES VALUES ('00002', 'SÃO JOÃO DEL REI', 'MG')"_s,
          u"INSERT INTO CIDADES VALUES ('00003', 'RIBEIRÃO PRETO', 'SP')"_s,
          u"INSERT INTO CIDADES VALUES ('00004', 'SANTA RITA', 'PB')"_s,
          u"INSERT INTO CIDADES VALUES ('00005', 'Santa  Rita', 'PB')"_s,
          u"INSERT INTO CIDADES VALUES ('00006', 'BRASÍLIA', 'df')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('010', 'LATICÍNIOS')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('011', 'Frios  e Embutidos')"_s},
         {},
         [](TConversao& c) {
             return Cidades(c, {{u"sao joao del rei"_s, u"MG"_s},
                                {u"  Ribeirao   Preto "_s, u"sp"_s},
                                {u"BRASILIA"_s, u"DF"_s},
                                {u"Santa Ritá"_s, u"PB"_s},
                                {u"Santa Ritá"_s, u"PB"_s},
                                {u"Sao Joao del Rei"_s, u"RJ"_s}}) +
                    QStringList{c.FGrupo(u"Laticinios"_s), c.FGrupo(u"frios e embutidos"_s)};
         },
         0,
         0},
        // After a code that fills the width: the lowest free one. A code with
        // a blank at its end holds its number, as the server compares it.
        {"TheLowestFreeCode",
         {kSeed, u"INSERT INTO CIDADES VALUES ('99999', 'ULTIMA', 'SP')"_s,
          u"INSERT INTO CIDADES VALUES ('00003 ', 'ESPACO', 'SP')"_s,
          u"INSERT INTO CIDADES VALUES ('4', 'CURTO', 'SP')"_s,
          u"INSERT INTO CIDADES VALUES (' 0002', 'FRENTE', 'SP')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('999', 'DIVERSOS')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('1', 'UM')"_s,
          u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('AB', 'LETRAS')"_s},
         {},
         [](TConversao& c) {
             return Cidades(c, {{u"NOVA"_s, u"MG"_s}, {u"OUTRA"_s, u"MG"_s}}) +
                    QStringList{c.FGrupo(u"NOVO"_s), c.FGrupo(u"OUTRO"_s)};
         },
         0,
         0},
        {"NoFreeCode",
         {u"INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION "
          "ALL SELECT I + 1 FROM N WHERE I < 999) SELECT LPAD(CAST(I AS INTEGER), 3, '0'), 'G' || CAST(I AS "
          "INTEGER) FROM N"_s},
         {},
         [](TConversao& c) {
             return QStringList{CaughtCall([&] { return c.FGrupo(u"NOVO"_s); }), c.FGrupo(u"g7"_s)};
         },
         0,
         0},
        // Which of the two the database gives first is its own choice.
        {"AKeyTwoRowsHold",
         {kSeed, u"INSERT INTO CIDADES VALUES ('00002', 'DUPLA', 'MG')"_s,
          u"INSERT INTO CIDADES VALUES ('00003', 'DUPLA ', 'MG')"_s,
          u"INSERT INTO CIDADES VALUES ('00004', 'BELO HORIZONTE', 'MG')"_s,
          u"INSERT INTO CIDADES VALUES ('00005', 'BELO HORIZONTE', 'SP')"_s},
         {},
         [](TConversao& c) {
             return Cidades(c, {{u"DUPLA"_s, u"MG"_s}, {u"BHTE"_s, u"RJ"_s}, {u"BELO HORIZONTE"_s, u"SP"_s}});
         },
         2,
         0},
        // Another program's row shows after the commit: the table is read again.
        {"ACommitInBetween",
         {kSeed},
         [](TestDatabases& dbs, TConversao&) {
             TIBDatabase outro;
             outro.SetDatabaseName(dbs.DestPath);
             outro.Params() << u"password="_s + kTestPassword;
             TestDatabases::Exec(outro, u"INSERT INTO CIDADES VALUES ('00050', 'OUTRA', 'MG')"_s);
             dbs.TransacaoVantoro.Commit();
         },
         [](TConversao& c) {
             return Cidades(c, {{u"OUTRA"_s, u"MG"_s}, {u"NOVA"_s, u"MG"_s}});
         },
         0,
         0},
        // The row added before the rollback is gone.
        {"ARollbackInBetween",
         {kSeed},
         [](TestDatabases& dbs, TConversao& c) {
             c.FCidade(u"NOVA"_s, u"MG"_s);
             dbs.TransacaoVantoro.Rollback();
         },
         NewCityTwice,
         0,
         0},
        // A row another statement of the same transaction added.
        {"AWriteOfAnotherQuery",
         {kSeed},
         [](TestDatabases& dbs, TConversao&) {
             TIBQuery q(&dbs.Vantoro);
             q.SQL().SetText(u"INSERT INTO CIDADES VALUES ('00050', 'OUTRA', 'MG')"_s);
             q.ExecSQL();
         },
         [](TConversao& c) {
             return Cidades(c, {{u"OUTRA"_s, u"MG"_s}, {u"NOVA"_s, u"MG"_s}});
         },
         3,
         1},
        {"AGroupAddedWithItsOwnCode",
         {},
         [](TestDatabases&, TConversao& c) { c.FGrupoComCodigoPredefinido(u"50"_s, u"Cinquenta"_s); },
         [](TConversao& c) {
             return QStringList{c.FGrupo(u"CINQUENTA"_s), c.FGrupo(u"NOVO"_s)};
         },
         3,
         1},
    };
    return cases;
}

struct Outcome {
    QStringList Answers;  // the probe's, then every city and group as committed
    int Searches = 0;
    int Maxima = 0;
};

Outcome RunCase(const Case& k, bool speedups)
{
    TestDatabases dbs;
    TSpeedupSettings settings;
    settings.ReferenceCopies = speedups;
    TRunSpeedups aceleracoes(settings);
    RecordingUi ui;
    for (const QString& sql : k.Setup)
        TestDatabases::Exec(dbs.Vantoro, sql);
    TConversao c(dbs.Vantoro, ui, &aceleracoes);
    Outcome out;
    // the notes too: rows found with another spelling, lowest free codes
    ui.Journal().SetSink([&](const TRunJournal::TEvent& e) {
        if (e.Kind == TRunJournal::TEventKind::Warning)
            out.Answers << u"aviso: "_s + e.Reason;
    });
    // Reads both tables.
    out.Answers << CaughtCall([&] { return c.FCidade(u"POUSO ALEGRE"_s, u"MG"_s); })
                << CaughtCall([&] { return c.FGrupo(u"DIVERSOS"_s); });
    if (k.Between)
        k.Between(dbs, c);
    FaultPoint::SetWatcher([&](long, const QString& what) {
        out.Searches += kSearch.match(what).hasMatch();
        out.Maxima += kMaximum.match(what).hasMatch();
    });
    FaultPoint::Start();
    out.Answers << k.Probe(c);
    FaultPoint::Stop();
    FaultPoint::SetWatcher({});
    if (dbs.TransacaoVantoro.InTransaction())
        dbs.TransacaoVantoro.Commit();
    out.Answers << TestDatabases::Column(
                       dbs.Vantoro, u"SELECT CODCIDADE || '|' || CIDADE || '|' || ESTADO FROM CIDADES ORDER BY 1"_s)
                << TestDatabases::Column(dbs.Vantoro, u"SELECT CODGRUPO || '|' || DESCRICAO FROM GRUPROD ORDER BY 1"_s);
    return out;
}

}  // namespace

TEST(EspelhoReferencia, WhereItsAnswerCouldDifferTheDatabaseAnswers)
{
    for (const Case& k : Cases()) {
        SCOPED_TRACE(k.Name);
        const Outcome without = RunCase(k, false);
        const Outcome with = RunCase(k, true);
        EXPECT_EQ(with.Answers, without.Answers);
        EXPECT_EQ(with.Searches, k.Searches);
        EXPECT_EQ(with.Maxima, k.Maxima);
    }
}
