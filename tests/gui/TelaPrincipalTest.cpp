// The main window, offscreen and on a real X server, with its real connections on fresh databases.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

#include "db/DatabaseError.h"
#include "gui/GuiApplication.h"
#include "gui/TelaPrincipal.h"
#include "gui/WindowFixture.h"
#include "run/PasswordSetting.h"
#include "run/ProgramVersion.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"

TEST_F(JanelaTest, StartsWithEmptyDisabledPathsNothingTickedAndEveryButtonEnabled)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Conversor Lavrantino ") + ProgramVersion());
    // One fixed size, with minimum equal to maximum, and a minimize but no maximize button.
    EXPECT_EQ(janela->size(), QSize(629, 301));
    EXPECT_EQ(janela->minimumSize(), janela->maximumSize());
    EXPECT_FALSE(janela->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(janela->windowFlags() & Qt::WindowMinimizeButtonHint);

    // Both path fields start empty and disabled.
    for (QLineEdit* e : {janela->edtCaminhoBDOrigem, janela->edtCaminhoBDDestino}) {
        EXPECT_TRUE(e->text().isEmpty());
        EXPECT_FALSE(e->isEnabled());
    }
    for (QCheckBox* c : {janela->chkClientes, janela->chkFornecedores, janela->chkProdutos, janela->chkGruposProdutos})
        EXPECT_FALSE(c->isChecked());
    // Habilitados reads five controls in order: both Abrir buttons, Converter, Sair and the tables
    // group box.
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
    EXPECT_FALSE(janela->ibdOrigem.Connected());
    EXPECT_FALSE(janela->ibdVantoro.Connected());
    EXPECT_TRUE(janela->ibdVantoro.DatabaseName().isEmpty());
    // The gauge starts at 0 of a 0 to 100 range and shows "0%".
    EXPECT_EQ(janela->Barra->minimum(), 0);
    EXPECT_EQ(janela->Barra->maximum(), 100);
    EXPECT_EQ(janela->Barra->value(), 0);
    EXPECT_EQ(janela->Barra->text(), QStringLiteral("0%"));
}

