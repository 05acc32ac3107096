// The report's page (relatorio.html) of a real run of the conversor
// executable on messy rows: what it lists and how it groups it, that every
// value from the databases stays text, and what a browser shows of it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "support/Conversor.h"
#include "support/Fixtures.h"

namespace {

const QString kScript = QStringLiteral("<script>alert(1)</script>");
const QString kImg = QStringLiteral("\"><img src=x onerror=alert(1)>");

// The part of the page between <section id="ID"> and its end.
QString SectionOf(const QString& page, const QString& id)
{
    const qsizetype from = page.indexOf(QStringLiteral("<section id=\"%1\">").arg(id));
    if (from < 0)
        return QString();
    return page.mid(from, page.indexOf(QStringLiteral("</section>"), from) - from);
}

QString Escaped(QString text)
{
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    text.replace(u'"', QStringLiteral("&quot;"));
    return text.replace(u'\'', QStringLiteral("&#39;"));
}

// One run over a source whose values carry markup, names that differ from
// the destination's only by accents, a code that is cut and 25 CEPs of the
// wrong length; the page is read by every test of the suite.
class ReportPageRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dbs = std::make_unique<TestDatabases>();
        auto origem = [](const QString& sql) { TestDatabases::Exec(dbs->Origem, sql); };
        origem(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIDADE, UF, CNPJ_CPF, CEP, E_MAIL1) VALUES (1, "
                              "'%1 “Ana”', 'Cambui', 'MG', '111.444.777-00', '37600-000', '%2')")
                   .arg(kScript, kImg));
        origem(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (2, '  ')"));
        origem(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIDADE, UF, CEP) VALUES (3, 'Bia', '%1', 'SP', "
                              "'01001000')")
                   .arg(kImg));
        for (int i = 10; i < 35; ++i)
            origem(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CEP) VALUES (%1, 'Cliente %1', '%2')")
                       .arg(i)
                       .arg(i % 2 ? QStringLiteral("1234") : QStringLiteral("1234567")));
        origem(
            QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, GRUPO, UNIDADE) VALUES ('P1', 'Picanha', "
                           "'Açougue', 'KG')"));
        origem(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO) VALUES ('1234567', 'Código longo')"));
        // two rows the destination refuses, each for a reason of its own
        origem(
            QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, PRECO_CUSTO, PRECO_VENDA) VALUES ('P8', "
                           "'Preço negativo', 1, -2)"));
        origem(
            QStringLiteral("INSERT INTO PRODUTOS (CODIGO, DESCRICAO, PRECO_CUSTO, PRECO_VENDA) VALUES ('P9', "
                           "'Custo negativo', -1, 2)"));
        auto vantoro = [](const QString& sql) { TestDatabases::Exec(dbs->Vantoro, sql); };
        vantoro(QStringLiteral("ALTER TABLE PRODUTO ADD CONSTRAINT CK_PRODUTO_PRECO CHECK (PRECO >= 0)"));
        vantoro(QStringLiteral("ALTER TABLE COMPPROD ADD CONSTRAINT CK_COMPPROD_CUSTO CHECK (PRECOCUSTO >= 0)"));
        vantoro(QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00001', 'CAMBUÍ', 'MG')"));
        vantoro(QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00002', 'CAMBUI ', 'SP')"));
        // typed twice by the shop: the run takes neither and adds its own
        vantoro(QStringLiteral("INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00003', 'Cambuí', 'MG')"));
        vantoro(QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'ACOUGUE')"));
        vantoro(QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('002', 'Acougue')"));
        dbs->Origem.Close();
        dbs->Vantoro.Close();

        folder = dbs->Folder() + QStringLiteral("/relatorio");
        result = RunConversor(ConversorArgs(dbs->SourcePath, dbs->DestPath, QStringLiteral("clientes,produtos"))
                                  << QStringLiteral("--relatorio") << folder << QStringLiteral("--pular-rejeitados"),
                              dbs->Folder());
        page = QString::fromUtf8(FileBytes(folder + QStringLiteral("/relatorio.html")));
    }
    static void TearDownTestSuite() { dbs.reset(); }

    static inline std::unique_ptr<TestDatabases> dbs;
    static inline QString folder;
    static inline TConversorResult result;
    static inline QString page;
};

}  // namespace

