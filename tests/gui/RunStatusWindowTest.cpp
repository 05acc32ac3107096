// What the window says around a run is true: "Parar" stops a run, and its
// results say what each table holds and undo it; a run its checks refuse leaves
// no copy and nothing of the run before it, a source that cannot be read is
// refused before anything is made, the gauge names the table and the time
// left covers the whole run, Qt's own dialogs speak Portuguese, and every
// button has its key and a focus mark one can see.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <set>

#include "base/TextRules.h"
#include "gui/GuiApplication.h"
#include "gui/OptionsDialog.h"
#include "gui/ResultsDialog.h"
#include "gui/WindowFixture.h"
#include "support/DatabaseDump.h"

using namespace std::chrono_literals;

namespace {

QString Texto(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList Entradas(const QString& pasta, const QString& padrao)
{
    return QDir(pasta).entryList({padrao}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(CountText, ThousandsAreSeparatedByAPointWhateverTheLocale)
{
    const std::pair<qint64, const char*> casos[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {30000, "30.000"}, {1234567, "1.234.567"}, {-45000, "-45.000"},
    };
    for (const auto& [n, texto] : casos)
        EXPECT_EQ(CountText(n), QString::fromLatin1(texto)) << n;
}

// Two group codes that become one destination code: the checks refuse the
// run before anything is emptied. No safety copy is left, the window shows
// nothing of the successful run before it (of another destination), and the
// results say only that nothing was changed, and why.
TEST_F(JanelaTest, ARefusedRunLeavesNoCopyAndNothingOfTheRunBefore)
{
    // a successful run into another destination first
    TestDatabases outros;
    TestDatabases::Exec(outros.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Bebidas')"));
    outros.Origem.Close();
    outros.Vantoro.Close();
    Escolhe(janela->btnAbrirOrigem, outros.SourcePath);
    Escolhe(janela->btnAbrirVantoro, outros.DestPath);
    janela->chkGruposProdutos->setChecked(true);
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    ASSERT_EQ(caixas[0].Text, kSucesso);
    EXPECT_TRUE(janela->lblCopiaSeguranca->text().startsWith(QStringLiteral("Cópia de segurança do destino: ")));
    ASSERT_NE(janela->Resultados(), nullptr);
    janela->Resultados()->btnFechar->click();

    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1001', 'Bebidas')"));
    TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('2001', 'Frios')"));
    dbs.Origem.Close();
    const TDatabaseDump antes = DumpDatabase(dbs.DestPath);
    EscolheOsDois();
    caixas.clear();
    rotulosNasCaixas.clear();
    janela->btnConverter->click();

    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(caixas[0].Text.startsWith(kErro + QStringLiteral("Registros diferentes da origem ficariam com o "
                                                                 "mesmo código no destino")))
        << qPrintable(caixas[0].Text);
    EXPECT_EQ(rotulosNasCaixas[0], QStringLiteral("Conferindo os bancos…"));  // what the run was doing
    EXPECT_TRUE(Entradas(dbs.Folder(), QStringLiteral("VANTORO.FB.antes-*")).isEmpty());
    EXPECT_TRUE(janela->lblCopiaSeguranca->text().isEmpty());
    EXPECT_TRUE(janela->lblInfo->text().startsWith(QStringLiteral("Relatório da conversão: ") +
                                                   QDir::toNativeSeparators(dbs.Folder())))
        << qPrintable(janela->lblInfo->text());

    TResultsDialog* d = janela->Resultados();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->lblResultado->text(), caixas[0].Text.left(caixas[0].Text.indexOf(u'\n')));
    EXPECT_EQ(d->lblTabelas->text(), QStringLiteral("Nada foi alterado no destino: a conversão foi recusada antes de "
                                                    "esvaziar qualquer tabela."));
    EXPECT_FALSE(d->Texto().contains(QStringLiteral("cópia"), Qt::CaseInsensitive)) << qPrintable(d->Texto());
    EXPECT_FALSE(d->btnDesfazer->isVisible());
    // the report says the same: refused, nothing changed, nothing "gravadas"
    const QStringList relatorios = Entradas(dbs.Folder(), QStringLiteral("VANTORO.FB.relatorio-*"));
    ASSERT_EQ(relatorios.size(), 1);
    const QString resumo = Texto(dbs.Folder() + u'/' + relatorios[0] + QStringLiteral("/resumo.txt"));
    EXPECT_TRUE(resumo.contains(QStringLiteral("Nada foi alterado no destino."))) << qPrintable(resumo);
    EXPECT_FALSE(resumo.contains(QStringLiteral("continuam vazias"))) << qPrintable(resumo);
    const QString pagina = Texto(dbs.Folder() + u'/' + relatorios[0] + QStringLiteral("/relatorio.html"));
    for (const char* falso : {"continuam vazias", "Todas as linhas lidas foram gravadas", "resultado ok"})
        EXPECT_FALSE(pagina.contains(QString::fromUtf8(falso))) << falso;
    EXPECT_TRUE(pagina.contains(QStringLiteral("<h3>GRUPROD &quot;001&quot; <span class=\"n\">(2)</span></h3>")));

    janela->ibtTransacaoVantoro.SetActive(false);
    janela->ibdVantoro.Close();
    EXPECT_EQ(FirstDifference(antes, DumpDatabase(dbs.DestPath)), QString());
}

// A table ticked with no source chosen, or with one that is no database: the
// window says so and starts nothing, so no copy and no report are made.
TEST_F(JanelaTest, ASourceThatCannotBeReadIsRefusedBeforeAnythingIsMade)
{
    Escolhe(janela->btnAbrirVantoro, dbs.DestPath);
    janela->chkGruposProdutos->setChecked(true);
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(caixas[0].Text, QStringLiteral("Nenhum banco de dados de origem foi escolhido. Escolha o arquivo do "
                                             "sistema anterior (*.FDB) com \"Abrir\" e converta de novo."));

    const QString lixo = dbs.Folder() + QStringLiteral("/LIXO.FDB");
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    Escolhe(janela->btnAbrirOrigem, lixo);  // its own error box
    ASSERT_EQ(caixas.size(), 2u);
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 3u);
    EXPECT_EQ(caixas[2].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(
        caixas[2].Text.startsWith(QStringLiteral("O banco de dados de origem não pôde ser aberto, e a "
                                                 "conversão não foi iniciada: nada foi alterado.\n")))
        << qPrintable(caixas[2].Text);
    EXPECT_TRUE(caixas[2].Text.contains(lixo)) << qPrintable(caixas[2].Text);
    // checking against it, which reads a copy of it, says the same of the file chosen
    TRunOptions conferir;
    conferir.Conferir = true;
    janela->SetOpcoes(conferir);
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 4u);
    EXPECT_EQ(caixas[3].Type, TMsgDlgType::mtError);
    EXPECT_EQ(caixas[3].Text, caixas[2].Text);

    EXPECT_TRUE(Entradas(dbs.Folder(), QStringLiteral("VANTORO.FB.*")).isEmpty());
    EXPECT_EQ(janela->Resultados(), nullptr);
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
}

// Clients then product groups, each row a second: the gauge says which of the
// two tables it shows, and the time left counts the groups still to come at
// the pace of the rows so far.
TEST_F(JanelaTest, TheGaugeNamesItsTableAndTheTimeLeftCoversTheWholeRun)
{
    for (int i = 1; i <= 2; ++i)
        TestDatabases::Exec(dbs.Origem,
                            QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (%1, 'Cliente %1')").arg(i));
    GruposNaOrigem(4);
    EscolheOsDois();
    janela->chkClientes->setChecked(true);
    janela->chkGruposProdutos->setChecked(true);
    std::chrono::nanoseconds agora = 100s;
    janela->SetRelogio([&] { return agora; });
    std::vector<QString> vistos;
    janela->AoProcessar = [&] {
        vistos.push_back(janela->Barra->text() + QStringLiteral(" | ") + janela->lblTempo->text());
        agora += 1s;
    };
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Text, kSucesso);
    const std::vector<QString> esperados = {
        QStringLiteral("0% | Decorrido 00:00:00"),  // the checks, before the first table
        QStringLiteral("Tabela 1 de 2 · 0% | Decorrido 00:00:01"),
        // a client a second: one more client and four groups
        QStringLiteral("Tabela 1 de 2 · 50% | Decorrido 00:00:02 · faltam cerca de 00:00:05"),
        QStringLiteral("Tabela 2 de 2 · 0% | Decorrido 00:00:03"),
        QStringLiteral("Tabela 2 de 2 · 25% | Decorrido 00:00:04 · faltam cerca de 00:00:03"),
        QStringLiteral("Tabela 2 de 2 · 50% | Decorrido 00:00:05 · faltam cerca de 00:00:02"),
        QStringLiteral("Tabela 2 de 2 · 75% | Decorrido 00:00:06 · faltam cerca de 00:00:01"),
    };
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(janela->Barra->text(), QStringLiteral("0%"));  // idle again
}

// Every button and box of the window and of its dialogs has a key of its
// own (Alt and the underlined letter), and the control the keyboard is on
// looks different from the others.
TEST_F(JanelaTest, EveryButtonHasItsKeyAndTheFocusShows)
{
    auto atalhos = [](QWidget* onde) {
        std::multiset<QChar> letras;
        QStringList semAtalho;
        for (QAbstractButton* b : onde->findChildren<QAbstractButton*>()) {
            static const QRegularExpression kAtalho(QStringLiteral("&([^&])"));
            const QRegularExpressionMatch m = kAtalho.match(b->text());
            if (!m.hasMatch())
                semAtalho << b->objectName();
            else
                letras.insert(m.captured(1).at(0).toLower());
        }
        EXPECT_TRUE(semAtalho.isEmpty()) << qPrintable(semAtalho.join(u' '));
        for (const QChar c : letras)
            EXPECT_EQ(letras.count(c), 1u) << QString(c).toStdString();
    };
    atalhos(janela.get());
    TOptionsDialog opcoes(TRunOptions{}, janela.get());
    atalhos(&opcoes);

    // the focus mark: a button with the keyboard on it is drawn otherwise
    auto& app = *static_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(ApplyVisualStyle(app, QStringLiteral("Turquoise Gray")).isEmpty());
    janela->activateWindow();
    janela->btnSair->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage semFoco = janela->btnConverter->grab().toImage();
    janela->btnConverter->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const bool comFoco = janela->btnConverter->hasFocus();
    const QImage focado = janela->btnConverter->grab().toImage();
    app.setStyleSheet(QString());
    if (!comFoco)
        GTEST_SKIP() << "this platform gives no focus to a window of the test";
    ASSERT_EQ(semFoco.size(), focado.size());
    int diferentes = 0;
    for (int y = 0; y < focado.height(); ++y)
        for (int x = 0; x < focado.width(); ++x) {
            const QColor a = semFoco.pixelColor(x, y), b = focado.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 120)
                ++diferentes;
        }
    // at least the ring around the button, in a colour far from its own
    EXPECT_GT(diferentes, focado.width() + focado.height()) << diferentes;
}

// Qt's own file dialog, as "Abrir" shows it, speaks Portuguese.
TEST(ProgramApplication, TheFileDialogSpeaksPortuguese)
{
    QFileDialog dialogo(nullptr, QStringLiteral("Abrir"), QDir::tempPath(), TFPrincipal::FiltroArquivo("FDB"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    for (const char* nome : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        const auto* rotulo = dialogo.findChild<QLabel*>(QString::fromLatin1(nome));
        ASSERT_NE(rotulo, nullptr) << nome;
        EXPECT_FALSE(rotulo->text().isEmpty()) << nome;
        for (const char* ingles : {"Look in:", "File &name:", "Files of type:"})
            EXPECT_NE(rotulo->text(), QString::fromLatin1(ingles)) << nome;
    }
}

// "Parar" during the second table: asked first ("Não" goes on), then the run
// stops before the next row, rolled back to the last commit. The box, the
// results, the summary and the page say what each table holds now and where
// the copy is, and "Desfazer a conversão" puts the destination back as it was.
TEST_F(JanelaTest, PararStopsTheRunAtTheNextRowAndItsResultsOfferToUndoIt)
{
    for (int i = 1; i <= 3; ++i)
        TestDatabases::Exec(dbs.Origem,
                            QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (%1, 'Cliente %1')").arg(i));
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('050', 'X')"));
    dbs.Vantoro.Close();
    GruposNaOrigem(5);
    const TDatabaseDump antes = DumpDatabase(dbs.DestPath);
    EscolheOsDois();
    janela->chkClientes->setChecked(true);
    janela->chkGruposProdutos->setChecked(true);
    EXPECT_FALSE(janela->btnParar->isEnabled());  // no run, nothing to stop
    std::vector<bool> pararNaRun;
    janela->AoProcessar = [&] {
        pararNaRun.push_back(janela->btnParar->isEnabled());
        if (janela->LabelCaption() == QStringLiteral("Convertendo Grupos de produtos - Registro 3 de 5")) {
            respostaDaPergunta = false;
            janela->btnParar->click();  // "Não"
            respostaDaPergunta = true;
            janela->btnParar->click();
        }
    };
    janela->btnConverter->click();

    ASSERT_EQ(perguntas.size(), 2u);
    EXPECT_TRUE(perguntas[0].startsWith(QStringLiteral("Parar a conversão? Ela para no próximo registro")));
    EXPECT_EQ(perguntas[1], perguntas[0]);
    EXPECT_EQ(std::count(pararNaRun.begin(), pararNaRun.end(), false), 0);  // enabled through the run
    EXPECT_FALSE(janela->btnParar->isEnabled());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtError);
    const QStringList copias = Entradas(dbs.Folder(), QStringLiteral("VANTORO.FB.antes-*"));
    ASSERT_EQ(copias.size(), 1);
    const QString copia = QDir::toNativeSeparators(dbs.Folder() + u'/' + copias[0]);
    const QString estado = QStringLiteral(
        "- clientes: convertida (linhas gravadas: 3).\n- grupos: esvaziada pela conversão; as 2 linhas "
        "que ela gravou foram desfeitas.");
    EXPECT_EQ(caixas[0].Text,
              QStringLiteral(
                  "A conversão foi interrompida a pedido do usuário antes do registro 3 de 5 da tabela de "
                  "origem GRUPO_PRODUTOS.\nO que a conversão gravou depois do último ponto confirmado foi "
                  "desfeito. Como ficou cada tabela:\n%1\nO destino pode voltar a como estava antes da "
                  "conversão: feche os programas que o usam e copie \"%2\" sobre \"%3\" (conversor --desfazer --dest "
                  "\"%3\" faz isso e guarda o destino de agora ao lado dele).")
                  .arg(estado, copia, QDir::toNativeSeparators(dbs.DestPath)));
    EXPECT_EQ(TestDatabases::Count(janela->ibdVantoro, QStringLiteral("CLIENTE")), 3);
    EXPECT_EQ(TestDatabases::Count(janela->ibdVantoro, QStringLiteral("GRUPROD")), 0);

    TResultsDialog* d = janela->Resultados();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->lblResultado->text(), caixas[0].Text.left(caixas[0].Text.indexOf(u'\n')));
    EXPECT_EQ(d->lblEstado->text(),
              QStringLiteral("Como ficou cada tabela do destino:\n- Clientes: convertida (linhas gravadas: 3).\n- "
                             "Grupos de Produtos: esvaziada pela conversão; as 2 linhas que ela gravou foram "
                             "desfeitas."));
    EXPECT_TRUE(d->lblCopia->text().contains(copia));
    ASSERT_TRUE(d->btnDesfazer->isVisible());
    const QStringList relatorios = Entradas(dbs.Folder(), QStringLiteral("VANTORO.FB.relatorio-*"));
    ASSERT_EQ(relatorios.size(), 1);
    const QString pasta = dbs.Folder() + u'/' + relatorios[0];
    EXPECT_TRUE(Texto(pasta + QStringLiteral("/resumo.txt")).contains(QString(estado).replace(u'\n', "\r\n")));
    EXPECT_TRUE(Texto(pasta + QStringLiteral("/relatorio.html")).contains(estado));

    d->btnDesfazer->click();
    ASSERT_EQ(perguntas.size(), 3u);
    EXPECT_TRUE(perguntas[2].startsWith(QStringLiteral("Desfazer a conversão?")));
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_EQ(caixas[1].Type, TMsgDlgType::mtInformation) << qPrintable(caixas[1].Text);
    janela->ibtTransacaoVantoro.SetActive(false);
    janela->ibdVantoro.Close();
    EXPECT_EQ(FirstDifference(antes, DumpDatabase(dbs.DestPath)), QString());
}
