// After a run from the window, once its message box has closed, a dialog of
// what the run did: every row read accounted for, the counts of the report's
// lists, the safety copy and the report, whose page and folder it opens.
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "gui/ResultsDialog.h"
#include "gui/WindowFixture.h"
#include "support/DatabaseDump.h"
#include "support/TestFiles.h"

namespace {

// Five products; the destination refuses the stock row of one and the
// product row of another (a CHECK constraint on each).
class ResultadosTest : public JanelaTest {
protected:
    // Each test starts from the base fixture's two databases plus the refused products, with the
    // report folder set under the databases' folder. It hooks every message box so the box is
    // recorded with whether a results dialog already existed at that moment. Then it chooses both
    // databases and ticks products, so a test only needs to call Converte.
    void SetUp() override
    {
        JanelaTest::SetUp();
        AddRefusedProducts(dbs);
        pasta = dbs.Folder() + QStringLiteral("/relatorio");
        // the dialog comes only once the run's own box has closed
        janela->SetExibeMensagem([this](TMsgDlgType tipo, const QString& texto) {
            caixas.push_back({tipo, texto});
            // This gets one entry per box. The tests expect {false}, meaning the dialog is created
            // only after the run's box has been shown and closed.
            dialogoComACaixa.push_back(janela->Resultados() != nullptr);
        });
        EscolheOsDois();
        janela->chkProdutos->setChecked(true);
    }
    // Each test reads boxes and the dialog straight after the click, so the run, its box and its
    // dialog all finish inside this call. With pular true the refused rows are left out; with it
    // false the first refusal stops the run.
    void Converte(bool pular)
    {
        TRunOptions opcoes;
        opcoes.PastaRelatorio = pasta;
        opcoes.PularRejeitados = pular;
        janela->SetOpcoes(opcoes);
        janela->btnConverter->click();
    }
    // The safety copy is found by its name pattern in the databases' folder, so the test does not
    // need to know the suffix the run adds. QDir sorts by name by default, so this takes the last
    // name listed. It returns an empty string when no copy exists, and a native-separator path
    // otherwise.
    QString Copia() const
    {
        const QStringList copias = QDir(dbs.Folder()).entryList({QStringLiteral("VANTORO.FB.antes-*")});
        return copias.isEmpty() ? QString() : QDir::toNativeSeparators(dbs.Folder() + u'/' + copias.last());
    }

    // This is the report folder given to every run. The third test points it below a plain file so
    // that writing the report fails.
    QString pasta;
    std::vector<bool> dialogoComACaixa;
};

}  // namespace

