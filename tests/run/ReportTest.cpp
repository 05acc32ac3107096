// The run's report: its files as a spreadsheet reads them, its figures on
// the sample, and the refusal of colliding keys through the program's run.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "run/CsvFile.h"
#include "run/KeyCollisions.h"
#include "run/LikelyDuplicates.h"
#include "run/ReportPage.h"
#include "run/RunReport.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"
#include "support/RunTables.h"
#include "support/TestFiles.h"
#include "tools/SampleData.h"

namespace {

// The run's error message starts with this text and the reason follows it; the refusal test
// compares the whole message as this prefix plus its reason, and finds the same pair in the
// summary.
const QString kErro = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");

// Gives an empty array when the file can't be opened, so a missing report file fails the checks
// made on its content instead of stopping the test.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of one report file as a spreadsheet reads them (header first).
QList<QStringList> ReadCsv(const QString& path)
{
    // Every report file is expected to start with the UTF-8 byte order mark; it is checked here
    // and its three bytes are dropped before the text is decoded.
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << qPrintable(path);
    const QString text = QString::fromUtf8(bytes.mid(3));
    QList<QStringList> rows;
    QStringList row;
    QString value;
    // Inside quotes a separator or a line break is part of the value, so a field written as "linha
    // CRLF nova" comes back as one value.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Two quotes in a row inside a quoted field give one quote, and the second is skipped:
            // the field "d""e" reads as d"e; a single quote ends the quoting.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                value += text.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                value += c;
        } else if (c == u'"') {
            // The opening quote only switches the state; it is not added to the value.
            quoted = true;
        } else if (c == u';') {
            // A semicolon outside quotes ends the field; an empty field between two separators
            // gives an empty value.
            row << value;
            value.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // Only CR followed by LF ends a row, and the index then skips the LF; a lone CR
            // outside quotes stays in the value.
            row << value;
            value.clear();
            rows << row;
            row.clear();
            ++i;
        } else {
            // Report lines end in CRLF, so a bare LF outside quotes is flagged, although it is
            // still kept in the value.
            EXPECT_NE(c, u'\n') << "a bare line feed in " << qPrintable(path);
            value += c;
        }
    }
    // Anything left pending after the last character means the file did not end with CRLF; that
    // pending row is not returned.
    EXPECT_TRUE(row.isEmpty() && value.isEmpty()) << "last line without CRLF in " << qPrintable(path);
    return rows;
}

// Data rows per value of the first column (the source table).
std::map<QString, int> RowsPerTable(const QList<QStringList>& rows, int column = 0)
{
    // Row 0 is the header and is skipped; a header with rows for CLIENTES, CLIENTES and PRODUTOS
    // gives {CLIENTES: 2, PRODUTOS: 1}.
    std::map<QString, int> counts;
    for (qsizetype i = 1; i < rows.size(); ++i)
        ++counts[rows[i].at(column)];
    return counts;
}

// The tables through the program's run on the files of dbs, with the run's
// report written in folder.
void RunWithReport(TestDatabases& dbs, const QStringList& tables, RecordingUi& ui, const QString& folder)
{
    // Both test connections are closed before the report is made and the run starts.
    dbs.Origem.Close();
    dbs.Vantoro.Close();
    // The report is made before the run and finished after it, and is given the journal of ui,
    // which the run fills as it goes.
    TRunReport report(folder, {dbs.SourcePath, dbs.DestPath, false, {}}, ui.Journal());
    // An ASSERT here only leaves this helper, so its callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_TRUE(RunTables(dbs, tables, ui));
    ASSERT_TRUE(report.Finish());
}

}  // namespace

