// What the window remembers from one start to the next, and files dropped on
// its path boxes. Drops go through the window's platform window, as the
// system's drag and drop delivers them, so Qt picks the widget that gets them.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QWindow>
#include <gtest/gtest.h>

#include "gui/WindowFixture.h"

extern QString gPastaPreferencias;

namespace {

class LembraTest : public JanelaTest {
protected:
    std::unique_ptr<QSettings> Preferencias() const
    {
        return std::make_unique<QSettings>(dbs.Folder() + QStringLiteral("/preferencias.ini"), QSettings::IniFormat);
    }
    // The program starting again: a new window takes back what the last one left.
    void Reinicia()
    {
        janela.reset();  // the program has ended: its databases are closed
        janela = std::make_unique<Janela>();
        janela->SetExibeMensagem([this](TMsgDlgType tipo, const QString& texto) { caixas.push_back({tipo, texto}); });
        janela->SetEscolheArquivo([](const QString&, const QString&) { return QString(); });
        janela->show();
        janela->LembraEscolhas(Preferencias());
    }
    std::vector<QCheckBox*> Marcadas() const
    {
        std::vector<QCheckBox*> out;
        for (QCheckBox* c :
             {janela->chkClientes, janela->chkFornecedores, janela->chkProdutos, janela->chkGruposProdutos})
            if (c->isChecked())
                out.push_back(c);
        return out;
    }
};

// Drags `dados` over the middle of `alvo` and drops them there, the way the
// platform delivers a drag to the window. True when the drop was taken.
bool Solta(QWidget& janela, QWidget& alvo, QMimeData& dados)
{
    QWindow* janelaDoSistema = janela.windowHandle();
    const QPointF ponto = alvo.mapTo(&janela, alvo.rect().center());
    QDragEnterEvent entra(ponto.toPoint(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(janelaDoSistema, &entra);
    QDragMoveEvent move(ponto.toPoint(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(janelaDoSistema, &move);
    QDropEvent solta(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(janelaDoSistema, &solta);
    QCoreApplication::processEvents();  // the file is opened once the drop has returned
    return solta.isAccepted();
}

QMimeData* Arquivos(const QStringList& caminhos)
{
    auto* dados = new QMimeData;
    QList<QUrl> urls;
    for (const QString& c : caminhos)
        urls << (c.contains(QStringLiteral("://")) ? QUrl(c) : QUrl::fromLocalFile(c));
    dados->setUrls(urls);
    dados->setText(caminhos.join(u'\n'));  // as file managers add
    return dados;
}

}  // namespace

TEST_F(LembraTest, TheProgramsSettingsAreThoseOfThisTestNeverTheUsers)
{
    const QString arquivo = TFPrincipal::PreferenciasDoPrograma()->fileName();
    EXPECT_TRUE(arquivo.startsWith(gPastaPreferencias + u'/')) << arquivo.toStdString();
}

TEST_F(LembraTest, TheNextStartReopensTheFilesOpenedAndTicksTheTablesTicked)
{
    janela->LembraEscolhas(Preferencias());  // nothing remembered yet: nothing changes
    EXPECT_TRUE(janela->edtCaminhoBDOrigem->text().isEmpty());
    EXPECT_TRUE(Marcadas().empty());
    EscolheOsDois();
    janela->chkProdutos->setChecked(true);
    janela->chkGruposProdutos->setChecked(true);
    janela->chkProdutos->setChecked(false);
    // a file that does not open is not remembered: the last one that did stays
    const QString lixo = dbs.Folder() + QStringLiteral("/LIXO.FB");
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é um banco de dados");
    }
    Escolhe(janela->btnAbrirVantoro, lixo);
    ASSERT_EQ(caixas.size(), 1u);
    caixas.clear();
    Escolhe(janela->btnAbrirVantoro, dbs.DestPath);

    Reinicia();
    EXPECT_EQ(janela->edtCaminhoBDOrigem->text(), dbs.SourcePath);
    EXPECT_EQ(janela->edtCaminhoBDDestino->text(), dbs.DestPath);
    EXPECT_TRUE(janela->ibdOrigem.Connected());
    EXPECT_TRUE(janela->ibtTransacaoOrigem.InTransaction());
    EXPECT_TRUE(janela->ibdVantoro.Connected());
    EXPECT_TRUE(janela->ibtTransacaoVantoro.InTransaction());
    EXPECT_EQ(Marcadas(), std::vector<QCheckBox*>{janela->chkGruposProdutos});
    EXPECT_TRUE(caixas.empty());
    // "Converter" finds the destination as "Abrir" leaves it
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Text, kSucesso);

    // a remembered file that is gone is named and leaves its box empty; the other still opens
    janela.reset();
    ASSERT_TRUE(QFile::remove(dbs.SourcePath));
    caixas.clear();
    Reinicia();
    EXPECT_TRUE(janela->edtCaminhoBDOrigem->text().isEmpty());
    EXPECT_FALSE(janela->ibdOrigem.Connected());
    EXPECT_TRUE(janela->ibdVantoro.Connected());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(caixas[0].Text,
              QStringLiteral("O arquivo aberto da última vez não existe mais: o banco de dados do sistema anterior, "
                             "\"%1\". Escolha-o de novo com \"Abrir\".")
                  .arg(dbs.SourcePath));
}

TEST_F(JanelaTest, AFileDroppedOnAPathBoxOpensAsAbrirWouldAndOthersArePolitelyRefused)
{
    const QString semBanco =
        QStringLiteral("O arquivo \"%1\" não é o banco de dados do Vantoro: solte aqui um arquivo *.FB.");
    struct Caso {
        const char* Nome;
        QLineEdit* Caixa;
        QStringList Arquivos;
        QString Aviso;  // empty: opened
    };
    const QString fdb = dbs.SourcePath;
    const QString fb = dbs.DestPath;
    const Caso casos[] = {
        {"o destino no caminho do destino", janela->edtCaminhoBDDestino, {fb}, {}},
        {"a origem no caminho da origem", janela->edtCaminhoBDOrigem, {fdb}, {}},
        {"a origem no caminho do destino", janela->edtCaminhoBDDestino, {fdb}, semBanco.arg(fdb)},
        {"o destino no caminho da origem",
         janela->edtCaminhoBDOrigem,
         {fb},
         QStringLiteral("O arquivo \"%1\" não é o banco de dados do sistema anterior: solte aqui um arquivo *.FDB.")
             .arg(fb)},
        {"dois arquivos",
         janela->edtCaminhoBDDestino,
         {fb, fb + QStringLiteral(".copia.FB")},
         QStringLiteral("Foram soltos 2 arquivos. Solte aqui um arquivo só: o banco de dados do Vantoro (*.FB).")},
        {"um endereço da internet",
         janela->edtCaminhoBDDestino,
         {QStringLiteral("https://exemplo.com.br/VANTORO.FB")},
         QStringLiteral("\"https://exemplo.com.br/VANTORO.FB\" não é um arquivo deste computador. Solte aqui o banco "
                        "de dados do Vantoro (*.FB).")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // each starts from a window whose databases are closed
        janela->ibtTransacaoOrigem.SetActive(false);
        janela->ibdOrigem.SetConnected(false);
        janela->ibtTransacaoVantoro.SetActive(false);
        janela->ibdVantoro.SetConnected(false);
        janela->edtCaminhoBDOrigem->clear();
        janela->edtCaminhoBDDestino->clear();
        caixas.clear();
        std::unique_ptr<QMimeData> dados(Arquivos(c.Arquivos));
        EXPECT_TRUE(Solta(*janela, *c.Caixa, *dados));
        const bool origem = c.Caixa == janela->edtCaminhoBDOrigem;
        TIBDatabase& banco = origem ? janela->ibdOrigem : janela->ibdVantoro;
        TIBTransaction& transacao = origem ? janela->ibtTransacaoOrigem : janela->ibtTransacaoVantoro;
        if (c.Aviso.isEmpty()) {
            EXPECT_TRUE(caixas.empty()) << caixas.front().Text.toStdString();
            EXPECT_EQ(c.Caixa->text(), c.Arquivos[0]);
            EXPECT_EQ(banco.DatabaseName(), c.Arquivos[0]);
            EXPECT_TRUE(banco.Connected());
            EXPECT_TRUE(transacao.InTransaction());
        } else {
            ASSERT_EQ(caixas.size(), 1u);
            EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtWarning);
            EXPECT_EQ(caixas[0].Text, c.Aviso);
            EXPECT_TRUE(c.Caixa->text().isEmpty());
            EXPECT_FALSE(banco.Connected());
        }
        EXPECT_TRUE(pedidos.empty());  // no file dialog
    }
}

// The path boxes show what "Abrir" opened: a dropped text, a drop beside
// them or one during a run changes nothing.
TEST_F(JanelaTest, DropsThatAreNoFileForAPathBoxChangeNothing)
{
    GruposNaOrigem(2);
    EscolheOsDois();
    QMimeData texto;
    texto.setText(QStringLiteral("/outro/lugar/VANTORO.FB"));
    EXPECT_FALSE(Solta(*janela, *janela->edtCaminhoBDDestino, texto));
    EXPECT_EQ(janela->edtCaminhoBDDestino->text(), dbs.DestPath);

    const QString outro = dbs.Folder() + QStringLiteral("/OUTRO.FB");
    ASSERT_TRUE(QFile::copy(dbs.DestPath, outro));
    std::unique_ptr<QMimeData> arquivo(Arquivos({outro}));
    EXPECT_FALSE(Solta(*janela, *janela->Label1, *arquivo));
    EXPECT_EQ(janela->ibdVantoro.DatabaseName(), dbs.DestPath);

    janela->chkGruposProdutos->setChecked(true);
    std::vector<bool> aceitas;
    janela->AoProcessar = [&] { aceitas.push_back(Solta(*janela, *janela->edtCaminhoBDDestino, *arquivo)); };
    janela->btnConverter->click();
    EXPECT_EQ(aceitas, std::vector<bool>(2, false));
    EXPECT_EQ(janela->edtCaminhoBDDestino->text(), dbs.DestPath);
    EXPECT_EQ(janela->ibdVantoro.DatabaseName(), dbs.DestPath);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Text, kSucesso);
}

// The options come back with the files and tables; the destination is opened
// again with the code page chosen. A code page the program does not know
// (a settings file edited by hand) leaves the program's own.
TEST_F(LembraTest, TheNextStartTakesBackTheOptions)
{
    janela->LembraEscolhas(Preferencias());
    EscolheOsDois();
    TRunOptions opcoes;
    opcoes.Simular = true;
    opcoes.PastaRelatorio = dbs.Folder() + QStringLiteral("/relatorios");
    opcoes.PularRejeitados = true;
    opcoes.ConjuntoDestino = QStringLiteral("ASCII");
    janela->SetOpcoes(opcoes);

    Reinicia();
    EXPECT_EQ(janela->Opcoes(), opcoes);
    EXPECT_EQ(janela->lblOpcoes->toolTip(),
              QStringLiteral("Opções: simular (o destino não será alterado); pular linhas recusadas; relatório em "
                             "%1; destino sem conjunto de caracteres em ASCII")
                  .arg(QDir::toNativeSeparators(opcoes.PastaRelatorio)));
    EXPECT_TRUE(janela->ibdVantoro.Connected());
    EXPECT_EQ(janela->ibdVantoro.CodePageForNone(), QStringLiteral("ASCII"));
    EXPECT_TRUE(caixas.empty());

    janela.reset();
    Preferencias()->setValue(QStringLiteral("opcoes/conjuntoDestino"), QStringLiteral("KOI8R"));
    Reinicia();
    opcoes.ConjuntoDestino = QStringLiteral("WIN1252");
    EXPECT_EQ(janela->Opcoes(), opcoes);
    EXPECT_EQ(janela->ibdVantoro.CodePageForNone(), QStringLiteral("WIN1252"));
}
