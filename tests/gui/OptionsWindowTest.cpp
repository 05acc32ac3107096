// The window's options (what the command line takes as --simular,
// --relatorio, --pular-rejeitados and --charset-destino): the dialog that
// sets them, the note beside the destination's caption, a dry run, and the
// code page a destination of no character set is written in.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "gui/OptionsDialog.h"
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

TRunOptions TodasMudadas(const QString& pasta)
{
    TRunOptions o;
    o.Simular = true;
    o.PastaRelatorio = pasta;
    o.PularRejeitados = true;
    o.ConjuntoDestino = QStringLiteral("ISO8859_1");
    return o;
}

}  // namespace

TEST_F(JanelaTest, OpcoesSetsEveryChoiceOfTheCommandLineAndCancelKeepsThem)
{
    EscolheOsDois();
    const QString pasta = dbs.Folder() + QStringLiteral("/relatorios");
    pastaEscolhida = pasta;
    QStringList itens;
    TRunOptions noInicio;
    QuandoModal([&](QWidget* modal) {
        auto* d = qobject_cast<TOptionsDialog*>(modal);
        ASSERT_NE(d, nullptr) << modal->metaObject()->className();
        noInicio = d->Opcoes();
        for (int i = 0; i < d->cbxConjuntoDestino->count(); ++i)
            itens << d->cbxConjuntoDestino->itemText(i);
        d->chkSimular->setChecked(true);
        d->btnEscolherPasta->click();
        d->chkPularRejeitados->setChecked(true);
        d->cbxConjuntoDestino->setCurrentText(QStringLiteral("ISO8859_1"));
        d->btnOk->click();
    });
    janela->btnOpcoes->click();
    EXPECT_EQ(noInicio, TRunOptions());
    EXPECT_EQ(itens, (QStringList{QStringLiteral("WIN1252"), QStringLiteral("ISO8859_1"), QStringLiteral("ASCII")}));
    EXPECT_EQ(pastasIniciais, std::vector<QString>{dbs.Folder()});  // the chooser starts beside the destination
    EXPECT_EQ(janela->Opcoes(), TodasMudadas(pasta));
    EXPECT_EQ(janela->lblOpcoes->toolTip(),
              QStringLiteral("Opções: simular (o destino não será alterado); pular linhas recusadas; relatório em "
                             "%1; destino sem conjunto de caracteres em ISO8859_1")
                  .arg(QDir::toNativeSeparators(pasta)));
    EXPECT_TRUE(janela->lblOpcoes->text().startsWith(QStringLiteral("Opções: simular")));
    // the new code page is the one the destination is attached with now
    EXPECT_EQ(janela->ibdVantoro.CodePageForNone(), QStringLiteral("ISO8859_1"));
    EXPECT_TRUE(janela->ibdVantoro.Connected());
    EXPECT_TRUE(janela->ibtTransacaoVantoro.InTransaction());

    // "Cancelar" takes nothing back
    QuandoModal([&](QWidget* modal) {
        auto* d = qobject_cast<TOptionsDialog*>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Opcoes(), TodasMudadas(pasta));
        d->chkSimular->setChecked(false);
        d->btnPastaPadrao->click();
        d->btnCancelar->click();
    });
    janela->btnOpcoes->click();
    EXPECT_EQ(janela->Opcoes(), TodasMudadas(pasta));

    // back to the program's choices: the report beside the destination, no note
    QuandoModal([&](QWidget* modal) {
        auto* d = qobject_cast<TOptionsDialog*>(modal);
        ASSERT_NE(d, nullptr);
        d->chkSimular->setChecked(false);
        d->btnPastaPadrao->click();
        d->chkPularRejeitados->setChecked(false);
        d->cbxConjuntoDestino->setCurrentText(QStringLiteral("WIN1252"));
        d->btnOk->click();
    });
    janela->btnOpcoes->click();
    EXPECT_EQ(janela->Opcoes(), TRunOptions());
    EXPECT_TRUE(janela->lblOpcoes->text().isEmpty());
    EXPECT_EQ(pastasIniciais.size(), 1u);
    EXPECT_TRUE(caixas.empty());
}