// Report files must open in a spreadsheet that splits on semicolons, so Line's quoting and the
// file's bytes are both checked.
TEST(ReportFiles, LinesAsASpreadsheetReadsThem)
{
    // A field is quoted only when it holds a semicolon, a quote or a line break, and its quotes
    // are doubled; an empty field leaves nothing between its separators, accents are kept as they
    // are, and every line ends in CRLF.
    EXPECT_EQ(TCsvFile::Line({QStringLiteral("a"), QStringLiteral("b;c"), QStringLiteral("d\"e"), QString(),
                              QStringLiteral("linha\r\nnova"), QStringLiteral("São João")}),
              QStringLiteral("a;\"b;c\";\"d\"\"e\";;\"linha\r\nnova\";São João\r\n"));
    // text that starts like a formula is never run by the spreadsheet
    EXPECT_EQ(TCsvFile::Line({QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("+55"), QStringLiteral("-"),
                              QStringLiteral("@SOMA(A1)"), QStringLiteral("a=b")}),
              QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\";'+55;'-;'@SOMA(A1);a=b\r\n"));

    // The file is written in a block of its own so that it is closed and gone before its bytes are
    // read back.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    {
        // The header is written as the first line; Rows() counts only the data rows written after
        // it.
        TCsvFile f(path, {QStringLiteral("Código"), QStringLiteral("Descrição")});
        f.Row({QStringLiteral("007"), QStringLiteral("Açúcar; café")});
        EXPECT_EQ(f.Rows(), 1);
        EXPECT_TRUE(f.Close());
    }
    // The expected bytes are the byte order mark, the header and one row, where only the field
    // with a semicolon is quoted.
    EXPECT_EQ(ReadAll(path),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Código;Descrição\r\n007;\"Açúcar; café\"\r\n").toUtf8());
    // A path whose folders don't exist makes the constructor throw; the folders are not created
    // for it.
    EXPECT_THROW(TCsvFile(dir.filePath(QStringLiteral("nao/existe/t.csv")), {}), Exception);
}

TEST(ReportFiles, FolderBesideTheDestinationOrWhereTheUserSays)
{
    QTemporaryDir dir;
    // With this fixed time, the folder beside the destination is named after the destination file
    // plus ".relatorio-20250131-142500".
    const QDateTime when(QDate(2025, 1, 31), QTime(14, 25, 0));
    const QString dest = dir.filePath(QStringLiteral("VANTORO.FB"));
    const QString beside = dir.filePath(QStringLiteral("VANTORO.FB.relatorio-20250131-142500"));
    EXPECT_EQ(TRunReport::ChooseFolder(dest, QString(), when), beside);
    ASSERT_TRUE(QDir().mkpath(beside));
    // Once that folder exists, the next choice for the same time gets "-2" at its end instead of
    // reusing it.
    EXPECT_EQ(TRunReport::ChooseFolder(dest, QString(), when), beside + QStringLiteral("-2"));
    // A folder the user names is returned as given, even though it does not exist yet.
    EXPECT_EQ(TRunReport::ChooseFolder(dest, dir.filePath(QStringLiteral("meu")), when),
              dir.filePath(QStringLiteral("meu")));
    // a server's path has no folder here: the current one
    EXPECT_EQ(TRunReport::ChooseFolder(QStringLiteral("servidor:/dados/VANTORO.FB"), QString(), when),
              QDir::current().absoluteFilePath(QStringLiteral("VANTORO.FB.relatorio-20250131-142500")));
}

// The page groups reasons and problems by what they say, not by their
// details, and compares reference names without case, accents and blanks at
// the ends.
TEST(ReportPageText, ProblemsGroupAndNamesFold)
{
    // Each pair is a problem text and the group the page files it under: the count of digits
    // becomes an ellipsis, a parenthesised detail is dropped, a multi-line error keeps its first
    // line, the text after "Motivo" is cut, and an empty text becomes "(sem descrição)".
    const std::pair<const char*, const char*> groups[] = {
        {"CEP com 7 dígitos (deve ter 8)", "CEP com … dígitos"},
        {"CEP com 12 dígitos (deve ter 8)", "CEP com … dígitos"},
        {"CPF com dígitos verificadores errados (deveriam ser 35)", "CPF com dígitos verificadores errados"},
        {"nem CPF nem CNPJ: 9 caracteres (um CPF tem 11, um CNPJ 14)", "nem CPF nem CNPJ"},
        {"sem nome", "sem nome"},
        {"arithmetic exception, numeric overflow, or string truncation\n-string right truncation\n-expected "
         "length 10, actual 11",
         "arithmetic exception, numeric overflow, or string truncation"},
        {"Erro ao converter Família. Motivo: \rlock conflict", "Erro ao converter Família. Motivo"},
        {"", "(sem descrição)"},
    };
    for (const auto& [text, group] : groups)
        EXPECT_EQ(TReportPage::GroupOf(QString::fromUtf8(text)), QString::fromUtf8(group)) << text;

    // Folding upper-cases, strips accents and trims blanks at both ends, tab and line breaks
    // included, but keeps inner spaces and apostrophes; an empty name stays empty.
    const std::pair<const char*, const char*> names[] = {
        {"CAMBUí", "CAMBUI"},         {"  AçOUGUE ", "ACOUGUE"}, {"São João d'Aliança", "SAO JOAO D'ALIANCA"},
        {"ÑANDUTÍ\t\r\n", "NANDUTI"}, {"Ü ü Ç ç", "U U C C"},    {"", ""},
    };
    for (const auto& [name, folded] : names)
        EXPECT_EQ(TLikelyDuplicates::Fold(QString::fromUtf8(name)), QString::fromUtf8(folded)) << name;
}

