// The client conversion through the program's real run: messy source rows in,
// one line per destination row out.
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

#include "base/RunSpeedups.h"
#include "clients/ClientesController.h"
#include "db/SqlLiteral.h"
#include "run/ClassesConversaoController.h"
#include "run/RunReport.h"
#include "support/Conversor.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"
#include "support/SourceCharacterSets.h"
#include "support/TestFiles.h"
#include "tools/SampleData.h"

namespace {

// Prefix of the progress label shown for each source row; the row's position and the total follow
// it, as in "Convertendo Clientes - Registro 10 de 250".
const QString kLabel = QStringLiteral("Convertendo Clientes - Registro ");

// The columns a converted client is compared by.
const QString kCliente = QStringLiteral(
    "SELECT CODCLIENTE, NOME, NOMEFANTASIA, ENDERECO, BAIRRO, CODCIDADE, ESTADO, CEP, CGCCPF, PESSOA_FJ, FONE, "
    "INSCEST, "
    "CONTATO, ENDERECOCOB, BAIRROCOB, CODCIDADECOB, ESTADOCOB, CEPCOB, LIMITECREDITO, DT_CADASTRO, DT_NASCIMENTO, "
    "DATA_ULT_ALTERACAO, DT_ULTVENDA, ATIVO, CLIBLOQUEADO, MALADIRETAELETR, PROTESTARCLIENTE, EMAIL, CAMPOLIVRE1, "
    "CAMPOLIVRE2, CODPAIS FROM CLIENTE ORDER BY CODCLIENTE");

// Turns a text into a quoted SQL literal, so the apostrophes, double quotes and accents of the
// test data reach the source table as written instead of breaking the INSERT.
QString T(const QString& texto)
{
    return SqlLiteral::Text(texto);
}

// The C library's locale for one scope.
class Locale {
public:
    // FAntes is declared before FOk, so the current locale name is copied into a std::string
    // before the new one is set; setlocale may overwrite the buffer it returned on a later call.
    // FOk is false when the named locale is not installed, and the locale then stays unchanged.
    explicit Locale(const char* name) : FAntes(std::setlocale(LC_ALL, nullptr)), FOk(std::setlocale(LC_ALL, name)) {}
    // Restores the saved locale whether or not the change took effect, so later tests run under
    // the locale they started with.
    ~Locale() { std::setlocale(LC_ALL, FAntes.c_str()); }
    bool Ok() const { return FOk; }

private:
    std::string FAntes;
    bool FOk;
};

// Fixture that fills the source CLIENTES table row by row and runs the conversion of that one
// table, recording what the run shows.
class ClientesTest : public ::testing::Test {
protected:
    // One source row: the columns given as statement literals, the others NULL.
    void Origem(int codigo, std::initializer_list<std::pair<const char*, QString>> valores)
    {
        // CODIGO always comes first, and each further pair adds a column name and its literal at
        // the same position. For codigo 4 and {NOME, T("x")} the statement is INSERT INTO CLIENTES
        // (CODIGO, NOME) VALUES (4, 'x'). Literals go in verbatim, so text needs T while numbers
        // and TIMESTAMP literals are passed as they are.
        QString colunas = QStringLiteral("CODIGO");
        QString literais = QString::number(codigo);
        for (const auto& [coluna, literal] : valores) {
            colunas += QStringLiteral(", ") + QLatin1String(coluna);
            literais += QStringLiteral(", ") + literal;
        }
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (%1) VALUES (%2)").arg(colunas, literais));
    }
    // Converts only CLIENTES and returns whether the run succeeded; labels, gauge values, messages
    // and the journal end up in ui.
    bool Converte() { return RunTables(dbs, {QStringLiteral("CLIENTES")}, ui); }
    // The last message the run showed, or an empty string when there is none; used to explain a
    // failed assertion.
    QString Motivo() const { return ui.Messages.empty() ? QString() : ui.Messages.back().Text; }