// The button and the note share the row of the destination's caption and
// leave every control of the window where it is, also with the longest note.
TEST_F(JanelaTest, TheOptionsButtonAndItsNoteOverlapNoOtherControl)
{
    janela->SetOpcoes(TodasMudadas(QStringLiteral("/uma/pasta/de/relatorios/com/um/nome/bem/comprido/mesmo")));
    janela->SetLabelCaption(QStringLiteral("Convertendo Grupos de produtos - Registro 123.456 de 123.456"));
    janela->lblCopiaSeguranca->setText(QStringLiteral("Cópia de segurança do destino: VANTORO.FB.antes-20250131-1"));
    janela->lblTempo->show();
    const QRect janelaToda = janela->rect();
    for (QWidget* novo : {static_cast<QWidget*>(janela->btnOpcoes), static_cast<QWidget*>(janela->lblOpcoes)}) {
        SCOPED_TRACE(novo->objectName().toStdString());
        EXPECT_TRUE(novo->isVisible());
        EXPECT_TRUE(janelaToda.contains(novo->geometry()));
        for (QObject* o : janela->children()) {
            auto* outro = qobject_cast<QWidget*>(o);
            if (outro && outro != novo && !outro->isWindow()) {
                EXPECT_FALSE(novo->geometry().intersects(outro->geometry())) << outro->objectName().toStdString();
            }
        }
    }
    // whole captions: the button's and the note's in its two lines, cut with "…" where it is longer
    const QFontMetrics medida = janela->btnOpcoes->fontMetrics();
    EXPECT_LT(medida.horizontalAdvance(janela->btnOpcoes->text()), janela->btnOpcoes->width() - 8);
    EXPECT_LE(janela->lblOpcoes->heightForWidth(janela->lblOpcoes->width()), janela->lblOpcoes->height());
    EXPECT_TRUE(janela->lblOpcoes->text().endsWith(QStringLiteral("…")));

    // a dry run alone, or with the rows left out, is said whole
    for (bool pular : {false, true}) {
        TRunOptions opcoes;
        opcoes.Simular = true;
        opcoes.PularRejeitados = pular;
        janela->SetOpcoes(opcoes);
        EXPECT_EQ(janela->lblOpcoes->text(), janela->lblOpcoes->toolTip());
        EXPECT_LE(janela->lblOpcoes->heightForWidth(janela->lblOpcoes->width()), janela->lblOpcoes->height());
    }
    EXPECT_EQ(janela->lblOpcoes->text(),
              QStringLiteral("Opções: simular (o destino não será alterado); pular linhas recusadas"));
}