TEST_F(JanelaTest, ControlsShowTheirCaptionsWholeWithoutOverlapAndInTabOrder)
{
    struct Controle {
        QWidget* W;
        const char* Nome;
        QWidget* Pai;
        QString Texto;
        bool Negrito;
    };
    Janela& j = *janela;
    // a long progress text, so that the label has to grow with it
    j.SetLabelCaption(QStringLiteral("Convertendo Grupos de produtos - Registro 123.456 de 123.456"));
    // Each row holds the widget, its expected object name, parent, caption (empty where no caption
    // is checked) and whether its font is bold.
    const Controle controles[] = {
        {j.lblInfo, "lblInfo", &j, j.LabelCaption(), true},
        {j.Label3, "Label3", &j, QStringLiteral("Caminho do Banco de Dados do Cliente:"), true},
        {j.Label1, "Label1", &j, QStringLiteral("Caminho do Banco de Dados Vantoro: "), true},
        {j.Barra, "Barra", &j, {}, false},
        {j.pnlCabecalho, "pnlCabecalho", &j, {}, false},
        {j.imgLogo, "imgLogo", j.pnlCabecalho, {}, false},
        {j.imgComp, "imgComp", j.pnlCabecalho, {}, false},
        {j.Label2, "Label2", j.pnlCabecalho, QStringLiteral("Ferramenta de Conversão de Dados - Lavrantino"), true},
        {j.edtCaminhoBDOrigem, "edtCaminhoBDOrigem", &j, {}, false},
        {j.btnAbrirOrigem, "btnAbrirOrigem", &j, QStringLiteral("Abrir"), false},
        {j.btnAbrirVantoro, "btnAbrirVantoro", &j, QStringLiteral("Abrir"), false},
        {j.edtCaminhoBDDestino, "edtCaminhoBDDestino", &j, {}, false},
        {j.btnConverter, "btnConverter", &j, QStringLiteral("Converter"), false},
        {j.btnSair, "btnSair", &j, QStringLiteral("Sair"), false},
        {j.gbxTabelasConverter, "gbxTabelasConverter", &j, QStringLiteral("Tabelas à converter"), true},
        {j.chkClientes, "chkClientes", j.gbxTabelasConverter, QStringLiteral("Clientes"), false},
        {j.chkFornecedores, "chkFornecedores", j.gbxTabelasConverter, QStringLiteral("Fornecedores"), false},
        {j.chkProdutos, "chkProdutos", j.gbxTabelasConverter, QStringLiteral("Produtos"), false},
        {j.chkGruposProdutos, "chkGruposProdutos", j.gbxTabelasConverter, QStringLiteral("Grupos de Produtos"), false},
    };
    for (const Controle& c : controles) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(c.W->objectName(), QString::fromLatin1(c.Nome));
        EXPECT_EQ(c.W->parentWidget(), c.Pai);
        EXPECT_EQ(c.W->font().bold(), c.Negrito);
        // Labels showing a pixmap, the header's pictures, skip the caption checks.
        if (auto* l = qobject_cast<QLabel*>(c.W); l && l->pixmap().isNull()) {
            EXPECT_EQ(l->text(), c.Texto);
            EXPECT_GE(l->width(), l->sizeHint().width());  // a caption is never cut
        }
        if (auto* b = qobject_cast<QAbstractButton*>(c.W)) {
            // the caption as described, one of its letters marked as its key ("&Abrir")
            EXPECT_EQ(QString(b->text()).remove(u'&'), c.Texto);
            EXPECT_EQ(b->text().count(u'&'), 1);
            // Buttons and check boxes must also be at least as wide as their size hint.
            EXPECT_GE(b->width(), b->sizeHint().width());
            if (auto* p = qobject_cast<QPushButton*>(b)) {
                const QIcon& i = p->icon();
                // Each push button's icon must render differently when disabled, compared as
                // 16-pixel images.
                EXPECT_NE(i.pixmap(16, QIcon::Normal).toImage(), i.pixmap(16, QIcon::Disabled).toImage());
            }
        }
        if (auto* g = qobject_cast<QGroupBox*>(c.W)) {
            EXPECT_EQ(g->title(), c.Texto);
        }
        // no control covers a neighbour (the header's pictures and title share its white panel)
        for (const Controle& outro : controles) {
            // Geometry is relative to the parent, so only siblings are compared.
            if (&outro != &c && outro.Pai == c.Pai && c.Pai != j.pnlCabecalho) {
                EXPECT_FALSE(c.W->geometry().intersects(outro.W->geometry())) << outro.Nome;
            }
        }
    }
    EXPECT_FALSE(j.imgLogo->pixmap().isNull());
    EXPECT_FALSE(j.imgComp->pixmap().isNull());
    // The header title's font is sized in pixels, 15.
    EXPECT_EQ(j.Label2->font().pixelSize(), 15);

    // Tab order: "Produtos" before "Grupos de Produtos", although it stands to its right.
    const std::vector<QWidget*> esperada = {j.pnlCabecalho,    j.edtCaminhoBDOrigem,  j.btnAbrirOrigem,
                                            j.btnAbrirVantoro, j.edtCaminhoBDDestino, j.btnConverter,
                                            j.btnSair,         j.gbxTabelasConverter, j.chkClientes,
                                            j.chkFornecedores, j.chkProdutos,         j.chkGruposProdutos};
    std::vector<QWidget*> ordem;
    // The focus chain is walked from the window round back to it; widgets not in the expected list
    // are skipped rather than failing the order.
    for (QWidget* w = j.nextInFocusChain(); w != &j; w = w->nextInFocusChain())
        if (std::find(esperada.begin(), esperada.end(), w) != esperada.end())
            ordem.push_back(w);
    EXPECT_EQ(ordem, esperada);
}

