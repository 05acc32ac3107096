// "Conferir" in the window's options: "Converter" compares the destination
// with what the conversion of the source writes, on copies, and the results
// dialog says what it found; neither file changes.
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

#include "gui/ResultsDialog.h"
#include "gui/WindowFixture.h"
#include "support/DatabaseDump.h"

namespace {

QByteArray Bytes(const QString& arquivo)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    return f.readAll();
}

const QString kSimulacao = QStringLiteral("Simulação concluída: o destino não foi alterado.");
const QString kNaoConferidas = QStringLiteral(
    "Colunas que o destino preenche sozinho, não conferidas: CLIENTE.DT_NASCIMENTO, CLIENTE.DT_ULTVENDA, "
    "CLIENTE.DT_VALCAD.");

}  // namespace

// Three clients converted through the window, then checked: the same (also a
// second time, when the window has let go of both files, whose bytes then
// stay as they are), and after one client's name was changed in Vantoro the
// results list that client and column. A run that converts afterwards
// attaches the source again.
TEST_F(JanelaTest, ConferirListsInItsResultsWhatTheDestinationHoldsOtherwiseChangingNeitherFile)
{
    for (int i = 1; i <= 3; ++i)
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIDADE, UF) VALUES (%1, "
                                                       "'Cliente %1', 'Cambuí', 'MG')")
                                            .arg(i));
    dbs.Origem.Close();
    dbs.Vantoro.Close();
    const QString pasta = dbs.Folder() + QStringLiteral("/relatorio");
    TRunOptions opcoes;
    opcoes.PastaRelatorio = pasta;
    janela->SetOpcoes(opcoes);
    EscolheOsDois();
    janela->chkClientes->setChecked(true);
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    ASSERT_EQ(caixas[0].Text, kSucesso);

    opcoes.Conferir = true;
    janela->SetOpcoes(opcoes);
    // One check; the text of its read-back in the results.
    auto confere = [&]() -> QString {
        caixas.clear();
        janela->btnConverter->click();
        EXPECT_EQ(caixas.size(), 1u);
        EXPECT_FALSE(janela->ibdOrigem.Connected());
        EXPECT_FALSE(janela->ibdVantoro.Connected());
        TResultsDialog* d = janela->Resultados();
        if (!d)
            ADD_FAILURE() << "no results";
        return d && d->lblConferencia->isVisible() ? d->lblConferencia->text() : QString();
    };

    // the first lets go of the files the window had attached: what they hold is the same
    const TDatabaseDump origem = DumpDatabase(dbs.SourcePath), destino = DumpDatabase(dbs.DestPath);
    EXPECT_EQ(confere(), QStringLiteral("Conferência: 3 linhas relidas, nenhuma diferença.\n") + kNaoConferidas);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(caixas[0].Text, kSimulacao);
    EXPECT_EQ(FirstDifference(origem, DumpDatabase(dbs.SourcePath)), QString());
    EXPECT_EQ(FirstDifference(destino, DumpDatabase(dbs.DestPath)), QString());

    QByteArray bytesOrigem = Bytes(dbs.SourcePath), bytesDestino = Bytes(dbs.DestPath);
    EXPECT_EQ(confere(), QStringLiteral("Conferência: 3 linhas relidas, nenhuma diferença.\n") + kNaoConferidas);
    EXPECT_TRUE(Bytes(dbs.SourcePath) == bytesOrigem) << "the source changed";
    EXPECT_TRUE(Bytes(dbs.DestPath) == bytesDestino) << "the destination changed";

    TestDatabases::Exec(dbs.Vantoro,
                        QStringLiteral("UPDATE CLIENTE SET NOME = 'NOME TROCADO' WHERE CODCLIENTE = '00000002'"));
    dbs.Vantoro.Close();
    bytesDestino = Bytes(dbs.DestPath);
    const QString linha = QStringLiteral(
        "Conferência: 3 linhas relidas, 1 diferença (1 alterado pelo destino; veja "
        "conferencia.csv).");
    EXPECT_EQ(confere(), QStringList({linha, kNaoConferidas,
                                      QStringLiteral("  CLIENTE 00000002 NOME: alterado pelo destino (gravado "
                                                     "\"CLIENTE 2\", no destino \"NOME TROCADO\")")})
                             .join(u'\n'));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(caixas[0].Text, QStringList({kSimulacao, linha,
                                           QStringLiteral("O destino não guarda o que a conversão da origem grava: as "
                                                          "diferenças estão no relatório da conversão "
                                                          "(conferencia.csv).")})
                                  .join(u'\n'));
    QFile csv(pasta + QStringLiteral("/conferencia.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("CLIENTE;00000002;NOME;CLIENTE 2;NOME TROCADO;alterado pelo destino\r\n"));
    EXPECT_TRUE(Bytes(dbs.SourcePath) == bytesOrigem) << "the source changed";
    EXPECT_TRUE(Bytes(dbs.DestPath) == bytesDestino) << "the destination changed";

    // converting again writes the source's names back
    opcoes.Conferir = false;
    janela->SetOpcoes(opcoes);
    caixas.clear();
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Text, kSucesso);
    EXPECT_TRUE(janela->ibdOrigem.Connected());
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT NOME FROM CLIENTE ORDER BY CODCLIENTE")),
              (QStringList{QStringLiteral("CLIENTE 1"), QStringLiteral("CLIENTE 2"), QStringLiteral("CLIENTE 3")}));
}
