// A run's refusal that lists many lines (colliding codes) reaches the
// operator in a dialog with the summary on top and the whole list below,
// which can be copied and saved; a short one stays in its message box.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "gui/LongMessageDialog.h"
#include "gui/WindowFixture.h"

namespace {

// Source groups whose codes become the same destination code two by two
// ("1001" and "2001" both "001"): one colliding group for each i.
void CodigosRepetidos(TestDatabases& dbs, int primeiro, int ultimo)
{
    for (int i = primeiro; i <= ultimo; ++i)
        for (int milhar : {1, 2})
            TestDatabases::Exec(dbs.Origem, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('%1%2', 'Grupo %1%2')")
                                                .arg(milhar)
                                                .arg(i, 3, 10, QChar(u'0')));
    dbs.Origem.Close();
}

const QString kColisoes =
    kErro + QStringLiteral("Registros diferentes da origem ficariam com o mesmo código no destino");

}  // namespace

TEST_F(JanelaTest, ARefusalOfManyLinesGoesToTheListDialogAndAShortOneToItsBox)
{
    std::vector<QString> listas;
    janela->SetExibeLista([&](const QString& texto) { listas.push_back(texto); });
    janela->chkGruposProdutos->setChecked(true);

    // two colliding codes: three lines, a message box as ever
    CodigosRepetidos(dbs, 1, 2);
    EscolheOsDois();
    janela->btnConverter->click();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(caixas[0].Text.startsWith(kColisoes)) << caixas[0].Text.toStdString();
    EXPECT_EQ(caixas[0].Text.count(u'\n'), 2);
    EXPECT_TRUE(listas.empty());

    // ten: eleven lines, one dialog with all of them and no box
    CodigosRepetidos(dbs, 3, 10);
    Escolhe(janela->btnAbrirOrigem, dbs.SourcePath);  // its transaction sees them
    janela->btnConverter->click();
    EXPECT_EQ(caixas.size(), 1u);
    ASSERT_EQ(listas.size(), 1u);
    EXPECT_TRUE(listas[0].startsWith(kColisoes)) << listas[0].toStdString();
    const QStringList linhas = listas[0].split(u'\n');
    ASSERT_EQ(linhas.size(), 11);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(linhas[i].startsWith(QStringLiteral("GRUPROD.CODGRUPO \"%1\"").arg(i, 3, 10, QChar(u'0'))))
            << linhas[i].toStdString();
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
    EXPECT_EQ(janela->Barra->text(), QStringLiteral("0%"));
}

TEST_F(JanelaTest, TheListDialogShowsTheSummaryAndTheWholeListToCopyAndSave)
{
    CodigosRepetidos(dbs, 1, 12);
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('050', 'X')"));
    dbs.Vantoro.Close();
    EscolheOsDois();
    janela->chkGruposProdutos->setChecked(true);

    const QString salvo = dbs.Folder() + QStringLiteral("/lista.txt");
    QString resumo, lista, sugerido, aposSalvar, aposFalhar, copiado;
    bool soLeitura = false;
    QuandoModal([&](QWidget* modal) {
        auto* dialogo = qobject_cast<TLongMessageDialog*>(modal);
        ASSERT_NE(dialogo, nullptr) << modal->metaObject()->className();
        resumo = dialogo->lblResumo->text();
        lista = dialogo->txtLista->toPlainText();
        soLeitura = dialogo->txtLista->isReadOnly();
        dialogo->txtLista->selectAll();
        dialogo->txtLista->copy();
        copiado = QApplication::clipboard()->text();
        QString resposta = salvo;
        dialogo->SetChooseSaveFile([&](QWidget*, const QString& proposto) {
            sugerido = proposto;
            return resposta;
        });
        dialogo->btnSalvarLista->click();
        aposSalvar = dialogo->lblSalvo->text();
        resposta = dbs.Folder() + QStringLiteral("/nao-existe/lista.txt");
        dialogo->btnSalvarLista->click();
        aposFalhar = dialogo->lblSalvo->text();
        dialogo->btnOk->click();
    });
    janela->btnConverter->click();

    EXPECT_TRUE(caixas.empty());  // the dialog took the place of the error box
    EXPECT_TRUE(resumo.startsWith(kColisoes)) << resumo.toStdString();
    EXPECT_FALSE(resumo.contains(u'\n'));
    const QStringList linhas = lista.split(u'\n');
    EXPECT_EQ(linhas.size(), 12);
    EXPECT_TRUE(linhas.front().startsWith(QStringLiteral("GRUPROD.CODGRUPO \"001\""))) << lista.toStdString();
    EXPECT_TRUE(linhas.back().startsWith(QStringLiteral("GRUPROD.CODGRUPO \"012\""))) << lista.toStdString();
    EXPECT_TRUE(soLeitura);
    EXPECT_EQ(copiado, lista);

    EXPECT_EQ(sugerido, dbs.Folder() + QStringLiteral("/erro-da-conversao.txt"));
    EXPECT_EQ(aposSalvar, QStringLiteral("Lista gravada em \"%1\".").arg(salvo));
    QFile arquivo(salvo);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), "\xEF\xBB\xBF" + (resumo + QStringLiteral("\n\n") + lista + u'\n').toUtf8());
    EXPECT_TRUE(aposFalhar.startsWith(
        QStringLiteral("Não foi possível gravar a lista em \"%1/nao-existe/lista.txt\": ").arg(dbs.Folder())))
        << aposFalhar.toStdString();

    // nothing was emptied, and the window is ready again
    EXPECT_EQ(TestDatabases::Count(dbs.Vantoro, QStringLiteral("GRUPROD")), 1);
    EXPECT_EQ(Habilitados(), kTodosHabilitados);
}