TEST_F(JanelaTest, AbrirAttachesTheChosenFileAndACancelledDialogLeavesItDetachedWithItsPath)
{
    // Each Escolhe queues one answer and clicks; the recorder logs each dialog's start folder and
    // filter in pedidos.
    Escolhe(janela->btnAbrirOrigem, dbs.SourcePath);
    Escolhe(janela->btnAbrirVantoro, dbs.DestPath);
    ASSERT_TRUE(caixas.empty()) << caixas.front().Text.toStdString();
    ASSERT_EQ(pedidos.size(), 2u);
    // Both dialogs open in the executable's directory.
    EXPECT_EQ(pedidos[0].Pasta, QCoreApplication::applicationDirPath());
    EXPECT_EQ(pedidos[1].Pasta, QCoreApplication::applicationDirPath());
#ifndef Q_OS_WIN
    // Outside Windows each filter lists both the upper- and lower-case extension.
    EXPECT_EQ(pedidos[0].Filtro, QStringLiteral("*.FDB (*.FDB *.fdb)"));
    EXPECT_EQ(pedidos[1].Filtro, QStringLiteral("*.FB (*.FB *.fb)"));
#endif
    EXPECT_EQ(janela->edtCaminhoBDOrigem->text(), dbs.SourcePath);
    EXPECT_EQ(janela->edtCaminhoBDDestino->text(), dbs.DestPath);
    // The destination connection keeps the chosen file as its name.
    EXPECT_EQ(janela->ibdVantoro.DatabaseName(), dbs.DestPath);
    EXPECT_TRUE(janela->ibdOrigem.Connected());
    EXPECT_TRUE(janela->ibtTransacaoOrigem.InTransaction());
    EXPECT_TRUE(janela->ibtTransacaoVantoro.InTransaction());
    // The destination's connection parameters carry the password from DatabasePassword.
    EXPECT_TRUE(janela->ibdVantoro.Params().contains(QStringLiteral("password=") + DatabasePassword()));

    // Opened again and cancelled: work in the transaction is rolled back, the path stays.
    TIBQuery q(&janela->ibdVantoro);
    // An uncommitted row in the destination's transaction.
    q.SQL().SetText(QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')"));
    q.ExecSQL();
    // No answer is queued, so the dialog returns an empty string, taken as a cancel.
    janela->btnAbrirVantoro->click();
    EXPECT_FALSE(janela->ibdVantoro.Connected());
    EXPECT_FALSE(janela->ibtTransacaoVantoro.InTransaction());
    EXPECT_EQ(janela->edtCaminhoBDDestino->text(), dbs.DestPath);
    // Counted through the fixture's own connection: zero, so the insert was rolled back, not
    // committed.
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("UNIDADES")), 0);
    EXPECT_TRUE(caixas.empty());
}

TEST_F(JanelaTest, ConverterChecksTheDestinationPathThenItsConnection)
{
    janela->chkGruposProdutos->setChecked(true);
    Escolhe(janela->btnAbrirOrigem, dbs.SourcePath);
    // Origin chosen, destination never: the empty-path warning comes before any connection
    // attempt.
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(caixas[0].Text, kCaminhoVazio);
    EXPECT_FALSE(janela->ibdVantoro.Connected());  // no connection check, no run

    // A destination chosen, then its dialog opened again and cancelled: detached, path kept.
    Escolhe(janela->btnAbrirVantoro, dbs.DestPath);
    // The second click finds no queued answer: a cancel that detaches but keeps the path, so the
    // path check passes and the connection check warns.
    janela->btnAbrirVantoro->click();
    caixas.clear();
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(caixas[0].Text, kSemConexao);
    EXPECT_FALSE(janela->ibtTransacaoVantoro.InTransaction());
    // A refused run leaves every control enabled.
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
}

TEST_F(JanelaTest, AFileThatIsNoDatabaseReachesTheGeneralErrorReport)
{
    // A file of plain text under a database-like name.
    const QString lixo = dbs.Folder() + QStringLiteral("/LIXO.FB");
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é um banco de dados");
    }
    // Opening it fails at once with an error box naming the file; the path stays in the field,
    // unconnected.
    Escolhe(janela->btnAbrirVantoro, lixo);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(caixas[0].Text.contains(QStringLiteral("LIXO.FB"))) << caixas[0].Text.toStdString();
    EXPECT_EQ(janela->edtCaminhoBDDestino->text(), lixo);
    EXPECT_FALSE(janela->ibdVantoro.Connected());
    EXPECT_EQ(Habilitados(), kTodosHabilitados);

    // Converter then reports it like any unconnected destination.
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_EQ(caixas[1].Text, kSemConexao);
}

// Any other handler's failure that reaches the application is reported the same way.
TEST_F(JanelaTest, AFailureEscapingAnEventHandlerIsReportedNotFatal)
{
    // An object whose event handler throws a database error; sending it an event is expected to
    // return false, with the error's text shown as an error box instead of ending the process.
    struct Falha : QObject {
        bool event(QEvent*) override { throw EDatabaseError(QStringLiteral("falhou no evento")); }
    } objeto;
    // FPrincipal points the report at this window's recorder; TearDown clears it.
    FPrincipal = janela.get();
    QEvent evento(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&objeto, &evento));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(caixas[0].Text, QStringLiteral("falhou no evento"));
}

