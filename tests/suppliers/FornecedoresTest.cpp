// The supplier driver on real databases: messy source rows in through the
// program's run, one line per FORNECE row out.
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/RunSpeedups.h"
#include "db/SqlLiteral.h"
#include "suppliers/FornecedoresController.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"
#include "support/SourceCharacterSets.h"
#include "support/TestFiles.h"
#include "tools/SampleData.h"

using namespace Qt::StringLiterals;

namespace {

const QString kLabel = u"Convertendo Fornecedores - Registro "_s;

// One FORNECEDORES row; the columns left out are NULL.
void AddSource(TIBDatabase& db, int codigo, std::initializer_list<std::pair<const char*, QString>> values)
{
    QString names = u"CODIGO"_s;
    QString literals = QString::number(codigo);
    for (const auto& [column, value] : values) {
        names += u", "_s + QLatin1String(column);
        literals += u", "_s + SqlLiteral::Text(value);
    }
    TestDatabases::Exec(db, u"INSERT INTO FORNECEDORES ("_s + names + u") VALUES ("_s + literals + u')');
}

// The columns the driver fills, one line per supplier ordered by code.
QStringList Destination(TIBDatabase& db)
{
    QStringList columns = {u"CODFORNEC"_s, u"NOME"_s,    u"NOMEFANTASIA"_s, u"CONTATO"_s, u"ENDERECO"_s,
                           u"BAIRRO"_s,    u"CEP"_s,     u"CODCIDADE"_s,    u"ESTADO"_s,  u"PESSOA_FJ"_s,
                           u"CGCCPF"_s,    u"INSCEST"_s, u"OBSERVACAO"_s,   u"FONE"_s,    u"FAX"_s,
                           u"EMAIL"_s,     u"ATIVO"_s};
    for (QString& c : columns)
        c = u"COALESCE("_s + c + u", '<null>')"_s;
    return TestDatabases::Column(db,
                                 u"SELECT "_s + columns.join(u" || '|' || "_s) + u" FROM FORNECE ORDER BY CODFORNEC"_s);
}

// Suppliers whose never-set columns hold anything but the empty text.
int UnsetColumnsNotEmpty(TIBDatabase& db)
{
    QStringList conditions;
    for (const char* c : {"NUMERO", "COMPLEMENTO", "INSCMUNICIPAL", "CELULAR", "HOMEPAGE", "CAMPOLIVRE1", "CAMPOLIVRE2",
                          "CODCLIENTE", "TIPOFORNECE", "CONTACX", "CTCTBRED"})
        conditions << u"COALESCE(%1, '<null>') <> ''"_s.arg(QLatin1String(c));
    return TestDatabases::Scalar(db, u"SELECT COUNT(*) FROM FORNECE WHERE "_s + conditions.join(u" OR "_s)).toInt();
}

// The C library's locale for one scope: our users run pt_BR.UTF-8.
class CLocale {
public:
    explicit CLocale(const char* name) : FOld(std::setlocale(LC_ALL, nullptr)), FOk(std::setlocale(LC_ALL, name)) {}
    ~CLocale() { std::setlocale(LC_ALL, FOld.c_str()); }
    bool Ok() const { return FOk; }

private:
    std::string FOld;
    bool FOk;
};

class FornecedoresTest : public ::testing::Test {
protected:
    bool RunProgram(TestDatabases& d) { return RunTables(d, {u"FORNECEDORES"_s}, ui); }
    std::string LastMessage() const
    {
        return ui.Messages.empty() ? std::string() : ui.Messages.back().Text.toStdString();
    }