    // Named clients with masks, quotes, accents and apostrophes, around two
    // nameless rows whose cities and dates must not reach the next client.
    void ConverteOsClientes()
    {
        // A client and a complement row already in the destination; both must be gone afterwards,
        // because the run empties CLIENTE and COMPCLIE before writing.
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('OLD', 'x')"));
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO COMPCLIE (CODCLIENTE) VALUES ('OLD')"));
        // Covers trimming, quote removal, uppercasing without accents, a CEP, phone, tax number
        // and state registration reduced to digits, a timestamp with its time of day, a dd/MM/yyyy
        // birth date, and a blank trade name. It also shows SEXO and ESTADO_CIVIL landing in the
        // two free fields.
        Origem(1, {{"NOME", T(QStringLiteral("  Maria \"Cida\" da Conceição D'Ávila "))},
                   {"NOME_FANTASIA", T(QStringLiteral("   "))},
                   {"ENDERECO", T(QStringLiteral("Rua XV de Novembro, 100 "))},
                   {"BAIRRO", T(QStringLiteral("Centro"))},
                   {"CIDADE", T(QStringLiteral("Pouso Alegre"))},
                   {"UF", T(QStringLiteral("mg"))},
                   {"CEP", T(QStringLiteral("37550-000"))},
                   {"TELEFONE", T(QStringLiteral("(35) 3421-1234"))},
                   {"CNPJ_CPF", T(QStringLiteral("123.456.789-01"))},
                   {"DATA_CADASTRO", QStringLiteral("TIMESTAMP '2015-03-10 14:25:36'")},
                   {"DATA_NASCIMENTO", T(QStringLiteral("10/03/1985"))},
                   {"E_MAIL1", T(QStringLiteral(" maria@uol.com.br "))},
                   {"SEXO", T(QStringLiteral("F"))},
                   {"ESTADO_CIVIL", T(QStringLiteral("Casada"))},
                   {"INSCR_IDENT", T(QStringLiteral("MG-12.345.678"))}});
        // The name is two double quotes only, so it is empty once the quotes go and the row is
        // skipped. Its city and billing city still get the codes 00002 and 00003.
        Origem(2, {{"NOME", T(QStringLiteral("\"\""))},
                   {"CIDADE", T(QStringLiteral("Cambuí"))},
                   {"UF", T(QStringLiteral("MG"))},
                   {"COBRANC_CIDADE", T(QStringLiteral("Borda da Mata"))},
                   {"COBRANC_UF", T(QStringLiteral("MG"))},
                   {"DATA_CADASTRO", QStringLiteral("TIMESTAMP '2001-01-01 08:00:00'")},
                   {"DATA_NASCIMENTO", T(QStringLiteral("01/01/1950"))},
                   {"LIMITE_CREDITO", QStringLiteral("99")}});
        // The name is longer than the destination holds: the expected row shows NOME cut to 60
        // characters and the trade name, copied from it, cut to 50. The blank city leaves
        // CODCIDADE empty while the state stays MG.
        Origem(3, {{"NOME", T(QStringLiteral("Distribuidora Irmãos Araújo de Materiais para Construção Ltda"))},
                   {"CIDADE", T(QStringLiteral(" \t"))},
                   {"UF", T(QStringLiteral("MG"))},
                   {"CONTATO", T(QStringLiteral("  Sr. Paulo "))},
                   {"CNPJ_CPF", T(QStringLiteral("12.345.678/0001-90"))},
                   {"DATA_NASCIMENTO", T(QStringLiteral("   "))},
                   {"COBRANC_ENDERECO", T(QStringLiteral("Av. Paulista, 1000 - 5º andar"))},
                   {"COBRANC_BAIRRO", T(QStringLiteral("Bela Vista"))},
                   {"COBRANC_CIDADE", T(QStringLiteral("São Paulo"))},
                   {"COBRANC_UF", T(QStringLiteral("sp"))},
                   {"COBRANC_CEP", T(QStringLiteral("01310-100"))},
                   {"LIMITE_CREDITO", QStringLiteral("1500.50")}});
        // "isento" is kept as ISENTO with PESSOA_FJ F, and the city in capitals reuses the code
        // 00001 made for client 1.
        Origem(4, {{"NOME", T(QStringLiteral("joão d'ávila"))},
                   {"NOME_FANTASIA", T(QStringLiteral("Padaria \"Pão Quente\""))},
                   {"CIDADE", T(QStringLiteral("POUSO ALEGRE"))},
                   {"UF", T(QStringLiteral("MG"))},
                   {"CNPJ_CPF", T(QStringLiteral("isento"))},
                   {"LIMITE_CREDITO", QStringLiteral("0")}});
        // The name is only blanks and a line break, so the row is skipped, yet Santos still
        // becomes city 00005 with an empty state.
        Origem(5, {{"NOME", T(QStringLiteral("  \r\n"))}, {"CIDADE", T(QStringLiteral("Santos"))}});
        // A 14-character tax number of letters and digits is kept as a CNPJ, with punctuation
        // removed and letters uppercased: 12ABC34501DE35, PESSOA_FJ J. Its midnight timestamp is
        // shown as a date alone.
        Origem(6, {{"NOME", T(QStringLiteral("Comércio Digital"))},
                   {"CNPJ_CPF", T(QStringLiteral("12.abc.345/01de-35"))},
                   {"DATA_CADASTRO", QStringLiteral("TIMESTAMP '2020-07-01 00:00:00'")}});
        // a word before a CPF makes no CNPJ of it
        Origem(7, {{"NOME", T(QStringLiteral("Posto Bom Jesus"))},
                   {"CNPJ_CPF", T(QStringLiteral("CPF 111.444.777-35"))},
                   {"DATA_CADASTRO", QStringLiteral("TIMESTAMP '2021-05-02 00:00:00'")}});

        ASSERT_TRUE(Converte()) << qPrintable(Motivo());
        // Rows written without a source registration date take the date of the run, and
        // DATA_ULT_ALTERACAO always does, so the expectation is built from today's date in
        // dd/MM/yyyy.
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Each string is one destination row, with the columns of kCliente joined by '|' and NULL
        // shown as <null>. Only the five named rows appear, with codes padded to eight characters.
        // A missing credit limit is 0, DT_ULTVENDA stays NULL and the four flags are S, N, N, N.
        EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro, kCliente),
                  (QStringList{
                      QStringLiteral("00000001|MARIA CIDA DA CONCEICAO D'AVILA|MARIA CIDA DA CONCEICAO D'AVILA|"
                                     "Rua XV de Novembro, 100|Centro|00001|MG|37550000|12345678901|F|3534211234|"
                                     "12345678|||||||0|10/03/2015 14:25:36|10/03/1985|") +
                          hoje + QStringLiteral("|<null>|S|N|N|N|maria@uol.com.br|F|Casada|"),
                      // ú is lower-case, which the accent table does not hold
                      QStringLiteral("00000003|DISTRIBUIDORA IRMAOS ARAúJO DE MATERIAIS PARA CONSTRUCAO LTD|"
                                     "DISTRIBUIDORA IRMAOS ARAúJO DE MATERIAIS PARA CONS||||MG||12345678000190|J|||"
                                     "Sr. Paulo|Av. Paulista, 1000 - 5º andar|Bela Vista|00004|SP|01310100|1500,5|") +
                          hoje + QStringLiteral("|<null>|") + hoje + QStringLiteral("|<null>|S|N|N|N||||"),
                      QStringLiteral("00000004|JOAO D'AVILA|PADARIA PAO QUENTE|||00001|MG||ISENTO|F|||||||||0|") +
                          hoje + QStringLiteral("|<null>|") + hoje + QStringLiteral("|<null>|S|N|N|N||||"),
                      QStringLiteral("00000006|COMéRCIO DIGITAL|COMéRCIO DIGITAL||||||12ABC34501DE35|J|||||||||0|"
                                     "01/07/2020|<null>|") +
                          hoje + QStringLiteral("|<null>|S|N|N|N||||"),
                      QStringLiteral("00000007|POSTO BOM JESUS|POSTO BOM JESUS||||||11144477735|F|||||||||0|"
                                     "02/05/2021|<null>|") +
                          hoje + QStringLiteral("|<null>|S|N|N|N||||"),
                  }));
        // The cities of the skipped rows were looked up before their rows were
        // found nameless; the spelling of a city's name is kept as given.
        EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro,
                                      QStringLiteral("SELECT CODCIDADE, CIDADE, ESTADO FROM CIDADES ORDER BY 1")),
                  (QStringList{QStringLiteral("00001|POUSO ALEGRE|MG"), QStringLiteral("00002|CAMBUí|MG"),
                               QStringLiteral("00003|BORDA DA MATA|MG"), QStringLiteral("00004|SãO PAULO|SP"),
                               QStringLiteral("00005|SANTOS|")}));
        // COMPCLIE was cleared and gets no rows from this conversion.
        EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("COMPCLIE")), 0);
        // Seven rows read and five written; the two skipped are the nameless rows 2 and 5.
        const TRunJournal::TTableCounts contas = ui.Journal().Counts(QStringLiteral("CLIENTES"));
        EXPECT_EQ(contas.Read, 7);
        EXPECT_EQ(contas.Written, 5);
        EXPECT_EQ(contas.Skipped, 2);
        // After the run a single message remains, the label is cleared and the gauge maximum is
        // back to 0.
        EXPECT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Label, QString());
        EXPECT_EQ(ui.Max, 0);
    }

    // gtest builds a new fixture object for each test, so dbs and ui start anew every time.
    TestDatabases dbs;
    RecordingUi ui;
};

}  // namespace