// The page is there as soon as the report is made, saying that the run goes
// on (an earlier run's figures still in the journal are not shown); a report
// that was never finished (an exception went past its owner) still ends with
// a page, which says that the run did not reach its end.
TEST(RunReportPage, WrittenWhenMadeAndWhenLeftUnfinished)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("relatorio.html"));
    // The journal already holds a row from before the report exists; the first page must not show
    // it.
    TRunJournal journal;
    journal.RowRead(QStringLiteral("DE_ANTES"));
    {
        // Making the report writes the page at once, saying that the conversion is still going on.
        TRunReport report(dir.path(), {QStringLiteral("o.fdb"), QStringLiteral("d.fb"), false, {}}, journal);
        const QString first = QString::fromUtf8(ReadAll(page));
        EXPECT_TRUE(first.contains(QStringLiteral("A conversão está em andamento"))) << qPrintable(first);
        EXPECT_FALSE(first.contains(QStringLiteral("DE_ANTES")));
        // The journal is cleared and refilled while the report is alive, and Finish is never
        // called, so leaving the block is what writes the last page.
        journal.Clear();
        journal.RowRead(QStringLiteral("GRUPO_PRODUTOS"));
        journal.RowSkipped(QStringLiteral("GRUPO_PRODUTOS"), 1, QStringLiteral("<b>"), QStringLiteral("sem nome"));
    }
    const QString last = QString::fromUtf8(ReadAll(page));
    // Without Finish, the page says that the conversion did not reach its end, yet still shows the
    // figures recorded so far.
    EXPECT_TRUE(last.contains(QStringLiteral("<p class=\"resultado incompleto\">A conversão não chegou ao fim.</p>")));
    // One row read and skipped gives 1 read = 0 written + 1 not written.
    EXPECT_TRUE(
        last.contains(QStringLiteral("<figcaption>GRUPO_PRODUTOS: 1 lida = 0 gravadas + 1 não gravada</figcaption>")));
    // The value "<b>" is shown as text on the page, escaped, not taken as markup.
    EXPECT_TRUE(last.contains(QStringLiteral("<td>GRUPO_PRODUTOS</td><td>1</td><td>&lt;b&gt;</td><td>sem nome</td>")));
    // The summary file is written too, even for an unfinished run.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("resumo.txt"))));
}

TEST(KeyCollisions, EveryGroupOnceInSourceOrder)
{
    // Keys are first given with Add so that Suspects can say whether any key repeats; rows are
    // only then given with their position and source code, and Groups returns the repeated keys
    // alone.
    TKeyCollisions c;
    // 000002 comes from rows 1 and 5, and 123456 from rows 2, 4 and 6; 000003 and 000004 appear
    // once each, so they form no group.
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("000002"), QStringLiteral("2")},    {QStringLiteral("123456"), QStringLiteral("1234567")},
        {QStringLiteral("000003"), QStringLiteral("3")},    {QStringLiteral("123456 "), QStringLiteral("123456")},
        {QStringLiteral("000002"), QStringLiteral("0002")}, {QStringLiteral("123456"), QStringLiteral("1234568")},
        {QStringLiteral("000004"), QStringLiteral("4")},
    };
    for (const auto& [key, source] : rows)
        c.Add(key);
    ASSERT_TRUE(c.Suspects());
    // Row numbers passed here start at 1, the way the report numbers source rows.
    for (size_t i = 0; i < rows.size(); ++i)
        c.AddRow(rows[i].first, int(i + 1), rows[i].second);
    const auto groups = c.Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Key, QStringLiteral("000002"));
    ASSERT_EQ(groups[0].Rows.size(), 2u);
    EXPECT_EQ(groups[0].Rows[0].Row, 1);
    EXPECT_EQ(groups[0].Rows[1].SourceKey, QStringLiteral("0002"));
    EXPECT_EQ(groups[1].Key, QStringLiteral("123456"));
    // "123456 " with its trailing blank falls in the same group as "123456", so this group has
    // three rows, not two.
    EXPECT_EQ(groups[1].Rows.size(), 3u);  // the trailing blank makes no other key

    // Four distinct keys give no suspect, so no rows need to be added.
    TKeyCollisions none;
    for (const char* key : {"001", "002", "010", "100"})
        none.Add(QString::fromLatin1(key));
    EXPECT_FALSE(none.Suspects());
}