// A dry run converts a copy: the window lets go of the destination for it
// (attaching and detaching write to a database's file), so that the file is
// byte for byte what opening and closing it in the window leaves, also after
// a second dry run. A run that writes attaches it again.
TEST_F(JanelaTest, SimularConvertsACopyAndLeavesTheDestinationFileAsItWas)
{
    GruposNaOrigem(3);
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('050', 'X')"));
    dbs.Vantoro.Close();
    const TDatabaseDump antes = DumpDatabase(dbs.DestPath);
    const QString controle = dbs.Folder() + QStringLiteral("/CONTROLE.FB");
    ASSERT_TRUE(QFile::copy(dbs.DestPath, controle));
    const QString pasta = dbs.Folder() + QStringLiteral("/simulacao");
    TRunOptions opcoes;
    opcoes.Simular = true;
    opcoes.PastaRelatorio = pasta;
    janela->SetOpcoes(opcoes);
    EscolheOsDois();
    janela->chkGruposProdutos->setChecked(true);
    std::vector<bool> opcoesDuranteARun;
    janela->AoProcessar = [&] { opcoesDuranteARun.push_back(janela->btnOpcoes->isEnabled()); };

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        caixas.clear();
        janela->btnConverter->click();
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].Text, QStringLiteral("Simulação concluída: o destino não foi alterado."));
        ASSERT_NE(janela->Resultados(), nullptr);
        EXPECT_EQ(janela->Resultados()->windowTitle(), QStringLiteral("Resultado da simulação"));
        const QString texto = janela->Resultados()->Texto();
        for (const QString& linha :
             {QStringLiteral("Simulação: a conversão foi feita numa cópia temporária do destino; o destino não foi "
                             "alterado."),
              QStringLiteral("Grupos de Produtos: 3 lidas = 3 gravadas + 0 não gravadas."),
              QStringLiteral("Nenhuma cópia de segurança foi feita: a simulação não altera o destino."),
              QStringLiteral("Relatório da conversão: ") + QDir::toNativeSeparators(pasta)})
            EXPECT_TRUE(texto.contains(linha)) << texto.toStdString() << "\nsem: " << linha.toStdString();
        EXPECT_EQ(janela->lblInfo->text(),
                  QStringLiteral("Relatório da conversão: ") + QDir::toNativeSeparators(pasta));
        EXPECT_EQ(Habilitados(), kTodosHabilitados);
    }
    EXPECT_FALSE(opcoesDuranteARun.empty());
    EXPECT_EQ(opcoesDuranteARun, std::vector<bool>(opcoesDuranteARun.size(), false));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/relatorio.html")));
    EXPECT_TRUE(QDir(dbs.Folder()).entryList({QStringLiteral("VANTORO.FB.antes-*")}).isEmpty());
    EXPECT_FALSE(janela->ibdVantoro.Connected());

    // the same file opened and closed by the window, without a run
    {
        Janela outra;
        outra.SetExibeMensagem([](TMsgDlgType, const QString& texto) { ADD_FAILURE() << texto.toStdString(); });
        outra.SetEscolheArquivo([&](const QString&, const QString&) { return controle; });
        outra.btnAbrirVantoro->click();
        ASSERT_TRUE(outra.ibtTransacaoVantoro.InTransaction());
        ASSERT_FALSE(outra.VerificaConexaoBD());
    }
    EXPECT_TRUE(Bytes(dbs.DestPath) == Bytes(controle));
    EXPECT_EQ(FirstDifference(antes, DumpDatabase(dbs.DestPath)), QString());

    // a run that writes attaches the destination again, as "Abrir" does
    opcoes.Simular = false;
    janela->SetOpcoes(opcoes);
    caixas.clear();
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Text, kSucesso);
    EXPECT_TRUE(janela->ibdVantoro.Connected());
    EXPECT_EQ(TestDatabases::Column(dbs.Vantoro, QStringLiteral("SELECT CODGRUPO FROM GRUPROD ORDER BY 1")),
              (QStringList{QStringLiteral("0G1"), QStringLiteral("0G2"), QStringLiteral("0G3")}));
    EXPECT_EQ(QDir(dbs.Folder()).entryList({QStringLiteral("VANTORO.FB.antes-*")}).size(), 1);
}

// The code page chosen in "Opções" is the one a destination of no character
// set is written in; an attached destination takes it at once.
TEST_F(JanelaTest, TheCodePageChosenIsTheOneADestinationOfNoCharacterSetIsWrittenIn)
{
    TestDatabases semConjunto(QStringLiteral("WIN1252"), QStringLiteral("NONE"));
    TestDatabases::Exec(semConjunto.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('1', 'Café € “x”')"));
    semConjunto.Origem.Close();
    semConjunto.Vantoro.Close();
    Escolhe(janela->btnAbrirOrigem, semConjunto.SourcePath);
    Escolhe(janela->btnAbrirVantoro, semConjunto.DestPath);
    TRunOptions opcoes;
    opcoes.ConjuntoDestino = QStringLiteral("ISO8859_1");
    EXPECT_EQ(janela->ibdVantoro.CharacterSet().Name(), QStringLiteral("WIN1252"));
    janela->SetOpcoes(opcoes);
    EXPECT_EQ(janela->ibdVantoro.CharacterSet().Name(), QStringLiteral("ISO8859_1"));
    janela->chkGruposProdutos->setChecked(true);
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Text, kSucesso);
    ASSERT_NE(janela->Resultados(), nullptr);
    EXPECT_TRUE(janela->Resultados()->Texto().contains(
        QStringLiteral("Texto gravado no destino em ISO8859_1 (o destino não declara conjunto de caracteres).")))
        << janela->Resultados()->Texto().toStdString();
    TIBDatabase utf8;
    utf8.SetDatabaseName(semConjunto.DestPath);
    // Latin-1 has no euro sign nor curly quotes: "EUR" and plain quotes
    EXPECT_EQ(
        TestDatabases::Scalar(utf8, QStringLiteral("SELECT COUNT(*) FROM GRUPROD WHERE CAST(DESCRICAO AS "
                                                   "VARCHAR(60) CHARACTER SET OCTETS) = x'436166E92045555220227822'")),
        QStringLiteral("1"));
}