TEST_F(ClientesTest, EveryNamedRowIsCleanedAndWrittenByTheProgramsRun)
{
    ConverteOsClientes();
}

TEST_F(ClientesTest, TheSameUnderTheBrazilianLocale)
{
    // Under pt_BR the C library writes decimals with a comma. The expectations are identical to
    // the first test, so the written values must not depend on the C locale.
    Locale ptBR("pt_BR.UTF-8");
    ASSERT_TRUE(ptBR.Ok()) << "the locale pt_BR.UTF-8 is missing: generate it with locale-gen";
    ConverteOsClientes();
}

TEST_F(ClientesTest, LabelCountsEveryRowSkippedOrNot)
{
    // All 250 rows go through one prepared INSERT inside one transaction, which is committed
    // before the run so the conversion sees them.
    TIBTransaction t(&dbs.Origem);
    TIBQuery q(&dbs.Origem);
    q.SetTransaction(&t);
    q.SQL().SetText(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (:C, :N)"));
    for (int i = 1; i <= 250; ++i) {
        q.ParamByName(QStringLiteral("C")).SetAsInteger(i);
        // Every tenth code (10, 20, ..., 250) gets a single blank as name, so 25 rows are skipped
        // and 225 written.
        q.ParamByName(QStringLiteral("N"))
            .SetAsString(i % 10 == 0 ? QStringLiteral(" ") : QStringLiteral("Cliente %1").arg(i));
        q.ExecSQL();
    }
    t.Commit();
    // Records the gauge each time the run lets the UI process events.
    std::vector<int> progresso;
    ui.OnProcessMessages = [&] { progresso.push_back(ui.Progress); };

    ASSERT_TRUE(Converte()) << qPrintable(Motivo());
    // 250 row labels plus the empty one that clears the label at the end.
    ASSERT_EQ(ui.Labels.size(), 251u);
    EXPECT_EQ(ui.Labels.front(), kLabel + QStringLiteral("1 de 250"));
    EXPECT_EQ(ui.Labels[9], kLabel + QStringLiteral("10 de 250"));  // a skipped row has its label too
    EXPECT_EQ(ui.Labels[249], kLabel + QStringLiteral("250 de 250"));
    EXPECT_EQ(ui.Labels.back(), QString());
    // once before the clearing, then once per row, the gauge one behind the row
    ASSERT_EQ(progresso.size(), 251u);
    // progresso[0] is the call before the clearing. progresso[1] belongs to row 1 with the gauge
    // still at 0, and progresso[250] to row 250 with 249, so the gauge moves only after a row is
    // handled.
    EXPECT_EQ(progresso[1], 0);
    EXPECT_EQ(progresso[250], 249);
    // 250 rows minus the 25 blank names.
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("CLIENTE")), 225);
    // The gauge and its maximum are reset when the run ends.
    EXPECT_EQ(ui.Progress, 0);
    EXPECT_EQ(ui.Max, 0);
}

