// The window asks before a run deletes rows of the destination's own (rows
// no source row writes again): "Não" leaves every row of the destination as
// it was, with no copy; "Sim" goes on, and the results say what went.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "gui/DeletionQuestion.h"
#include "gui/ResultsDialog.h"
#include "gui/WindowFixture.h"
#include "support/DatabaseDump.h"

TEST_F(JanelaTest, ARunAsksBeforeDeletingTheDestinationsOwnRowsAndNaoChangesNothing)
{
    GruposNaOrigem(3);
    // A group only Vantoro has, code '050', which no source group writes again: the one row this
    // run would delete.
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('050', "
                                                    "'CADASTRADO NO VANTORO')"));
    dbs.Vantoro.Close();
    const TDatabaseDump antes = DumpDatabase(dbs.DestPath);
    TRunOptions opcoes;
    opcoes.PastaRelatorio = dbs.Folder() + QStringLiteral("/relatorio");
    janela->SetOpcoes(opcoes);
    EscolheOsDois();
    janela->chkGruposProdutos->setChecked(true);
    janela->SetPerguntaApagar({});  // the window's own question

    QString pergunta, lista;
    // listaAntes starts true and listaDepois false, so the checks below fail if the modal handler
    // never runs.
    bool listaAntes = true, listaDepois = false, naoPadrao = false;
    // Answers the modal question. It reads the question, opens the list with btnLista, notes
    // whether "Não" is the default button, and clicks "Não".
    QuandoModal([&](QWidget* modal) {
        auto* dialogo = qobject_cast<TDeletionQuestion*>(modal);
        ASSERT_NE(dialogo, nullptr);
        pergunta = dialogo->lblPergunta->text();
        listaAntes = dialogo->txtLista->isVisible();
        dialogo->btnLista->click();
        listaDepois = dialogo->txtLista->isVisible();
        lista = dialogo->txtLista->toPlainText();
        // Being the default button, "Não" is what Enter picks.
        naoPadrao = dialogo->btnNao->isDefault();
        dialogo->btnNao->click();
    });
    janela->btnConverter->click();
    EXPECT_EQ(pergunta, QStringLiteral("O destino tem 1 grupo de produtos que não vem da origem e será apagado. "
                                       "Continuar?"));
    EXPECT_FALSE(listaAntes);
    EXPECT_TRUE(listaDepois);
    EXPECT_EQ(lista, QStringLiteral("GRUPROD (1 grupo de produtos):\n  050  CADASTRADO NO VANTORO"));
    EXPECT_TRUE(naoPadrao);
    // A cancelled run shows no message box; the note in lblInfo says it.
    EXPECT_TRUE(caixas.empty());
    EXPECT_EQ(janela->lblInfo->text(), QStringLiteral("Conversão cancelada: nada foi alterado no destino. Relatório "
                                                      "da conversão: ") +
                                           QDir::toNativeSeparators(opcoes.PastaRelatorio));
    EXPECT_EQ(janela->Resultados(), nullptr);
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
    // No backup copy of the destination is made when the run is cancelled. After "Sim" there is
    // exactly one, checked at the end.
    EXPECT_TRUE(QDir(dbs.Folder()).entryList({QStringLiteral("VANTORO.FB.antes-*")}).isEmpty());

    // every table with every row as before
    janela->ibdVantoro.Close();
    // The window's connection is closed first, so the dump reads the file as the window leaves it.
    EXPECT_EQ(FirstDifference(antes, DumpDatabase(dbs.DestPath)), QString());

    // "Sim": the run goes on, and its results count the row it deleted
    Escolhe(janela->btnAbrirVantoro, dbs.DestPath);
    // Instead of the dialog, a callback records the question's text and answers "Sim".
    janela->SetPerguntaApagar([&](const TRowsToDelete& linhas) {
        perguntasApagar.push_back(linhas.Question());
        return true;
    });
    janela->btnConverter->click();
    // The question asked is word for word the one the dialog showed.
    EXPECT_EQ(perguntasApagar, std::vector<QString>{pergunta});
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Text, kSucesso);
    ASSERT_NE(janela->Resultados(), nullptr);
    EXPECT_TRUE(janela->Resultados()->Texto().contains(
        QStringLiteral("Linhas do destino que não vêm da origem: GRUPROD: 1 apagada (apagadas.csv)")))
        << janela->Resultados()->Texto().toStdString();
    // Only the three source groups remain; '050' is gone.
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO FROM GRUPROD ORDER BY 1")),
              (QStringList{QStringLiteral("0G1"), QStringLiteral("0G2"), QStringLiteral("0G3")}));
    EXPECT_EQ(QDir(dbs.Folder()).entryList({QStringLiteral("VANTORO.FB.antes-*")}).size(), 1);
}