TEST_F(ResultadosTest, AfterARunItsDialogAccountsForEveryRowAndOpensTheReportsPageAndFolder)
{
    // Skipping refusals, the run succeeds: of 5 products read, 3 are written and the 2 the
    // destination refused are left out.
    Converte(true);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtInformation);
    EXPECT_TRUE(caixas[0].Text.startsWith(kSucesso)) << caixas[0].Text.toStdString();
    // Exactly one box was shown, and the dialog did not exist yet while it was up.
    EXPECT_EQ(dialogoComACaixa, std::vector<bool>{false});
    TResultsDialog* d = janela->Resultados();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->isModal());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Resultado da conversão"));
    // Texto joins the dialog's sections with newlines in this order. The copy line is built from
    // Copia(), so it matches whatever name the run chose.
    EXPECT_EQ(d->Texto(), QStringList({
                                          kSucesso,
                                          QStringLiteral("Produtos: 5 lidas = 3 gravadas + 2 não gravadas (2 "
                                                         "recusadas pelo destino)."),
                                          QStringLiteral("Conferência: 11 linhas relidas, nenhuma diferença.\n"
                                                         "Colunas que o destino preenche sozinho, não conferidas: "
                                                         "PRODUTO.DT_CADASTRO, PRODUTO.DATA_ULT_ENT1, "
                                                         "PRODUTO.DATA_ULT_REAJUSTE, PRODUTO.DATA_ULT_ALTERACAO."),
                                          QStringLiteral("Documentos a conferir no sistema novo: 0"),
                                          QStringLiteral("Códigos cortados ou limpos no destino: 0"),
                                          QStringLiteral("Valores ajustados ao conjunto de caracteres do destino: 0"),
                                          QStringLiteral("Cadastros de apoio criados: GRUPROD 3, UNIDADES 2"),
                                          QStringLiteral("Linhas recusadas pelo destino e deixadas de fora: 2"),
                                          QStringLiteral("Texto gravado no destino em ISO8859_1 (o conjunto de "
                                                         "caracteres do destino)."),
                                          QStringLiteral("Cópia de segurança do destino, feita antes da conversão: "
                                                         "\"%1\".")
                                              .arg(Copia()),
                                          QStringLiteral("\"Desfazer a conversão\" põe a cópia de volta sobre o "
                                                         "destino e guarda o destino de agora ao lado dele."),
                                          QStringLiteral("Relatório da conversão: ") + QDir::toNativeSeparators(pasta),
                                      })
                              .join(u'\n'));
    // the label keeps saying where the report is
    EXPECT_EQ(janela->lblInfo->text(), QStringLiteral("Relatório da conversão: ") + QDir::toNativeSeparators(pasta));

    // The report was written, so opening its page is the default action.
    EXPECT_TRUE(d->btnAbrirRelatorio->isDefault());
    d->btnAbrirRelatorio->click();
    d->btnAbrirPasta->click();
    // enderecos records each address the window was asked to open, in click order: first the page,
    // then the folder.
    EXPECT_EQ(enderecos, (std::vector<QUrl>{QUrl::fromLocalFile(pasta + QStringLiteral("/relatorio.html")),
                                            QUrl::fromLocalFile(pasta)}));
    EXPECT_TRUE(d->lblAviso->isHidden());
    // a system that opens nothing: the dialog says so and stays
    abreEnderecos = false;
    // With abreEnderecos false the open fails. The hidden warning then appears with the page's
    // native path, and the dialog stays open.
    d->btnAbrirRelatorio->click();
    EXPECT_FALSE(d->lblAviso->isHidden());
    EXPECT_EQ(d->lblAviso->text(), QStringLiteral("Não foi possível abrir \"%1\": abra-o pelo gerenciador de arquivos.")
                                       .arg(QDir::toNativeSeparators(pasta + QStringLiteral("/relatorio.html"))));
    EXPECT_TRUE(d->isVisible());

    d->btnFechar->click();
    // Closing only schedules the dialog's deletion. Delivering the pending deferred deletes makes
    // it go away, so Resultados() returns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(janela->Resultados(), nullptr);
    // After the dialog is gone, every control of the window is enabled again.
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
}