// A city of the destination is found whatever the letter case and the blanks
// around it (the state too), then whatever its accents; a new city gets a
// code of five characters, which the client keeps whole, also after a city
// 99999.
TEST_F(ClientesTest, CitiesAreFoundWhateverTheirLetterCaseAndNewCodesKeepFiveCharacters)
{
    // Stored in mixed and lower case to show that matching ignores letter case; 99999 is the
    // highest code five characters can hold.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO CIDADES VALUES ('00001', 'Pouso Alegre', 'mg')"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO CIDADES VALUES ('99999', 'SAO PAULO', 'SP')"));
    // Row 1 differs from the stored city only in case, and row 2 also in the blanks around it and
    // the case of the state; both must map to 00001.
    Origem(1, {{"NOME", T(QStringLiteral("Ana"))}, {"CIDADE", T(QStringLiteral("POUSO ALEGRE"))}, {"UF", T("MG")}});
    Origem(2, {{"NOME", T(QStringLiteral("Bia"))}, {"CIDADE", T(QStringLiteral(" Pouso Alegre "))}, {"UF", T("Mg")}});
    // The same city name in another state is another city, so row 3 creates one.
    Origem(3, {{"NOME", T(QStringLiteral("Caio"))}, {"CIDADE", T(QStringLiteral("Pouso Alegre"))}, {"UF", T("SP")}});
    // Lavras is new. The billing city, with its accent and a lower-case state, matches SAO PAULO
    // only once accents are ignored too.
    Origem(4, {{"NOME", T(QStringLiteral("Davi"))},
               {"CIDADE", T(QStringLiteral("Lavras"))},
               {"UF", T("MG")},
               {"COBRANC_CIDADE", T(QStringLiteral("São Paulo"))},
               {"COBRANC_UF", T("sp")}});
    // Row 5 gets 99999 and, as the expected warnings show, no warning of its own.
    Origem(5, {{"NOME", T(QStringLiteral("Eva"))}, {"CIDADE", T(QStringLiteral("sao paulo"))}, {"UF", T("SP")}});
    QStringList avisos;
    // Keeps only warnings, each prefixed by the source row number.
    ui.Journal().SetSink([&](const TRunJournal::TEvent& e) {
        if (e.Kind == TRunJournal::TEventKind::Warning)
            avisos << QString::number(e.Row) + u' ' + e.Reason;
    });

    ASSERT_TRUE(Converte()) << qPrintable(Motivo());
    // New codes are the lowest free ones, 00002 and 00003, and the client stores each code whole.
    EXPECT_EQ(
        TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODCLIENTE || '|' || COALESCE(CODCIDADE, '') || "
                                                          "'|' || COALESCE(CODCIDADECOB, '') FROM CLIENTE "
                                                          "ORDER BY CODCLIENTE")),
        (QStringList{"00000001|00001|", "00000002|00001|", "00000003|00002|", "00000004|00003|99999",
                     "00000005|99999|"}));
    // A city that is found keeps its stored spelling, while a new one is written uppercased.
    EXPECT_EQ(
        TestDatabases::Column(dbs.Vantoro,
                              QStringLiteral("SELECT CODCIDADE || '|' || CIDADE || '|' || ESTADO FROM CIDADES ORDER BY "
                                             "CODCIDADE")),
        (QStringList{"00001|Pouso Alegre|mg", "00002|POUSO ALEGRE|SP", "00003|LAVRAS|MG", "99999|SAO PAULO|SP"}));
    // Tail of the warning for each new city: the code after the highest, 100000, would need six
    // characters.
    const QString livre = QStringLiteral(
        ", o menor livre: o código seguinte ao maior, 100000, não caberia nos 5 "
        "caracteres que clientes e fornecedores guardam.");
    // The warning for a match by case and blanks ends differently from the one for a match that
    // also ignores accents. The quoted source city is uppercased with its blanks kept.
    EXPECT_EQ(avisos, (QStringList{
                          "1 Cidade \"POUSO ALEGRE / MG\" encontrada como \"Pouso Alegre / mg\" (código 00001), sem "
                          "diferenciar maiúsculas de minúsculas nem brancos nas pontas.",
                          "2 Cidade \" POUSO ALEGRE  / MG\" encontrada como \"Pouso Alegre / mg\" (código 00001), sem "
                          "diferenciar maiúsculas de minúsculas nem brancos nas pontas.",
                          "3 Cidade \"POUSO ALEGRE / SP\" cadastrada com o código 00002" + livre,
                          "4 Cidade \"LAVRAS / MG\" cadastrada com o código 00003" + livre,
                          "4 Cidade \"SãO PAULO / SP\" encontrada como \"SAO PAULO / SP\" (código 99999), sem "
                          "diferenciar maiúsculas de minúsculas, acentos nem brancos.",
                      }));
}