    // A small messy source through the program's run, and everything it leaves.
    void ConvertsTheMessySource()
    {
        TestDatabases::Exec(dbs.Vantoro, u"INSERT INTO CIDADES VALUES ('00007', 'POUSO ALEGRE', 'MG')"_s);
        TestDatabases::Exec(dbs.Vantoro, u"INSERT INTO FORNECE (CODFORNEC, NOME) VALUES ('000099', 'ANTIGO')"_s);
        const QString observacao = u"Entrega às terças; falar c/ o Sr. D'Ávila.\r\nPedido mínimo R$ 300,00."_s;
        const QString longa =
            u"Não aceita devolução após 30 dias; boletos só com o Sr. Conceição.\r\nCobrança: Av. Getúlio Vargas, "
            "1500, sala 3, Centro."_s;
        AddSource(dbs.Origem, 12,
                  {{"NOME", u"  Distribuidora São João d'Oeste Ltda  "_s},
                   {"NOME_FANTASIA", u"  Bom Preço "_s},
                   {"ENDERECO", u"Rua Joana D'Arc, 1200 - apto 3"_s},
                   {"BAIRRO", u" Centro "_s},
                   {"CIDADE", u"Belo Horizonte"_s},
                   {"UF", u"mg"_s},
                   {"REPRESENTANTE", u"Sr. Antônio D'Ávila"_s},
                   {"CEP", u"30.130-010"_s},
                   {"TELEFONE", u"+55 (31) 3333-4444"_s},
                   {"CNPJ", u"12.345.678/0001-90"_s},
                   {"INSCRICAO", u"062.307.904/0081"_s},
                   {"FAX", u"(31) 3333-4445"_s},
                   {"E_MAIL1", u"  vendas@saojoao.com.br "_s},
                   {"OBSERVACOES", observacao}});
        // no name: skipped, yet its city is looked up (and found)
        AddSource(dbs.Origem, 1234567, {{"CIDADE", u"Pouso Alegre"_s}, {"UF", u"MG"_s}, {"CNPJ", u"1"_s}});
        AddSource(dbs.Origem, 3,
                  {{"NOME", u"Maria Conceição Gonçalves"_s},
                   {"NOME_FANTASIA", u"   "_s},
                   {"CIDADE", u"  "_s},
                   {"UF", u"SP"_s},
                   {"CNPJ", u"123.456.789-01"_s}});
        AddSource(dbs.Origem, 4,
                  {{"NOME", u"Atacadão Belo Horizonte"_s},
                   {"CIDADE", u"belo horizonte"_s},
                   {"UF", u"MG"_s},
                   {"TELEFONE", u"(31) 3333-4444"_s},
                   {"CNPJ", u"12.ABC.345/01DE-35"_s}});
        AddSource(dbs.Origem, 5, {{"NOME", u"'''"_s}, {"CIDADE", u"Cambuí"_s}, {"UF", u"MG"_s}});
        AddSource(dbs.Origem, 6,
                  {{"NOME", u"Comercial Falcão & Filhos Materiais de Construção e Ferragens Ltda"_s},
                   {"NOME_FANTASIA", u"Casa Falcão"_s},
                   {"CIDADE", u"São Paulo"_s},
                   {"UF", u"sp"_s},
                   {"E_MAIL1", u""_s},
                   {"OBSERVACOES", longa}});
        // a word before a CPF makes no CNPJ of it
        AddSource(dbs.Origem, 7, {{"NOME", u"Sitio Boa Vista"_s}, {"CNPJ", u"CPF 111.444.777-35"_s}});

        ASSERT_TRUE(RunProgram(dbs)) << LastMessage();
        EXPECT_EQ(Destination(dbs.Vantoro),
                  (QStringList{
                      u"000003|MARIA CONCEICAO GONCALVES|MARIA CONCEICAO GONCALVES||||||SP|F|12345678901||||||S"_s,
                      u"000004|ATACADAO BELO HORIZONTE|ATACADAO BELO HORIZONTE|||||00008|MG|J|12ABC34501DE35|||"
                      "3133334444|||S"_s,
                      u"000006|COMERCIAL FALCAO & FILHOS MATERIAIS DE CONSTRUCAO |CASA FALCAO|||||00010|sp|F|||"_s +
                          longa.left(100) + u"||||S"_s,
                      u"000007|SITIO BOA VISTA|SITIO BOA VISTA|||||||F|11144477735||||||S"_s,
                      u"000012|DISTRIBUIDORA SAO JOAO DOESTE LTDA|BOM PRECO|Sr. Antônio DÁvila|Rua Joana DArc, "
                      "1200 - apto 3|Centro|30130010|00008|mg|J|12345678000190|0623079040081|"_s +
                          QString(observacao).remove(u'\'') + u"|5531333344|3133334445|vendas@saojoao.com.br|S"_s,
                  }));
        EXPECT_EQ(UnsetColumnsNotEmpty(dbs.Vantoro), 0);
        // Belo Horizonte added once; the skipped rows' cities were looked up all the same
        EXPECT_EQ(TestDatabases::Column(dbs.Vantoro,
                                        u"SELECT CODCIDADE || '|' || CIDADE || '|' || ESTADO FROM CIDADES "
                                        "ORDER BY CODCIDADE"_s),
                  (QStringList{u"00007|POUSO ALEGRE|MG"_s, u"00008|BELO HORIZONTE|MG"_s, u"00009|CAMBUí|MG"_s,
                               u"00010|SãO PAULO|SP"_s}));

        std::vector<QString> labels;
        for (int n = 1; n <= 7; ++n)
            labels.push_back(kLabel + u"%1 de 7"_s.arg(n));
        labels.push_back(QString());
        EXPECT_EQ(ui.Labels, labels);
        EXPECT_EQ(ui.Progress, 0);
        EXPECT_EQ(ui.Max, 0);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtInformation);
        const TRunJournal::TTableCounts counts = ui.Journal().Counts(u"FORNECEDORES"_s);
        EXPECT_EQ(counts.Read, 7);
        EXPECT_EQ(counts.Written, 5);
        EXPECT_EQ(counts.Skipped, 2);
    }