TEST_F(ReportPageRun, ListsWhatTheRunDidGroupedAndEscaped)
{
    ASSERT_EQ(result.ExitCode, 0) << qPrintable(result.Err);
    // the page's path is the command line's last line, after the folder's
    EXPECT_TRUE(result.Out.endsWith(
        QStringLiteral("Relatório da conversão: %1\nPágina do relatório: %1/relatorio.html\n").arg(folder)))
        << qPrintable(result.Out);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(
        page.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">")));
    // a success with rows refused and documents to fix is not painted green, and says how many
    EXPECT_FALSE(page.contains(QStringLiteral("resultado ok")));
    const qsizetype banner =
        page.indexOf(QStringLiteral("<p class=\"resultado atencao\">Conversão concluída com sucesso!"));
    ASSERT_GE(banner, 0);
    EXPECT_TRUE(page.mid(banner, page.indexOf(QStringLiteral("</p>"), banner) - banner)
                    .contains(QStringLiteral("\nConfira: 2 linhas recusadas pelo destino (6,")))
        << qPrintable(page.mid(banner, 600));
    EXPECT_TRUE(page.contains(QStringLiteral("% das linhas lidas); 27 documentos a corrigir.</p>")));
    // how long the run took
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("<tr><th>Duração</th><td>00:00:\\d\\d</td></tr>"))));

    // the destination's refusals grouped by the server's reason
    const QString naoGravadas = SectionOf(page, QStringLiteral("nao-gravadas"));
    EXPECT_TRUE(naoGravadas.contains(QStringLiteral("<h3>sem nome <span class=\"n\">(1)</span></h3>")));
    for (const char* restricao : {"CK_PRODUTO_PRECO", "CK_COMPPROD_CUSTO"}) {
        static const QRegularExpression grupo(
            QStringLiteral("<h3>recusada pelo destino: ([^<]*) <span class=\"n\">\\(1\\)</span></h3>"));
        int achados = 0;
        for (const QRegularExpressionMatch& m : grupo.globalMatch(naoGravadas))
            achados += m.captured(1).contains(QString::fromLatin1(restricao));
        EXPECT_EQ(achados, 1) << restricao << qPrintable(naoGravadas);
    }
    // no header cell is left empty
    EXPECT_FALSE(page.contains(QStringLiteral("<th></th>")));

    // nothing from the databases becomes markup
    EXPECT_FALSE(page.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    EXPECT_FALSE(page.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    EXPECT_FALSE(page.contains(QStringLiteral("://")));  // nothing to fetch
    const QString ajustados = SectionOf(page, QStringLiteral("ajustados"));
    EXPECT_TRUE(ajustados.contains(
        QStringLiteral("<td>%1</td><td>%2</td>")
            .arg(Escaped(kScript + QStringLiteral(" “Ana”")), Escaped(kScript + QStringLiteral(" \"Ana\"")))))
        << qPrintable(ajustados);

    // a chart per table, its figures as text
    for (const char* caption :
         {"CLIENTES: 28 lidas = 27 gravadas + 1 não gravada", "PRODUTOS: 4 lidas = 2 gravadas + 2 não gravadas"})
        EXPECT_TRUE(page.contains(QStringLiteral("<figcaption>%1</figcaption>").arg(QString::fromUtf8(caption))))
            << caption;
    EXPECT_TRUE(page.contains(QStringLiteral("class=\"valor\">28</text>")));

    // documents by problem: CEPs of 4 and of 9 digits are one problem, its first 20 rows shown
    const QString documentos = SectionOf(page, QStringLiteral("documentos"));
    EXPECT_TRUE(documentos.contains(QStringLiteral("<h3>CEP com … dígitos <span class=\"n\">(25)</span></h3>")))
        << qPrintable(documentos);
    EXPECT_TRUE(documentos.contains(
        QStringLiteral("As primeiras 20 de 25; todas estão em <a href=\"documentos.csv\">documentos.csv</a>.")));
    EXPECT_TRUE(
        documentos.contains(QStringLiteral("<h3>CPF com dígitos verificadores errados <span "
                                           "class=\"n\">(1)</span></h3>")));
    EXPECT_TRUE(documentos.contains(
        QStringLiteral("<td>E_MAIL1</td><td>%1</td><td>%2</td>").arg(Escaped(kImg), Escaped(kImg.mid(1)))))
        << "the e-mail as the source held it and as stored, as text";
    EXPECT_EQ(documentos.count(QStringLiteral("<tr><td>CLIENTES</td>")), 20 + 1 + 1);

    EXPECT_TRUE(SectionOf(page, QStringLiteral("nao-gravadas"))
                    .contains(QStringLiteral("<tr><td>CLIENTES</td><td>2</td><td>2</td><td>sem nome</td></tr>")));
    EXPECT_TRUE(SectionOf(page, QStringLiteral("codigos"))
                    .contains(QStringLiteral("<tr><td>2</td><td>1234567</td><td>123456</td></tr>")));
    const QString criados = SectionOf(page, QStringLiteral("criados"));
    EXPECT_TRUE(criados.contains(QStringLiteral("<td>00005</td><td>%1 / SP</td>").arg(Escaped(kImg.toUpper()))))
        << qPrintable(criados);

    // likely duplicates: the created city beside the accented ones of the same
    // state (not the one of another state), the created group beside its twins
    const QString duplicados = SectionOf(page, QStringLiteral("duplicados"));
    EXPECT_TRUE(duplicados.contains(QStringLiteral(
        "<h3>CIDADES: CAMBUI, UF MG</h3>\n<div "
        "class=\"rolagem\">\n<table>\n<thead><tr><th>Código</th><th>Nome</th><th>Situação</th></tr></thead>\n"
        "<tbody>\n<tr><td>00001</td><td>CAMBUÍ</td><td>já existia</td></tr>\n<tr><td>00003</td><td>Cambuí</td><td>já "
        "existia</td></tr>\n"
        "<tr class=\"criado\"><td>00004</td><td>CAMBUI</td><td>criado nesta conversão</td></tr>\n</tbody>")))
        << qPrintable(duplicados);
    EXPECT_TRUE(duplicados.contains(QStringLiteral(
        "<h3>GRUPROD: ACOUGUE</h3>\n<div "
        "class=\"rolagem\">\n<table>\n<thead><tr><th>Código</th><th>Nome</th><th>Situação</th></tr></thead>\n"
        "<tbody>\n<tr><td>001</td><td>ACOUGUE</td><td>já existia</td></tr>\n<tr><td>002</td><td>Acougue</td><td>já "
        "existia</td></tr>\n"
        "<tr class=\"criado\"><td>003</td><td>AçOUGUE</td><td>criado nesta conversão</td></tr>\n</tbody>")))
        << qPrintable(duplicados);
    EXPECT_EQ(duplicados.count(QStringLiteral("<h3>")), 2);

    // a link to each spreadsheet of the folder
    const QStringList csvs = QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files);
    EXPECT_EQ(csvs.size(), 9);
    const QString arquivos = SectionOf(page, QStringLiteral("arquivos"));
    for (const QString& csv : csvs + QStringList{QStringLiteral("resumo.txt")})
        EXPECT_TRUE(arquivos.contains(QStringLiteral("<a href=\"%1\">%1</a>").arg(csv))) << qPrintable(csv);
}