TEST_F(ClientesTest, EmptySourceEmptiesBothTablesAndShowsNoRow)
{
    // One row in each destination table with an empty source: both tables must end empty.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE) VALUES ('1')"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO COMPCLIE (CODCLIENTE) VALUES ('1')"));
    // The controller is called directly inside an open destination transaction; it commits the
    // clearings itself, which the next check sees.
    dbs.TransacaoVantoro.StartTransaction();
    TRunSpeedups aceleracoes;
    TClientesController().PreencheDadosClientes(dbs.Origem, dbs.Vantoro, ui, aceleracoes);
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());  // the clearings committed
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("CLIENTE")), 0);
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("COMPCLIE")), 0);
    EXPECT_EQ(ui.Labels, (std::vector<QString>{QString()}));
    // The gauge maximum is set twice, both times to 0 for no rows, and the only label is the final
    // empty one.
    EXPECT_EQ(ui.MaxValues, (std::vector<int>{0, 0}));
}

// A birth or registration date the destination cannot read does not stop the
// run: the birth date is left out, the registration date becomes the date of
// the conversion, and the report lists what the source held. A date the
// destination does read, in whatever form, is kept.
TEST(ClientesDates, ADateTheDestinationCannotReadIsLeftEmptyAndReported)
{
    TestDatabases dbs;
    // sources that keep the registration date as text
    TestDatabases::Exec(dbs.Origem, QStringLiteral("ALTER TABLE CLIENTES DROP DATA_CADASTRO"));
    TestDatabases::Exec(dbs.Origem, QStringLiteral("ALTER TABLE CLIENTES ADD DATA_CADASTRO VARCHAR(30)"));
    // Each line holds code, name, birth date and registration date, and nullptr becomes SQL NULL.
    // Row 2's NULL registration date becomes today without a report. The destination reads both of
    // row 5's values, so neither is reported.
    const char* linhas[][4] = {
        {"1", "Ana", "10/03/1985", "15/03/2013 10:20:30"},
        {"2", "Bia", "31/02/1980", nullptr},
        {"3", "Caio", "00/00/0000", "31/02/2020"},
        {"4", "Duda", "  /  /    ", "  /  /    "},
        {"5", "Eva", "5/3/85", "today"},
        {"6", "  ", "31/02/1980", "31/02/2020"},  // no name: not written, nothing reported
    };
    for (const auto& l : linhas)
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, DATA_NASCIMENTO, "
                                                       "DATA_CADASTRO) VALUES (%1, %2, %3, %4)")
                                            .arg(QLatin1String(l[0]), T(QLatin1String(l[1])), T(QLatin1String(l[2])),
                                                 l[3] ? T(QLatin1String(l[3])) : QStringLiteral("NULL")));
    dbs.Origem.Close();
    dbs.Vantoro.Close();

    RecordingUi ui;
    QTemporaryDir pasta;
    // The report is built on the UI's journal before the run; Finish then writes its files,
    // documentos.csv among them.
    TRunReport relatorio(pasta.path(), {dbs.SourcePath, dbs.DestPath, false, {}}, ui.Journal());
    ASSERT_TRUE(RunTables(dbs, {QStringLiteral("CLIENTES")}, ui)) << qPrintable(ui.Messages.back().Text);
    ASSERT_TRUE(relatorio.Finish());

    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Row 1 keeps its time, and row 5's 5/3/85 is read as 05/03/1985. Each unreadable registration
    // date is replaced by today.
    EXPECT_EQ(
        TestDatabases::Rows(dbs.Vantoro, QStringLiteral("SELECT CODCLIENTE, DT_NASCIMENTO, DT_CADASTRO FROM CLIENTE "
                                                        "ORDER BY CODCLIENTE")),
        (QStringList{QStringLiteral("00000001|10/03/1985|15/03/2013 10:20:30"),
                     QStringLiteral("00000002|<null>|") + hoje, QStringLiteral("00000003|<null>|") + hoje,
                     QStringLiteral("00000004|<null>|") + hoje, QStringLiteral("00000005|05/03/1985|") + hoje}));

    // The report writes the substituted date in dd.MM.yyyy, with dots instead of slashes.
    const QString hojeComPontos = QString(hoje).replace(u'/', u'.');
    const QString vazia = QStringLiteral("\"data que o destino não lê; gravada vazia\"");
    const QString conversao = QStringLiteral("\"data que o destino não lê; gravada a data da conversão\"");
    // The file's first three bytes are dropped before decoding. Lines end in CRLF, so the split
    // leaves a header first and an empty string after the last CRLF, hence mid(1) and the trailing
    // QString().
    const QString documentos =
        QString::fromUtf8(FileBytes(QDir(pasta.path()).filePath(QStringLiteral("documentos.csv"))).mid(3));
    // Fields are the source table, two numbers matching the source row, destination table, client
    // code, source column, the value the source held, the value written (empty when left out) and
    // the reason. Within row 3 the expected order lists DATA_CADASTRO first.
    EXPECT_EQ(
        documentos.split(QStringLiteral("\r\n")).mid(1),
        (QStringList{
            QStringLiteral("CLIENTES;2;2;CLIENTE;00000002;DATA_NASCIMENTO;31/02/1980;;") + vazia,
            QStringLiteral("CLIENTES;3;3;CLIENTE;00000003;DATA_CADASTRO;31/02/2020;%1;").arg(hojeComPontos) + conversao,
            QStringLiteral("CLIENTES;3;3;CLIENTE;00000003;DATA_NASCIMENTO;00/00/0000;;") + vazia,
            QStringLiteral("CLIENTES;4;4;CLIENTE;00000004;DATA_CADASTRO;  /  /    ;%1;").arg(hojeComPontos) + conversao,
            QStringLiteral("CLIENTES;4;4;CLIENTE;00000004;DATA_NASCIMENTO;  /  /    ;;") + vazia, QString()}));
    // The summary counts five documents: three birth dates and two registration dates.
    EXPECT_TRUE(relatorio.TerminalLines().contains(QStringLiteral(
        "Documentos a conferir no sistema novo: 5 (CLIENTES.DATA_NASCIMENTO 3, CLIENTES.DATA_CADASTRO 2)")))
        << qPrintable(relatorio.TerminalLines().join(u'\n'));
}