// The whole sample (nameless clients and suppliers among its rows) through
// the program's run with its report: every figure reconciles with the files
// and with the destination.
TEST(RunReportSample, FiguresReconcileWithTheFilesAndTheDestination)
{
    QTemporaryDir dir;
    CreateTestSample(dir.path());
    TIBDatabase origem;
    TIBTransaction transacaoOrigem(&origem);
    TIBDatabase vantoro;
    TIBTransaction transacaoVantoro(&vantoro);
    LoginTo(origem, dir.filePath(QStringLiteral("ORIGEM.FDB")));
    LoginTo(vantoro, dir.filePath(QStringLiteral("VANTORO.FB")));
    // The counts taken before the run let the number of created reference rows be compared with
    // how much each table grew.
    const int cidadesAntes = TestDatabases::Count(vantoro, QStringLiteral("CIDADES"));
    const int unidadesAntes = TestDatabases::Count(vantoro, QStringLiteral("UNIDADES"));

    RecordingUi ui;
    const QString pasta = dir.filePath(QStringLiteral("relatorio"));
    // Tick turns the program's table names into the run's parameters, and TablesOf gives the
    // report the same list.
    const TStringList params = Tick({"CLIENTES", "FORNECEDORES", "GRUPOSPRODUTOS", "PRODUTOS"});
    TRunReport report(pasta, {origem.DatabaseName(), vantoro.DatabaseName(), false, TRunReport::TablesOf(params)},
                      ui.Journal());
    ASSERT_TRUE(RunController(origem, transacaoOrigem, vantoro, transacaoVantoro, params, ui));
    ASSERT_TRUE(report.Finish()) << qPrintable(report.Error());

    const TRunJournal& journal = ui.Journal();
    // The skipped rows and the mapped codes are counted per source table from the two files, to be
    // compared with the journal's figures.
    const auto skipped = RowsPerTable(ReadCsv(pasta + QStringLiteral("/linhas-nao-gravadas.csv")));
    const QList<QStringList> codes = ReadCsv(pasta + QStringLiteral("/mapa-de-codigos.csv"));
    const auto mapped = RowsPerTable(codes);
    const QString resumo = QString::fromUtf8(ReadAll(pasta + QStringLiteral("/resumo.txt")));
    const struct {
        const char* Source;
        const char* Destination;
        // Nameless marks the tables where the sample has rows without a name, which the run skips,
        // so only these have skipped rows.
        bool Nameless;
    } tables[] = {{"CLIENTES", "CLIENTE", true},
                  {"FORNECEDORES", "FORNECE", true},
                  {"GRUPO_PRODUTOS", "GRUPROD", false},
                  {"PRODUTOS", "PRODUTO", false}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.Source);
        const QString source = QString::fromLatin1(t.Source);
        // For each table: rows read equal the rows in the source, read equals written plus
        // skipped, a table missing from a file counts as zero, and each written row's code is
        // either unchanged, padded or changed.
        const TRunJournal::TTableCounts c = journal.Counts(source);
        EXPECT_EQ(c.Read, TestDatabases::Count(origem, source));
        EXPECT_EQ(c.Read, c.Written + c.Skipped);
        EXPECT_EQ(c.Skipped > 0, t.Nameless);
        EXPECT_EQ(skipped.count(source) ? skipped.at(source) : 0, c.Skipped);
        EXPECT_EQ(mapped.count(source) ? mapped.at(source) : 0, c.Written);
        EXPECT_EQ(c.Unchanged + c.Padded + c.Changed, c.Written);
        // "não gravad" leaves the ending open, so the line matches whether the count is singular
        // or plural.
        EXPECT_TRUE(resumo.contains(QStringLiteral("  %1: %2 lidas = %3 gravadas + %4 não gravad")
                                        .arg(source)
                                        .arg(c.Read)
                                        .arg(c.Written)
                                        .arg(c.Skipped)))
            << qPrintable(resumo);
        // each mapped code is a row of the destination, once
        QStringList written;
        // Column 4 of the code map holds the code the row got in the destination.
        for (const QStringList& row : codes)
            if (row.at(0) == source)
                written << row.at(4);
        // The destination's key column is chosen per table, so the mapped codes can be compared
        // with what the table holds.
        QStringList stored = TestDatabases::Column(
            vantoro, QStringLiteral("SELECT %1 FROM %2")
                         .arg(QLatin1String(t.Destination) == QLatin1String("GRUPROD")   ? QStringLiteral("CODGRUPO")
                              : QLatin1String(t.Destination) == QLatin1String("PRODUTO") ? QStringLiteral("CODPROD")
                              : QLatin1String(t.Destination) == QLatin1String("CLIENTE") ? QStringLiteral("CODCLIENTE")
                                                                                         : QStringLiteral("CODFORNEC"),
                              QLatin1String(t.Destination)));
        // Both lists are sorted, so only the codes they hold are compared, not their order.
        written.sort();
        stored.sort();
        if (source == QLatin1String("GRUPO_PRODUTOS")) {
            // Product lookups may create groups of their own, so GRUPROD may hold more codes than
            // were mapped, and only containment is checked.
            for (const QString& code : written)  // the products' lookups add groups of their own
                EXPECT_TRUE(stored.contains(code)) << qPrintable(code);
        } else {
            // For the other tables each mapped code must be stored exactly once, and nothing else
            // may be stored.
            EXPECT_EQ(written, stored);
        }
    }
    // the summary and the files agree on the rest too
    EXPECT_EQ(ReadCsv(pasta + QStringLiteral("/valores-ajustados.csv")).size() - 1, journal.FittedTotal());
    EXPECT_EQ(ReadCsv(pasta + QStringLiteral("/documentos.csv")).size() - 1, journal.FindingTotal());
    EXPECT_GT(journal.FindingTotal(), 0);
    // Each created reference table's rows in the file must match how much that table grew and the
    // journal's count for it.
    const auto created = RowsPerTable(ReadCsv(pasta + QStringLiteral("/cadastros-criados.csv")));
    EXPECT_EQ(created.at(QStringLiteral("CIDADES")),
              TestDatabases::Count(vantoro, QStringLiteral("CIDADES")) - cidadesAntes);
    EXPECT_EQ(created.at(QStringLiteral("UNIDADES")),
              TestDatabases::Count(vantoro, QStringLiteral("UNIDADES")) - unidadesAntes);
    for (const auto& [table, n] : journal.CreatedReferences())
        EXPECT_EQ(created.at(table), n) << qPrintable(table);
    EXPECT_TRUE(resumo.contains(QStringLiteral("Resultado: Conversão concluída com sucesso!")));
    // Only the header: the sample has no colliding keys.
    EXPECT_EQ(ReadCsv(pasta + QStringLiteral("/colisoes.csv")).size(), 1);
}