// Headless Chromium opens the page as a person's browser does: no error in
// its console, the figures on the screen, and the source's markup as text.
TEST_F(ReportPageRun, ABrowserShowsTheFiguresAndTheSourceValuesAsText)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (scripts/test installs it)";
    ASSERT_FALSE(page.isEmpty());
    QTemporaryDir home;
    struct TShown {
        QString Dom;
        QStringList Console;
    };
    bool framed = false;  // the page opened in a frame: the frame's page may read it
    auto open = [&](const QString& file) {
        QTemporaryDir profile;
        const TConversorResult r = RunProgram(
            chromium,
            {QStringLiteral("--headless"),
             framed ? QStringLiteral("--allow-file-access-from-files") : QStringLiteral("--window-size=1280,900"),
             QStringLiteral("--virtual-time-budget=5000"), QStringLiteral("--no-sandbox"),
             QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
             QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
             QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + profile.path(),
             QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"), QStringLiteral("--dump-dom"),
             QUrl::fromLocalFile(file).toString()},
            ConversorEnvironment(home.path()), 120000);
        EXPECT_EQ(r.ExitCode, 0) << qPrintable(r.Err);
        TShown shown{r.Out, {}};
        static const QRegularExpression console(QStringLiteral(":CONSOLE[:(]"));
        for (const QString& line : r.Err.split(u'\n'))
            if (line.contains(console))
                shown.Console << line;
        return shown;
    };

    // the console's errors are seen: a page with a deliberate one first
    const QString broken = home.filePath(QStringLiteral("com-erro.html"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title></head><body>"
            "<script>funcaoQueNaoExiste();</script></body></html>");
    }
    const TShown error = open(broken);
    ASSERT_EQ(error.Console.size(), 1) << qPrintable(error.Console.join(u'\n'));
    EXPECT_TRUE(error.Console[0].contains(QStringLiteral("funcaoQueNaoExiste")));

    const TShown shown = open(folder + QStringLiteral("/relatorio.html"));

    // On a phone's width (390 pixels) nothing makes the page scroll sideways:
    // the page itself in a frame that wide, measured by the page around it.
    {
        const QString moldura = home.filePath(QStringLiteral("moldura.html"));
        QFile f(moldura);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title></head><body>"
                               "<iframe id=\"f\" src=\"%1\" style=\"width: 390px; height: 900px; border: 0\">"
                               "</iframe><script>window.onload = function () { var d = "
                               "document.getElementById('f').contentDocument.documentElement; document.title = "
                               "'largura ' + d.scrollWidth + ' de ' + d.clientWidth; };</script></body></html>")
                    .arg(QUrl::fromLocalFile(folder + QStringLiteral("/relatorio.html")).toString())
                    .toUtf8());
        f.close();
        framed = true;
        const TShown medido = open(moldura);
        framed = false;
        static const QRegularExpression titulo(QStringLiteral("<title>largura (\\d+) de (\\d+)</title>"));
        const QRegularExpressionMatch m = titulo.match(medido.Dom);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(medido.Dom.left(2000));
        EXPECT_GT(m.captured(2).toInt(), 300);  // 390 but for a scroll bar
        EXPECT_LE(m.captured(2).toInt(), 390);
        EXPECT_LE(m.captured(1).toInt(), m.captured(2).toInt());
    }
    EXPECT_TRUE(shown.Console.isEmpty()) << qPrintable(shown.Console.join(u'\n'));
    ASSERT_TRUE(shown.Dom.contains(QStringLiteral("Linhas de cada tabela da origem"))) << qPrintable(shown.Dom);
    // no element came from the data: the page itself has neither
    EXPECT_FALSE(shown.Dom.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    EXPECT_FALSE(shown.Dom.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    EXPECT_TRUE(shown.Dom.contains(Escaped(kScript).replace(QStringLiteral("&quot;"), QStringLiteral("\""))));
    EXPECT_TRUE(shown.Dom.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;")));
    for (const char* caption :
         {"CLIENTES: 28 lidas = 27 gravadas + 1 não gravada", "PRODUTOS: 4 lidas = 2 gravadas + 2 não gravadas"})
        EXPECT_TRUE(shown.Dom.contains(QStringLiteral("<figcaption>%1</figcaption>").arg(QString::fromUtf8(caption))))
            << caption;
    for (const char* bar : {">28</text>", ">27</text>", ">1</text>", ">2</text>", ">4</text>"})
        EXPECT_TRUE(shown.Dom.contains(QString::fromLatin1(bar))) << bar;
}