TEST_F(JanelaTest, ParameterListHasSixBareNamesThenTheTickedBoxesInTheirOrder)
{
    struct Caso {
        const char* Nome;
        std::vector<QCheckBox*> Marcadas;
        QStringList Valores;
    };
    // Six bare names always come first, whatever is ticked.
    const QStringList nomes = {QStringLiteral("CLIENTES"),           QStringLiteral("FORNECEDORES"),
                               QStringLiteral("GRUPOSPRODUTOS"),     QStringLiteral("PRODUTOS"),
                               QStringLiteral("CAMINHO BD DESTINO"), QStringLiteral("CAMINHO BD ORIGEM")};
    // Worked case: "todas" ticks Produtos, Clientes, Grupos and Fornecedores in that order, yet
    // the values come out CLIENTES, FORNECEDORES, GRUPOSPRODUTOS, PRODUTOS, the same order as the
    // names.
    const Caso casos[] = {
        {"nenhuma", {}, {}},
        {"produtos e grupos",
         {janela->chkProdutos, janela->chkGruposProdutos},
         {QStringLiteral("GRUPOSPRODUTOS=S"), QStringLiteral("PRODUTOS=S")}},
        {"todas",
         {janela->chkProdutos, janela->chkClientes, janela->chkGruposProdutos, janela->chkFornecedores},
         {QStringLiteral("CLIENTES=S"), QStringLiteral("FORNECEDORES=S"), QStringLiteral("GRUPOSPRODUTOS=S"),
          QStringLiteral("PRODUTOS=S")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // Every box is set in each case, so nothing carries over from the previous case.
        for (QCheckBox* b :
             {janela->chkClientes, janela->chkFornecedores, janela->chkProdutos, janela->chkGruposProdutos})
            b->setChecked(std::find(c.Marcadas.begin(), c.Marcadas.end(), b) != c.Marcadas.end());
        TStringList lista;
        // The list is first filled with the names, then the ticked values are appended.
        janela->pIniciaListaParametros(lista);
        janela->pCarregaParametros(lista);
        EXPECT_EQ(lista.Lines(), nomes + c.Valores);
    }
}

TEST_F(JanelaTest, SairRollsBackTheDestinationTransactionAndCloses)
{
    EscolheOsDois();
    TIBQuery q(&janela->ibdVantoro);
    q.SQL().SetText(QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')"));
    q.ExecSQL();
    ASSERT_TRUE(janela->ibtTransacaoVantoro.InTransaction());
    janela->btnSair->click();
    EXPECT_FALSE(janela->ibtTransacaoVantoro.InTransaction());
    EXPECT_FALSE(janela->isVisible());
    // Zero rows through a separate connection: rolled back before the window hid.
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("UNIDADES")), 0);
    // Closing shows no box.
    EXPECT_TRUE(caixas.empty());
}

TEST_F(JanelaTest, NothingTickedCommitsAndReportsSuccess)
{
    EscolheOsDois();
    TIBQuery q(&janela->ibdVantoro);
    q.SQL().SetText(QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')"));
    q.ExecSQL();
    // With nothing ticked the run still commits the open transaction, so the earlier row survives.
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(caixas[0].Text, kSucesso);
    EXPECT_FALSE(janela->ibtTransacaoVantoro.InTransaction());
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("UNIDADES")), 1);
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
}

TEST(VisualStyle, TheCarriedStyleAppliesAndAMissingOneIsReported)
{
    auto& app = *static_cast<QApplication*>(QCoreApplication::instance());
    // An empty string means the named style was applied; it brings a stylesheet that styles the
    // progress bar's chunk.
    EXPECT_TRUE(ApplyVisualStyle(app, QStringLiteral("Turquoise Gray")).isEmpty());
    EXPECT_TRUE(app.styleSheet().contains(QStringLiteral("QProgressBar::chunk")));
    // An unknown style returns a message quoting its name.
    const QString falha = ApplyVisualStyle(app, QStringLiteral("Sem Estilo"));
    EXPECT_TRUE(falha.contains(QStringLiteral("\"Sem Estilo\""))) << falha.toStdString();
    EXPECT_TRUE(app.styleSheet().contains(QStringLiteral("QProgressBar::chunk")));  // the look stays as it was
    // Cleared so that later tests run without the stylesheet.
    app.setStyleSheet(QString());
}