// Findings and codes belong to written rows only; each finding names the
// table, the row's key (in the source and in the destination) and the column.
TEST(RunReportFindings, OnlyWrittenRowsWithTheirKeysAndColumns)
{
    TestDatabases dbs;
    // Client 1 has a CPF with wrong check digits, a CEP with seven digits, an address with two @
    // signs and a state in lower case.
    TestDatabases::Exec(dbs.Origem,
                        QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CNPJ_CPF, CEP, UF, E_MAIL1) VALUES "
                                       "(1, 'Ana', '111.444.777-36', '30130-00', 'mg', 'ana@@x.com')"));
    TestDatabases::Exec(dbs.Origem,
                        QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CNPJ_CPF, CEP, UF, E_MAIL1) VALUES "
                                       "(2, '  ', '000', '1', 'XX', 'sem-arroba')"));  // no name: not written
    // Client 3's main fields pass, but its billing CEP has four digits and its billing state is
    // not a valid one.
    TestDatabases::Exec(dbs.Origem,
                        QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CNPJ_CPF, CEP, UF, E_MAIL1, COBRANC_CEP, "
                                       "COBRANC_UF) VALUES (3, 'Bia', '12.ABC.345/01DE-35', '30130000', 'MG', "
                                       "'bia@x.com.br', '3013', 'ZZ')"));
    // Supplier 9's CNPJ has wrong check digits.
    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME, CNPJ, UF) VALUES "
                                                   "(9, 'Dist', '11.222.333/0001-82', 'SP')"));
    dbs.Origem.Close();
    dbs.Vantoro.Close();

    RecordingUi ui;
    QTemporaryDir dir;
    TRunReport report(dir.path(), {dbs.SourcePath, dbs.DestPath, false, {}}, ui.Journal());
    ASSERT_TRUE(RunTables(dbs, {"CLIENTES", "FORNECEDORES"}, ui));
    ASSERT_TRUE(report.Finish());
    // Each file row is joined with '|' so that whole rows can be compared as text.
    QStringList lines;
    for (const QStringList& row : ReadCsv(dir.filePath(QStringLiteral("documentos.csv"))))
        lines << row.join(u'|');
    // Registro is the row's position in its source table, so supplier 9 is row 1; the destination
    // code is padded to 8 digits for CLIENTE and 6 for FORNECE; CPF, CNPJ and CEP are stored
    // without their punctuation; client 2 has no lines at all.
    EXPECT_EQ(lines,
              (QStringList{
                  QStringLiteral("Tabela de origem|Registro|Código na origem|Tabela de destino|Código no destino|"
                                 "Coluna de origem|Valor na origem|Valor gravado|Problema"),
                  QStringLiteral("CLIENTES|1|1|CLIENTE|00000001|CNPJ_CPF|111.444.777-36|11144477736|CPF com dígitos "
                                 "verificadores errados (deveriam ser 35)"),
                  QStringLiteral("CLIENTES|1|1|CLIENTE|00000001|CEP|30130-00|3013000|CEP com 7 dígitos (deve ter 8)"),
                  QStringLiteral("CLIENTES|1|1|CLIENTE|00000001|E_MAIL1|ana@@x.com|ana@@x.com|e-mail com mais de um @"),
                  QStringLiteral("CLIENTES|3|3|CLIENTE|00000003|COBRANC_CEP|3013|3013|CEP com 4 dígitos (deve ter 8)"),
                  QStringLiteral("CLIENTES|3|3|CLIENTE|00000003|COBRANC_UF|ZZ|ZZ|UF que não é a sigla de uma das 27 "
                                 "unidades da federação"),
                  QStringLiteral("FORNECEDORES|1|9|FORNECE|000009|CNPJ|11.222.333/0001-82|11222333000182|CNPJ com "
                                 "dígitos verificadores errados (deveriam ser 81)"),
              }));
    // the client converter upper-cases the state: mg is stored MG, no finding
    EXPECT_EQ(TestDatabases::Scalar(dbs.Vantoro, QStringLiteral("SELECT ESTADO FROM CLIENTE WHERE CODCLIENTE = "
                                                                "'00000001'")),
              QStringLiteral("MG"));
}

