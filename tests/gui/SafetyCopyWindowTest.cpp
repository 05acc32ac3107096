// The window's safety copy of the destination: made before a run that
// empties tables, named on the window, refused for the same file twice.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "gui/TelaPrincipal.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"

namespace {

// Its own window rather than JanelaTest's, with one source group and a destination group "050"
// that no source row yields, so a Grupos run must delete from the destination.
class CopiaNaJanela : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Bebidas')"));
        TestDatabases::Exec(dbs.Vantoro,
                            QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('050', 'X')"));
        // Both fixture connections are closed before the window opens the files.
        dbs.Origem.Close();
        dbs.Vantoro.Close();
        janela = std::make_unique<TFPrincipal>();
        janela->SetExibeMensagem([this](TMsgDlgType tipo, const QString& texto) { caixas.push_back({tipo, texto}); });
        // The destination's "050" comes from no source row: the run goes on.
        janela->SetPerguntaApagar([](const TRowsToDelete&) { return true; });
        // Answers the file dialogs from respostas in order; once it is empty the dialog returns an
        // empty string.
        janela->SetEscolheArquivo([this](const QString&, const QString&) {
            const QString r = respostas.empty() ? QString() : respostas.front();
            if (!respostas.empty())
                respostas.erase(respostas.begin());
            return r;
        });
        janela->show();
    }
    void Escolhe(const QString& origem, const QString& destino)
    {
        // Queued in click order: the origin's Abrir takes the first answer, the destination's the
        // second.
        respostas = {origem, destino};
        janela->btnAbrirOrigem->click();
        janela->btnAbrirVantoro->click();
    }
    QStringList Copias() const
    {
        // Only file names are returned, matched by the copy's name pattern in the fixture's
        // folder.
        return QDir(dbs.Folder()).entryList({QStringLiteral("VANTORO.FB.antes-*")}, QDir::Files);
    }

    TestDatabases dbs;
    std::unique_ptr<TFPrincipal> janela;
    std::vector<RecordingUi::Message> caixas;
    std::vector<QString> respostas;
};

}  // namespace

TEST_F(CopiaNaJanela, ARunThatEmptiesTablesCopiesTheDestinationFirstAndSaysWhere)
{
    // The destination as it is before any run, to compare with the copy later.
    const TDatabaseDump antes = DumpDatabase(dbs.DestPath);
    Escolhe(dbs.SourcePath, dbs.DestPath);
    EXPECT_TRUE(janela->lblCopiaSeguranca->text().isEmpty());

    // nothing ticked: nothing is emptied, nothing copied
    janela->btnConverter->click();
    // A run that empties no table makes no copy.
    EXPECT_TRUE(Copias().isEmpty());

    janela->chkGruposProdutos->setChecked(true);
    janela->btnConverter->click();
    // One box from the run with nothing ticked and one from this run.
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_EQ(caixas[1].Text, QStringLiteral("Conversão concluída com sucesso!"));
    const QStringList copias = Copias();
    ASSERT_EQ(copias.size(), 1);
    // The label names only the copy's file; the tooltip gives its full path with native
    // separators.
    EXPECT_EQ(janela->lblCopiaSeguranca->text(), QStringLiteral("Cópia de segurança do destino: ") + copias[0]);
    EXPECT_EQ(janela->lblCopiaSeguranca->toolTip(),
              QStringLiteral("Cópia de segurança do destino, feita antes da conversão: \"%1\".")
                  .arg(QDir::toNativeSeparators(dbs.Folder() + u'/' + copias[0])));
    EXPECT_TRUE(janela->lblCopiaSeguranca->isVisible());
    // the copy holds the destination as it was; the destination took the run
    EXPECT_EQ(FirstDifference(antes, DumpDatabase(dbs.Folder() + u'/' + copias[0])), QString());
    // Only "001" remains, so the run deleted "050" after the copy was made.
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO FROM GRUPROD")),
              QStringList{QStringLiteral("001")});
}

TEST_F(CopiaNaJanela, TheSameFileAsSourceAndDestinationIsRefused)
{
    const TDatabaseDump antes = DumpDatabase(dbs.DestPath);
    // A different spelling of the destination's path, through "/./", must still be recognised as
    // the same file; the message quotes the destination's path.
    const QString outroNome = dbs.Folder() + QStringLiteral("/./VANTORO.FB");
    Escolhe(outroNome, dbs.DestPath);
    janela->chkGruposProdutos->setChecked(true);
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(caixas[0].Text.startsWith(
        QStringLiteral("A origem e o destino são o mesmo arquivo: \"%1\".").arg(dbs.DestPath)))
        << qPrintable(caixas[0].Text);
    EXPECT_TRUE(Copias().isEmpty());
    // The refusal leaves Converter usable.
    EXPECT_TRUE(janela->btnConverter->isEnabled());
    // The window's transactions are ended and its connections closed before the destination is
    // dumped again.
    janela->ibtTransacaoOrigem.SetActive(false);
    janela->ibdOrigem.Close();
    janela->ibtTransacaoVantoro.SetActive(false);
    janela->ibdVantoro.Close();
    // An empty difference: the refused run wrote nothing.
    EXPECT_EQ(FirstDifference(antes, DumpDatabase(dbs.DestPath)), QString());
}