TEST(ProgramApplication, QtsOwnTextsArePortugueseAndTheDesktopEntryIsNamed)
{
    // The application object of main(): whatever the locale the tests run in.
    QMessageBox box;
    // The standard button texts come from Qt's translations, which must be Portuguese.
    box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Save);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), QStringLiteral("Salvar"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("conversor-lavrantino"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), ProgramVersion());
}

TEST_F(JanelaTest, ARunDisablesTheControlsShowsEachRowAndEnablesThemAgain)
{
    GruposNaOrigem(3);
    EscolheOsDois();
    janela->chkGruposProdutos->setChecked(true);
    janela->SetIntervaloPintura(std::chrono::nanoseconds(0));  // every row reaches the screen
    std::vector<std::vector<bool>> estados;
    std::vector<QString> rotulos;
    std::vector<QString> naTela;
    std::vector<int> barraNaTela;
    std::vector<int> progresso;
    // Each look records the enabled controls, the caption, the label on screen, the gauge on
    // screen and the gauge's own value.
    janela->AoProcessar = [&] {
        estados.push_back(Habilitados());
        rotulos.push_back(janela->LabelCaption());
        naTela.push_back(janela->lblInfo->text());
        barraNaTela.push_back(janela->Barra->value());
        progresso.push_back(janela->GaugeProgress());
    };
    janela->btnConverter->click();

    const QString texto = QStringLiteral("Convertendo Grupos de produtos - Registro %1 de 3");
    const std::vector<QString> linhas = {texto.arg(1), texto.arg(2), texto.arg(3)};
    // One look per row, each caption naming that row of 3.
    EXPECT_EQ(rotulos, linhas);
    EXPECT_EQ(naTela, linhas);
    // With a zero interval the painted gauge equals the gauge's value at every look.
    EXPECT_EQ(barraNaTela, progresso);
    for (const auto& e : estados)
        EXPECT_EQ(e, kTodosDesabilitados);
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(caixas[0].Text, kSucesso);
    // All three groups were written and committed.
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("GRUPROD")), 3);
    EXPECT_FALSE(janela->ibtTransacaoVantoro.InTransaction());
    // not the last row's caption: once the box has closed, where the run's report is
    EXPECT_TRUE(rotulosNasCaixas[0].isEmpty());
    const QString prefixo = QStringLiteral("Relatório da conversão: ");
    ASSERT_TRUE(janela->lblInfo->text().startsWith(prefixo)) << janela->lblInfo->text().toStdString();
    // The rest of the label is the report's folder, which sits beside the destination file.
    const QString pasta = janela->lblInfo->text().mid(prefixo.size());
    EXPECT_EQ(QFileInfo(pasta).absolutePath(), QFileInfo(dbs.DestPath).absolutePath());
    QFile resumo(pasta + QStringLiteral("/resumo.txt"));
    ASSERT_TRUE(resumo.open(QIODevice::ReadOnly));
    // The summary balances rows read against rows written and not written.
    EXPECT_TRUE(QString::fromUtf8(resumo.readAll())
                    .contains(QStringLiteral("GRUPO_PRODUTOS: 3 lidas = 3 gravadas + 0 não gravadas")));
    // The gauge is back to "0%" after the run.
    EXPECT_EQ(janela->Barra->text(), QStringLiteral("0%"));
}

// A destination that declares no character set is written in Windows-1252 by
// the window too: one byte per character, as the shop's programs read it.
TEST_F(JanelaTest, ADestinationOfNoCharacterSetIsWrittenInWindows1252)
{
    // A fresh pair of databases built with the two character-set names given, used in place of the
    // fixture's.
    TestDatabases semConjunto(QStringLiteral("WIN1252"), QStringLiteral("NONE"));
    TestDatabases::Exec(semConjunto.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Café € “x”')"));
    semConjunto.Origem.Close();
    semConjunto.Vantoro.Close();
    Escolhe(janela->btnAbrirOrigem, semConjunto.SourcePath);
    Escolhe(janela->btnAbrirVantoro, semConjunto.DestPath);
    janela->chkGruposProdutos->setChecked(true);
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Text, kSucesso);
    // A separate connection to the destination.
    TIBDatabase utf8;
    utf8.SetDatabaseName(semConjunto.DestPath);
    // Casting to OCTETS compares the stored bytes themselves with the expected byte string,
    // whatever the connection's character set.
    EXPECT_EQ(
        TestDatabases::Scalar(utf8, QStringLiteral("SELECT COUNT(*) FROM GRUPROD WHERE CAST(DESCRICAO AS "
                                                   "VARCHAR(60) CHARACTER SET OCTETS) = x'436166E9208020937894'")),
        QStringLiteral("1"));
}