// Lookups tell the report what they created, what they warned about and the
// rows they found spelled otherwise, under the source row that asked.
TEST(RunReportLookups, ReferenceRowsAndWarningsUnderTheirRow)
{
    TestDatabases dbs;
    // P1 and P3 share the unit CX, P2 asks for the unit RUIM, and P4 asks for the group "Açúcar".
    for (const char* row : {"('P1', 'Um', 'CX', NULL)", "('P2', 'Dois', 'RUIM', NULL)", "('P3', 'Tres', 'CX', NULL)",
                            "('P4', 'Quatro', 'CX', 'Açúcar')"})
        TestDatabases::Exec(dbs.Origem,
                            QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, UNIDADE, GRUPO) VALUES ") +
                                QString::fromUtf8(row));
    // The destination already holds the group ACUCAR, which P4's group must match once it is
    // folded.
    TestDatabases::Exec(dbs.Vantoro,
                        QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'ACUCAR')"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("CREATE EXCEPTION E_UNIDADE 'unidade recusada'"));
    // This trigger makes inserting the unit RUIM fail with the exception above, which becomes the
    // lookup's warning.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("CREATE TRIGGER T_UNIDADE FOR UNIDADES BEFORE INSERT AS BEGIN IF "
                                                    "(NEW.UNIDADE = 'RUIM') THEN EXCEPTION E_UNIDADE; END"));

    RecordingUi ui;
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(RunWithReport(dbs, {"PRODUTOS"}, ui, dir.path()));
    // The user sees the warning only once and without its reason; the reason is kept in
    // avisos.csv.
    EXPECT_EQ(ui.MessagesOf(TMsgDlgType::mtWarning),
              std::vector<QString>{QStringLiteral("Erro ao converter Unidade.")});

    const QList<QStringList> created = ReadCsv(dir.filePath(QStringLiteral("cadastros-criados.csv")));
    // A header and one row: CX is created once and recorded under P1, the first row that asked for
    // it, while P3 reuses it.
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[1], (QStringList{QStringLiteral("UNIDADES"), QStringLiteral("CX"), QStringLiteral("CX"),
                                       QStringLiteral("PRODUTOS"), QStringLiteral("1"), QStringLiteral("P1")}));
    const QList<QStringList> warnings = ReadCsv(dir.filePath(QStringLiteral("avisos.csv")));
    // A header and two warnings: the refused unit under row 2 (P2) and the group spelled otherwise
    // under row 4 (P4).
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_EQ(warnings[1].mid(0, 4), (QStringList{QStringLiteral("PRODUTOS"), QStringLiteral("2"), QStringLiteral("P2"),
                                                  QStringLiteral("UNIDADES")}));
    EXPECT_TRUE(warnings[1].at(4).startsWith(QStringLiteral("Erro ao converter Unidade. Motivo: ")));
    EXPECT_TRUE(warnings[1].at(4).contains(QStringLiteral("unidade recusada"))) << qPrintable(warnings[1].at(4));
    EXPECT_EQ(warnings[2], (QStringList{QStringLiteral("PRODUTOS"), QStringLiteral("4"), QStringLiteral("P4"),
                                        QStringLiteral("GRUPROD"),
                                        QStringLiteral("Grupo \"AçúCAR\" encontrado como \"ACUCAR\" (código 001), sem "
                                                       "diferenciar maiúsculas de minúsculas, acentos nem brancos.")}));
    // The summary counts both warnings, and counts the group found with another spelling on its
    // own line.
    const QString resumo = QString::fromUtf8(ReadAll(dir.filePath(QStringLiteral("resumo.txt"))));
    EXPECT_TRUE(
        resumo.contains(QStringLiteral("Avisos das buscas (avisos.csv): 2\r\n"
                                       "Cidades encontradas com outra grafia (avisos.csv): 0\r\n"
                                       "Grupos encontrados com outra grafia (avisos.csv): 1\r\n")))
        << qPrintable(resumo);
    EXPECT_TRUE(resumo.contains(QStringLiteral("  UNIDADES: 1"))) << qPrintable(resumo);
}