// A date written year first has its month in the middle: 2020.05.13 is the
// 13th of May, and 2020.13.05, of a 13th month, is no date the destination
// reads, so it is left empty and reported.
TEST(ClientesDates, AYearFirstDateHasItsMonthInTheMiddle)
{
    TestDatabases dbs;
    // '2020.05.13' is read as year, month, day.
    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, DATA_NASCIMENTO) VALUES "
                                                   "(1, 'Ana', '2020.05.13')"));
    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, DATA_NASCIMENTO) VALUES "
                                                   "(2, 'Bia', '2020.13.05')"));
    dbs.Origem.Close();
    dbs.Vantoro.Close();

    RecordingUi ui;
    QTemporaryDir pasta;
    TRunReport relatorio(pasta.path(), {dbs.SourcePath, dbs.DestPath, false, {}}, ui.Journal());
    ASSERT_TRUE(RunTables(dbs, {QStringLiteral("CLIENTES")}, ui)) << qPrintable(ui.Messages.back().Text);
    ASSERT_TRUE(relatorio.Finish());

    EXPECT_EQ(TestDatabases::Rows(dbs.Vantoro,
                                  QStringLiteral("SELECT CODCLIENTE, DT_NASCIMENTO FROM CLIENTE ORDER BY CODCLIENTE")),
              (QStringList{QStringLiteral("00000001|13/05/2020"), QStringLiteral("00000002|<null>")}));
    const QString documentos =
        QString::fromUtf8(FileBytes(QDir(pasta.path()).filePath(QStringLiteral("documentos.csv"))).mid(3));
    EXPECT_EQ(documentos.split(QStringLiteral("\r\n")).mid(1),
              (QStringList{QStringLiteral("CLIENTES;2;2;CLIENTE;00000002;DATA_NASCIMENTO;2020.13.05;;\"data que "
                                          "o destino não lê; gravada vazia\""),
                           QString()}));
}