// Painting every row would cost more than converting it: within the interval
// the screen keeps what it showed, and the run's end shows the closing values.
TEST_F(JanelaTest, DuringARunTheScreenIsRepaintedAtMostOncePerInterval)
{
    GruposNaOrigem(3);
    EscolheOsDois();
    janela->chkGruposProdutos->setChecked(true);
    // An hour-long interval: after the first paint no repaint falls due during the run.
    janela->SetIntervaloPintura(std::chrono::hours(1));
    std::vector<QString> naTela;
    janela->AoProcessar = [&] { naTela.push_back(janela->lblInfo->text()); };
    janela->btnConverter->click();

    // the first row is shown at once after the copy's notice; the others wait for the interval
    EXPECT_EQ(naTela, std::vector<QString>(3, QStringLiteral("Convertendo Grupos de produtos - Registro 1 de 3")));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Text, kSucesso);
    // At the end the label and gauge show the closing values even though the interval has not
    // passed.
    EXPECT_TRUE(janela->lblInfo->text().startsWith(QStringLiteral("Relatório da conversão: ")));
    EXPECT_EQ(janela->Barra->text(), QStringLiteral("0%"));
}

TEST_F(JanelaTest, ClosingDuringARunAsksStopsItRollsItBackAndThenCloses)
{
    // Five rows; at the second look the window is closed twice from inside the run.
    GruposNaOrigem(5);
    EscolheOsDois();
    janela->chkGruposProdutos->setChecked(true);
    int linhas = 0;
    bool visivelAposFechar = false;
    janela->AoProcessar = [&] {
        if (++linhas == 2) {
            respostaDaPergunta = false;  // "Não": the run goes on
            janela->close();
            // The second close is answered yes: the run is asked to stop, but the window stays
            // shown until the run has unwound.
            respostaDaPergunta = true;
            janela->close();
            visivelAposFechar = janela->isVisible();
        }
    };
    janela->btnConverter->click();

    EXPECT_TRUE(visivelAposFechar);
    // Both closes asked the question.
    ASSERT_EQ(perguntas.size(), 2u);
    EXPECT_TRUE(perguntas[0].startsWith(QStringLiteral("Parar a conversão?")));
    EXPECT_EQ(linhas, 2);  // the run stopped before the row it was at
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtError);
    // The message names the row the run was about to convert, 2 of 5, and the source table.
    EXPECT_TRUE(
        caixas[0].Text.startsWith(QStringLiteral("A conversão foi interrompida a pedido do usuário antes do "
                                                 "registro 2 de 5 da tabela de origem GRUPO_PRODUTOS.")))
        << qPrintable(caixas[0].Text);
    // While that box was up the label still showed row 2's caption.
    EXPECT_EQ(rotulosNasCaixas[0], QStringLiteral("Convertendo Grupos de produtos - Registro 2 de 5"));
    EXPECT_FALSE(janela->ibtTransacaoVantoro.InTransaction());
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("GRUPROD")), 0);  // row 1 rolled back
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
    // The postponed close takes effect once events are processed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(JanelaTest, ARunThatFailsIsReportedAndLeavesTheControlsEnabled)
{
    // a destination the run cannot write: the run's checks refuse it
    GruposNaOrigem(2);
    // With GRUPROD dropped the run cannot write groups; the connection is closed so the window can
    // open the file.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DROP TABLE GRUPROD"));
    dbs.Vantoro.Close();
    EscolheOsDois();
    janela->chkGruposProdutos->setChecked(true);
    janela->btnConverter->click();
    // One error box, prefixed by kErro, after which the controls are enabled, the transaction has
    // ended and the gauge is reset.
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(caixas[0].Text.startsWith(kErro)) << caixas[0].Text.toStdString();
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
    EXPECT_FALSE(janela->ibtTransacaoVantoro.InTransaction());
    EXPECT_EQ(janela->Barra->text(), QStringLiteral("0%"));
}