// Reference rows created in two tables: the summary's total is the sum of its
// lines per table, and the spreadsheet has one row for each.
TEST(RunReportLookups, TheTotalOfReferenceRowsCreatedAddsUpEveryTable)
{
    TestDatabases dbs;
    // Two groups and three units appear among the four products, some more than once.
    for (const char* row : {"('P1', 'Um', 'Bebidas', 'CX')", "('P2', 'Dois', 'Limpeza', 'FD')",
                            "('P3', 'Tres', 'Bebidas', 'PCT')", "('P4', 'Quatro', 'Limpeza', 'PCT')"})
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO, UNIDADE) "
                                                       "VALUES ") +
                                            QString::fromLatin1(row));

    RecordingUi ui;
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(RunWithReport(dbs, {"PRODUTOS"}, ui, dir.path()));

    const auto created = RowsPerTable(ReadCsv(dir.filePath(QStringLiteral("cadastros-criados.csv"))));
    // Repeated values are created only once: Bebidas and Limpeza give 2 groups, and CX, FD and PCT
    // give 3 units.
    ASSERT_EQ(created, (std::map<QString, int>{{QStringLiteral("GRUPROD"), 2}, {QStringLiteral("UNIDADES"), 3}}));
    // CRs are removed and the text is split into lines, so each line is matched whole.
    const QStringList resumo =
        QString::fromUtf8(ReadAll(dir.filePath(QStringLiteral("resumo.txt")))).remove(u'\r').split(u'\n');
    // The total of 5 is the sum of the two per-table lines, 2 plus 3.
    for (const QString& line : {QStringLiteral("Cadastros de apoio criados (cadastros-criados.csv): 5"),
                                QStringLiteral("  GRUPROD: 2"), QStringLiteral("  UNIDADES: 3")})
        EXPECT_TRUE(resumo.contains(line)) << qPrintable(line) << '\n' << qPrintable(resumo.join(u'\n'));
}