// The checks before the run find what the destination lacks before anything is emptied.
TEST(ClientesPreFlight, AMissingTableOrColumnStopsTheRunBeforeTheClearing)
{
    // Each case pairs a change that removes something from the destination with a fragment of the
    // message the run must show.
    struct Case {
        const char* Name;
        QString Alter;
        QString Motivo;
    } cases[] = {
        {"no COMPCLIE", QStringLiteral("DROP TABLE COMPCLIE"), QStringLiteral("não tem a tabela COMPCLIE.")},
        {"no CODPAIS", QStringLiteral("ALTER TABLE CLIENTE DROP CODPAIS"), QStringLiteral("não tem a coluna CODPAIS")},
        {"no CIDADES", QStringLiteral("DROP TABLE CIDADES"), QStringLiteral("não tem a tabela CIDADES.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new database pair per case, so a table dropped in one case does not affect the next.
        TestDatabases dbs;
        TestDatabases::Exec(dbs.Vantoro, c.Alter);
        // This row must survive, which shows the checks fail before CLIENTE is emptied.
        TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE) VALUES ('1')"));
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (1, 'Ana')"));
        RecordingUi ui;
        EXPECT_FALSE(RunTables(dbs, {QStringLiteral("CLIENTES")}, ui));
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_TRUE(ui.Messages[0].Text.contains(c.Motivo)) << qPrintable(ui.Messages[0].Text);
        EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("CLIENTE")), 1);
    }
}

// Text the destination (ISO8859_1) cannot hold is fitted before the setters
// see it, whatever the source's character set; a curly double quote becomes
// a plain one and is then cut like any other.
TEST(ClientesCharacters, TextIsFittedToTheDestinationFromEverySource)
{
    // Each entry gives a source character set, the INSERT run into a source of that set, and the
    // expected NOME, NOMEFANTASIA and ENDERECO joined by '|'. In the WIN1252 case the curly quotes
    // vanish from the name, dash and ellipsis become '-' and '...', and the euro and trademark
    // signs become EUR and TM. ENDERECO keeps its case and º. In the UTF8 case a character with no
    // Latin-1 form becomes '?'.
    ExpectFittedFromEverySource(
        QStringLiteral("CLIENTES"),
        {
            {"WIN1252",
             QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, NOME_FANTASIA, ENDERECO) VALUES (1, "
                            "'Mercearia “Bom Preço” – Filial…', 'Café € 5 • Œuvre™', 'Rua ‘Sete’ — nº 5')"),
             QStringLiteral("MERCEARIA BOM PRECO - FILIAL...|CAFé EUR 5 * OEUVRETM|Rua 'Sete' - nº 5")},
            // Windows-1252 bytes in columns of no character set: 0x93 and 0x94 are
            // curly quotes, 0xE9 an e with an acute accent, 0x80 the euro sign,
            // 0x91 and 0x92 curly apostrophes
            {"NONE",
             QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, NOME_FANTASIA, ENDERECO) VALUES (1, "
                            "x'934361736194204A6F73E92080', x'43616EE7E36F85', x'52756120914F6C686F92')"),
             QStringLiteral("CASA JOSé EUR|CANCAO...|Rua 'Olho'")},
            {"UTF8",
             QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, NOME_FANTASIA, ENDERECO) VALUES (1, "
                            "'Açaí “Bom” 😀 Łódź', 'ő', 'Rua ’A’')"),
             QStringLiteral("ACAí BOM ? LóDZ|O|Rua 'A'")},
        },
        QStringLiteral("SELECT NOME, NOMEFANTASIA, ENDERECO FROM CLIENTE"),
        {QStringLiteral("NOME"), QStringLiteral("NOME_FANTASIA"), QStringLiteral("ENDERECO")});
}