    TestDatabases dbs;
    RecordingUi ui;
};

}  // namespace

TEST_F(FornecedoresTest, EveryRowIsCleanedAndWrittenByTheProgramsRun)
{
    ConvertsTheMessySource();
}

TEST_F(FornecedoresTest, TheSameRunUnderTheBrazilianLocale)
{
    CLocale brasil("pt_BR.UTF-8");
    ASSERT_TRUE(brasil.Ok()) << "the locale pt_BR.UTF-8 is missing: generate it with locale-gen";
    ConvertsTheMessySource();
}

TEST_F(FornecedoresTest, EmptySourceStillEmptiesAndCommits)
{
    TestDatabases::Exec(dbs.Vantoro, u"INSERT INTO FORNECE (CODFORNEC) VALUES ('000001')"_s);
    dbs.TransacaoVantoro.StartTransaction();
    TRunSpeedups aceleracoes;
    TFornecedoresController().PreencheConverteFornecedores(dbs.Origem, dbs.Vantoro, ui, aceleracoes);
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());  // the clearing committed and ended it

    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, u"FORNECE"_s), 0);
    EXPECT_EQ(ui.Labels, (std::vector<QString>{QString()}));
    EXPECT_EQ(ui.MaxValues, (std::vector<int>{0, 0}));
    EXPECT_EQ(ui.Progress, 0);
}

// A row the destination refuses (here by a rule of the shop's own: one
// supplier per name) ends the run in the error branch with the label on that row.
TEST_F(FornecedoresTest, ARejectedRowEndsTheRunInTheErrorBranch)
{
    TestDatabases::Exec(dbs.Vantoro, u"INSERT INTO FORNECE (CODFORNEC) VALUES ('000001')"_s);
    TestDatabases::Exec(dbs.Vantoro, u"ALTER TABLE FORNECE ADD CONSTRAINT UQ_NOME UNIQUE (NOME)"_s);
    AddSource(dbs.Origem, 1234567, {{"NOME", u"Primeiro"_s}});
    AddSource(dbs.Origem, 2, {{"NOME", u"primeiro"_s}});

    EXPECT_FALSE(RunProgram(dbs));
    EXPECT_EQ(ui.Label, kLabel + u"2 de 2"_s);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(u"Ocorreu um erro durante a conversão! Motivo: violation of PRIMARY"_s))
        << LastMessage();
    // the clearing was committed; the first row went with the rollback
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, u"FORNECE"_s), 0);
}