// Codes are cut and padded on the way: source rows that would meet under one
// destination key are found before anything is emptied, every group of them
// is named, and the destination stays as it was.
TEST(KeyCollisionRefusal, EveryCollidingGroupIsListedAndNothingChanges)
{
    TestDatabases dbs;
    // Going by the expected message, group codes become three characters: 7, 1007 and 2007 all
    // give 007, 15 and 015 give 015, and 20 stays alone.
    for (const char* code : {"7", "15", "1007", "20", "015", "2007"})
        TestDatabases::Exec(
            dbs.Origem,
            QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('%1', 'Grupo %1')").arg(QLatin1String(code)));
    // Product codes become six characters: 1234567, 1234568 and 1234569X give 123456, ABC and
    // 000ABC give 000ABC, and 99 and "  99" give 000099.
    for (const char* code : {"1234567", "ABC", "1234568", "99", "000ABC", "  99", "1234569X"})
        TestDatabases::Exec(dbs.Origem,
                            QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO) VALUES ('%1', 'Produto')")
                                .arg(QLatin1String(code)));
    // suppliers 1234567 and 1234568 both become 123456, but the second has no
    // name: the run would skip it, so it collides with nothing
    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME) VALUES (1234567, 'Um')"));
    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME) VALUES (1234568, ' ')"));
    // so do clients 123456789 and 123456780 (both 12345678): the second's name
    // is quotes only, which its cleaning removes
    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (123456789, 'Ana')"));
    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (123456780, ' \"\" ')"));
    // The destination gets rows of its own before the run, so the snapshot can show that they are
    // still there afterwards.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('050', 'X')"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO FORNECE (CODFORNEC) VALUES ('000001')"));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')"));
    dbs.Origem.Close();
    dbs.Vantoro.Close();
    // The snapshot holds a count for each destination table plus the group codes and names, so any
    // change made by the run would show up.
    auto snapshot = [&] {
        QStringList s;
        for (const char* table : {"GRUPROD", "FORNECE", "UNIDADES", "PRODUTO", "COMPPROD", "CLIENTE", "CIDADES"})
            s << QString::fromLatin1(table) + u'=' +
                     QString::number(TestDatabases::Count(dbs.Vantoro, QString::fromLatin1(table)));
        s << TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO || DESCRICAO FROM GRUPROD"));
        return s;
    };
    const QStringList before = snapshot();
    // The destination connection is closed again after the snapshot, as it was before.
    dbs.Vantoro.Close();

    RecordingUi ui;
    QTemporaryDir dir;
    TRunReport report(dir.path(), {dbs.SourcePath, dbs.DestPath, false, {}}, ui.Journal());
    // RunTables returns false because the run is refused.
    EXPECT_FALSE(RunTables(dbs, {"CLIENTES", "FORNECEDORES", "GRUPOSPRODUTOS", "PRODUTOS"}, ui));
    ASSERT_TRUE(report.Finish());
    ASSERT_EQ(ui.Messages.size(), 1u);
    // Groups are listed table by table, each with its rows by their position in the source and
    // with the source code as written, blanks included; suppliers and clients are missing because
    // their second rows would be skipped.
    EXPECT_EQ(ui.Messages[0].Text,
              kErro + QStringLiteral(
                          "Registros diferentes da origem ficariam com o mesmo código no destino, que não aceita "
                          "códigos repetidos: os códigos são cortados e completados com zeros na conversão. Nada foi "
                          "alterado no destino. Corrija estes códigos na origem e converta de novo:\n"
                          "GRUPROD.CODGRUPO \"007\" (tabela de origem GRUPO_PRODUTOS): registro 1 (CODIGO = 7), "
                          "registro 3 (CODIGO = 1007), registro 6 (CODIGO = 2007)\n"
                          "GRUPROD.CODGRUPO \"015\" (tabela de origem GRUPO_PRODUTOS): registro 2 (CODIGO = 15), "
                          "registro 5 (CODIGO = 015)\n"
                          "PRODUTO.CODPROD \"123456\" (tabela de origem PRODUTOS): registro 1 (CODIGO = 1234567), "
                          "registro 3 (CODIGO = 1234568), registro 7 (CODIGO = 1234569X)\n"
                          "PRODUTO.CODPROD \"000ABC\" (tabela de origem PRODUTOS): registro 2 (CODIGO = ABC), "
                          "registro 5 (CODIGO = 000ABC)\n"
                          "PRODUTO.CODPROD \"000099\" (tabela de origem PRODUTOS): registro 4 (CODIGO = 99), "
                          "registro 6 (CODIGO =   99)"));
    // No transaction is left open on the destination.
    EXPECT_FALSE(dbs.TransacaoVantoro.InTransaction());
    EXPECT_TRUE(ui.Journal().Tables().empty());  // no driver ran
    EXPECT_EQ(snapshot(), before);
    // the report keeps them in a spreadsheet too, and says why the run stopped
    EXPECT_EQ(ReadCsv(dir.filePath(QStringLiteral("colisoes.csv"))).size(), 1 + 12);
    const QString resumo = QString::fromUtf8(ReadAll(dir.filePath(QStringLiteral("resumo.txt"))));
    // refused before anything was emptied: said first, then the run's own message
    EXPECT_TRUE(resumo.contains(QStringLiteral("Resultado: A conversão foi recusada antes de começar: nada foi "
                                               "alterado.\r\n") +
                                kErro + QStringLiteral("Registros diferentes")))
        << qPrintable(resumo);
    // No rows were read, so the summary says that no source row was converted.
    EXPECT_TRUE(resumo.contains(QStringLiteral("Nenhuma linha da origem foi convertida.")));
}