TEST_F(ResultadosTest, AfterAFailedRunItsDialogSaysWhatStoppedItAndHowToGetTheDestinationBack)
{
    // Without skipping, the first refusal stops the run. Of 2 rows read, 1 written row is undone
    // and the 1 with the error is where it stopped, as lblTabelas says below.
    Converte(false);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(caixas[0].Text.startsWith(kErro)) << caixas[0].Text.toStdString();
    EXPECT_EQ(dialogoComACaixa, std::vector<bool>{false});
    TResultsDialog* d = janela->Resultados();
    ASSERT_NE(d, nullptr);
    // The dialog's headline is the first line of the error box.
    EXPECT_EQ(d->lblResultado->text(), caixas[0].Text.left(caixas[0].Text.indexOf(u'\n')));
    EXPECT_EQ(d->lblTabelas->text(),
              QStringLiteral("Produtos: 2 lidas = 0 gravadas + 0 não gravadas + 1 desfeitas + 1 com erro (a conversão "
                             "parou nela)."));
    const QString copia = Copia();
    ASSERT_FALSE(copia.isEmpty());
    EXPECT_EQ(d->lblCopia->text(),
              QStringLiteral("Cópia de segurança do destino, feita antes da conversão: \"%1\".\nO destino pode voltar "
                             "a como estava antes da conversão: feche os programas que o usam e copie \"%1\" sobre "
                             "\"%2\" (conversor --desfazer --dest \"%2\" faz isso e guarda o destino de agora ao "
                             "lado dele).\n\"Desfazer a conversão\" põe a cópia de volta sobre o destino e guarda o "
                             "destino de agora ao lado dele.")
                  .arg(copia, QDir::toNativeSeparators(dbs.DestPath)));
    EXPECT_EQ(d->lblRelatorio->text(), QStringLiteral("Relatório da conversão: ") + QDir::toNativeSeparators(pasta));
    EXPECT_TRUE(d->btnAbrirRelatorio->isEnabled());

    // "Desfazer a conversão", asked and confirmed: the destination is the copy again,
    // the file it replaced is kept, and the window has the destination attached again
    const TDatabaseDump antes = DumpDatabase(copia);
    // antes is the destination as the safety copy holds it, and convertido is the destination as
    // the failed run left it. They are compared after the undo.
    const TDatabaseDump convertido = DumpDatabase(dbs.DestPath);
    ASSERT_TRUE(d->btnDesfazer->isVisible());
    std::vector<QString> perguntas;
    bool resposta = false;
    // Every confirmation question is recorded, and the answer is whatever resposta holds at the
    // time of the click.
    janela->SetPergunta([&](const QString& texto) {
        perguntas.push_back(texto);
        return resposta;
    });
    d->btnDesfazer->click();  // "Não": nothing happens
    ASSERT_EQ(perguntas.size(), 1u);
    EXPECT_TRUE(perguntas[0].startsWith(
        QStringLiteral("Desfazer a conversão? O destino \"%1\" volta").arg(QDir::toNativeSeparators(dbs.DestPath))));
    // Answering "Não" shows no new box and renames nothing.
    EXPECT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(QDir(dbs.Folder()).entryList({QStringLiteral("VANTORO.FB.desfeito-*")}).isEmpty());
    resposta = true;
    // Once confirmed, the undo moves the current destination aside under the desfeito name and
    // reports with one information box.
    d->btnDesfazer->click();
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_EQ(caixas[1].Type, TMsgDlgType::mtInformation);
    const QStringList desfeitos = QDir(dbs.Folder()).entryList({QStringLiteral("VANTORO.FB.desfeito-*")});
    ASSERT_EQ(desfeitos.size(), 1);
    const QString desfeito = QDir::toNativeSeparators(dbs.Folder() + u'/' + desfeitos[0]);
    EXPECT_EQ(caixas[1].Text,
              QStringLiteral("A conversão foi desfeita: \"%1\" voltou a como estava na cópia de segurança \"%2\". O "
                             "arquivo que ele substituiu foi guardado como \"%3\".")
                  .arg(QDir::toNativeSeparators(dbs.DestPath), copia, desfeito));
    // The warning repeats the box, and the undo button turns off so the undo cannot run twice.
    EXPECT_EQ(d->lblAviso->text(), caixas[1].Text);
    EXPECT_FALSE(d->btnDesfazer->isEnabled());
    EXPECT_TRUE(janela->ibdVantoro.Connected());
    EXPECT_TRUE(janela->ibtTransacaoVantoro.InTransaction());
    // The window's transaction and connection are ended here, before the destination file is
    // dumped.
    janela->ibtTransacaoVantoro.SetActive(false);
    janela->ibdVantoro.Close();
    // An empty FirstDifference means no difference: the destination now equals the copy, and the
    // moved-aside file equals the run's result.
    EXPECT_EQ(FirstDifference(antes, DumpDatabase(dbs.DestPath)), QString());
    EXPECT_EQ(FirstDifference(convertido, DumpDatabase(desfeito)), QString());  // what the run left, kept
    EXPECT_TRUE(QFile::exists(copia));                                          // the copy stays
    // The destination is attached again through Abrir, so the next run has it.
    Escolhe(janela->btnAbrirVantoro, dbs.DestPath);

    // the next run takes the place of the dialog with its own
    d->btnFechar->click();
    // The second run skips refusals and succeeds, and its dialog replaces the old one.
    Converte(true);
    ASSERT_NE(janela->Resultados(), nullptr);
    EXPECT_EQ(janela->Resultados()->lblResultado->text(), kSucesso);
}

// A report that cannot be written stops no run: the dialog says why, and
// offers neither its page nor its folder.
TEST_F(ResultadosTest, AReportThatCouldNotBeWrittenIsSaidAndNotOffered)
{
    // A plain file is created here, so the report folder under it cannot be made and writing the
    // report fails.
    QFile arquivo(dbs.Folder() + QStringLiteral("/arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    pasta = arquivo.fileName() + QStringLiteral("/relatorio");
    // The run still ends with its single box and its dialog.
    Converte(true);
    ASSERT_EQ(caixas.size(), 1u);
    TResultsDialog* d = janela->Resultados();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->lblRelatorio->text().startsWith(QStringLiteral("O relatório da conversão não pôde ser gravado: ")))
        << d->lblRelatorio->text().toStdString();
    // With no report, neither open button works, and closing becomes the default action.
    EXPECT_FALSE(d->btnAbrirRelatorio->isEnabled());
    EXPECT_FALSE(d->btnAbrirPasta->isEnabled());
    EXPECT_TRUE(d->btnFechar->isDefault());
}