// Notes kept in a BLOB are read as text, whatever kind of BLOB the old
// system declared, and so is a plain text column of the same name.
TEST_F(FornecedoresTest, NotesAreReadAsTextFromBlobs)
{
    const QString notas =
        u"Entrega às terças; Conceição\r\nPedido mínimo R$ 300,00 — pagamento só à vista, "
        "sem exceções. Não trocar."_s;
    const QString esperado = QString(notas).replace(u"—"_s, u"-"_s).left(100);
    const struct {
        const char* Column;
        QString Insert;
    } cases[] = {
        {"BLOB SUB_TYPE TEXT",
         u"INSERT INTO FORNECEDORES (CODIGO, NOME, OBSERVACOES) VALUES (1, 'X', %1)"_s.arg(SqlLiteral::Text(notas))},
        // an untyped BLOB holding the Windows-1252 bytes of the same text
        {"BLOB SUB_TYPE 0", u"INSERT INTO FORNECEDORES (CODIGO, NOME, OBSERVACOES) VALUES (1, 'X', x'%1')"_s.arg(
                                QString::fromLatin1(QString(notas).replace(u'—', QChar(0x97)).toLatin1().toHex()))},
        {"VARCHAR(200)",
         u"INSERT INTO FORNECEDORES (CODIGO, NOME, OBSERVACOES) VALUES (1, 'X', %1)"_s.arg(SqlLiteral::Text(notas))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        TestDatabases d;
        TestDatabases::Exec(d.Origem, u"ALTER TABLE FORNECEDORES DROP OBSERVACOES"_s);
        TestDatabases::Exec(d.Origem, u"ALTER TABLE FORNECEDORES ADD OBSERVACOES "_s + QLatin1String(c.Column));
        TestDatabases::Exec(d.Origem, c.Insert);
        RecordingUi u;
        EXPECT_TRUE(RunTables(d, {u"FORNECEDORES"_s}, u))
            << (u.Messages.empty() ? std::string() : u.Messages.back().Text.toStdString());
        EXPECT_EQ(TestDatabases::Column(d.Vantoro, u"SELECT OBSERVACAO FROM FORNECE"_s), QStringList{esperado});
    }
}

// Text the destination (ISO8859_1) cannot hold is fitted before the setters
// see it, whatever the source's character set: a curly apostrophe becomes an
// apostrophe, which the setters then delete.
TEST(FornecedoresCharacters, TextIsFittedToTheDestinationFromEverySource)
{
    ExpectFittedFromEverySource(
        u"FORNECEDORES"_s,
        {
            {"WIN1252",
             u"INSERT INTO FORNECEDORES (CODIGO, NOME, REPRESENTANTE, OBSERVACOES) VALUES (1, 'Café “Œ” Šš™ Ltda', "
             "'“Zé” ‘Tó’ – Café… €5', '%1')"_s.arg(kWindowsText),
             u"CAFé \"OE\" SSTM LTDA|\"Zé\" Tó - Café... EUR5|"_s + QString(kWindowsTextFitted).remove(u'\'')},
            // Windows-1252 bytes in columns of no character set: 0x93 and 0x94 are
            // curly quotes, 0x91 and 0x92 curly apostrophes, 0x80 the euro sign,
            // 0x85 an ellipsis, 0x95 a bullet
            {"NONE",
             u"INSERT INTO FORNECEDORES (CODIGO, NOME, REPRESENTANTE, OBSERVACOES) VALUES (1, x'436166E920935AE994', "
             "x'9154F3922080', x'50E36F852095')"_s,
             u"CAFé \"Zé\"|Tó EUR|Pão... *"_s},
            {"UTF8",
             u"INSERT INTO FORNECEDORES (CODIGO, NOME, REPRESENTANTE, OBSERVACOES) VALUES (1, 'Café 😀 Łódź ő', "
             "'Zoë ‘Ł’', 'Emoji 😀 fim')"_s,
             u"CAFé ? LóDZ O|Zoë L|Emoji ? fim"_s},
        },
        u"SELECT NOME, CONTATO, OBSERVACAO FROM FORNECE"_s, {u"NOME"_s, u"REPRESENTANTE"_s, u"OBSERVACOES"_s});
}

namespace {

struct Result {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// The program itself, as a shop technician runs it, on a machine without a keyring.
Result RunConversor(const QStringList& args, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    env.remove(u"ISC_PASSWORD"_s);
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_RUNTIME_DIR"_s, home);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CONVERSOR_EXE), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

// The registration is all the command line needs: the table's name and "all"
// both convert the sample's suppliers.
TEST(FornecedoresCommandLine, ConvertsTheSampleByNameAndWithAll)
{
    QTemporaryDir dir;
    CreateTestSample(dir.path());
    const int fornecedores = SampleData::CountsForScale(1).Fornecedores;
    const QStringList args = {u"--source"_s, dir.filePath(u"ORIGEM.FDB"_s), u"--dest"_s, dir.filePath(u"VANTORO.FB"_s),
                              u"--tables"_s};

    for (const QString& tables : {u"fornecedores"_s, u"all"_s}) {
        SCOPED_TRACE(tables.toStdString());
        const Result r = RunConversor(args + QStringList{tables}, dir.path());
        EXPECT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
        EXPECT_TRUE(r.Out.startsWith(u"Conversão concluída com sucesso!\n"_s)) << qPrintable(r.Out);
        EXPECT_TRUE(
            r.Out.contains(u"fornecedores: %1 linhas lidas de FORNECEDORES (2 não gravadas); FORNECE tem "
                           "agora %2 linhas; CIDADES tem agora "_s.arg(fornecedores)
                               .arg(fornecedores - 2)))
            << qPrintable(r.Out);
        EXPECT_TRUE(r.Err.contains(u"Convertendo Fornecedores - Registro 1 de %1"_s.arg(fornecedores)))
            << qPrintable(r.Err);
        EXPECT_EQ(r.Out.contains(u"grupos: "_s), tables == u"all"_s) << qPrintable(r.Out);
    }
}