// The one registration: first in run order, named on the command line and in the window.
TEST(ClientesRegistration, TheCommandLineConvertsTheSampleClients)
{
    // The first driver of the program is the clients one, named CLIENTES for --tables and
    // chkClientes in the window.
    const TConversionDriver& primeiro = TClassesConversaoController::DriversDoPrograma().front();
    EXPECT_EQ(primeiro.Param, QStringLiteral("CLIENTES"));
    EXPECT_EQ(primeiro.CheckBox, QStringLiteral("chkClientes"));

    QTemporaryDir dir;
    // Builds sample source and destination files in the temporary folder.
    CreateTestSample(dir.path());
    const QString origem = dir.filePath(QStringLiteral("ORIGEM.FDB"));
    const QString destino = dir.filePath(QStringLiteral("VANTORO.FB"));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child process inherits the environment plus the test password in ISC_PASSWORD, the
    // variable the database client reads.
    env.insert(QStringLiteral("ISC_PASSWORD"), kTestPassword);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CONVERSOR_EXE), {QStringLiteral("--source"), origem, QStringLiteral("--dest"), destino,
                                            QStringLiteral("--tables"), QStringLiteral("clientes")});
    // Closing stdin keeps the program from waiting for input that never comes.
    p.closeWriteChannel();
    // Allows 120000 ms, two minutes, for the whole run.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(erros);
    EXPECT_TRUE(saida.startsWith(QStringLiteral("Conversão concluída com sucesso!"))) << qPrintable(saida);

    TIBDatabase fonte;
    LoginTo(fonte, origem);
    TIBDatabase vantoro;
    LoginTo(vantoro, destino);
    // the sample's nameless rows are blank, NULL or quotes only
    const int comNome =
        TestDatabases::Scalar(fonte, QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE "
                                                    "TRIM(REPLACE(COALESCE(NOME, ''), '\"', '')) <> ''"))
            .toInt();
    // comNome counts named rows by the converter's rule: NULL as empty, double quotes removed,
    // blanks trimmed. linhas is the sample's row count at scale 1, so the check below proves the
    // sample holds nameless rows to skip.
    const int linhas = SampleData::CountsForScale(1).Clientes;
    EXPECT_LT(comNome, linhas);
    EXPECT_EQ(TestDatabases::Count(vantoro, QStringLiteral("CLIENTE")), comNome);
    // The program's summary line gives rows read, rows not written and CLIENTE's new total.
    EXPECT_TRUE(saida.contains(
        QStringLiteral("clientes: %1 linhas lidas de CLIENTES (%2 não gravadas); CLIENTE tem agora %3 linhas")
            .arg(linhas)
            .arg(linhas - comNome)
            .arg(comNome)))
        << qPrintable(saida);
    // the sample has both kinds of tax number, billing cities, times of day and no credit limit
    EXPECT_GT(
        TestDatabases::Scalar(vantoro, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE PESSOA_FJ = 'J'")).toInt(),
        0);
    EXPECT_GT(
        TestDatabases::Scalar(vantoro, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE CGCCPF = 'ISENTO'")).toInt(),
        0);
    // Fourteen characters whose first twelve are digits or capitals and last two are digits, but
    // not all digits: an alphanumeric CNPJ.
    EXPECT_GT(
        TestDatabases::Scalar(vantoro, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE CGCCPF SIMILAR TO "
                                                      "'[0-9A-Z]{12}[0-9]{2}' AND CGCCPF NOT SIMILAR TO '[0-9]{14}'"))
            .toInt(),
        0);
    EXPECT_GT(
        TestDatabases::Scalar(vantoro, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE CODCIDADECOB <> ''")).toInt(),
        0);
    // At least one registration time is something other than midnight, to the minute.
    EXPECT_GT(TestDatabases::Scalar(vantoro, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE EXTRACT(HOUR FROM "
                                                            "DT_CADASTRO) + EXTRACT(MINUTE FROM DT_CADASTRO) > 0"))
                  .toInt(),
              0);
    EXPECT_GT(
        TestDatabases::Scalar(vantoro, QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE LIMITECREDITO = 0")).toInt(),
        0);
}
