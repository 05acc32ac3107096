// Takes a picture of the main window in the middle of a real run: sample
// databases in a temporary folder, product groups ticked, and the window
// grabbing itself while the gauge is part way. With --recusa, the picture of
// the dialog a run's refusal of many lines opens (colliding group codes).
// With --resultados, the dialog of a run's results, after every table of the
// two databases given (the sample's) was converted through the window; with
// --parada, of such a run stopped with "Parar" half-way through the products.
// Usage: window_screenshot OUTPUT.png [ROWS] | window_screenshot --recusa OUTPUT.png
//        | window_screenshot --resultados OUTPUT.png ORIGEM.FDB VANTORO.FB
//        | window_screenshot --parada OUTPUT.png ORIGEM.FDB VANTORO.FB
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "gui/GuiApplication.h"
#include "gui/LongMessageDialog.h"
#include "gui/ResultsDialog.h"
#include "gui/TelaPrincipal.h"
#include "schema/Schema.h"

namespace {

const char* const kGrupos[] = {"BEBIDAS",    "LATICINIOS", "HORTIFRUTI", "MERCEARIA", "LIMPEZA",   "HIGIENE",
                               "PADARIA",    "ACOUGUE",    "FRIOS",      "BAZAR",     "PAPELARIA", "PET SHOP",
                               "CONGELADOS", "DOCES",      "UTILIDADES", "FERRAGENS"};

// Group codes keep their last three characters: "1003" and "2003" collide.
void FillSource(const QString& path, int rows, bool colliding = false)
{
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("password=x");
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES (:C, :D)"));
    for (int i = 1; i <= rows; ++i) {
        q.ParamByName(QStringLiteral("C"))
            .SetAsString(colliding ? QStringLiteral("%1%2").arg(1 + i % 2).arg(i / 2, 3, 10, QChar(u'0'))
                                   : QString::number(i));
        q.ParamByName(QStringLiteral("D"))
            .SetAsString(QStringLiteral("%1 %2").arg(QString::fromLatin1(kGrupos[i % std::size(kGrupos)])).arg(i));
        q.ExecSQL();
    }
    t.Commit();
}

class Janela : public TFPrincipal {
public:
    QString Output;
    int GrabAt = 0;
    int Rows = 0;
    bool Grabbed = false;

    // The run of the picture takes well under a second; its clock says each
    // row took 40 ms, as on a slow machine, so that the times beside the gauge show.
    std::chrono::nanoseconds Now{};

    void ProcessMessages() override
    {
        Now += std::chrono::milliseconds(40);
        TFPrincipal::ProcessMessages();
        if (++Rows == GrabAt) {
            PAtualizaTela();
            Grabbed = grab().save(Output);
        }
    }
};

// The dialog of a run refused for colliding codes, grabbed as it opens.
int RefusalPicture(const QString& output)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
    const QString dest = dir.filePath(QStringLiteral("VANTORO.FB"));
    Schema::CreateSourceDatabase(source, QStringLiteral("x"), false);
    Schema::CreateDestinationDatabase(dest, QStringLiteral("x"), false);
    FillSource(source, 48, true);

    TFPrincipal janela;
    FPrincipal = &janela;
    QStringList answers = {source, dest};
    janela.SetEscolheArquivo([&](const QString&, const QString&) { return answers.takeFirst(); });
    QString outcome;
    janela.SetExibeMensagem([&](TMsgDlgType, const QString& text) { outcome = text; });
    bool grabbed = false;
    janela.SetExibeLista([&](const QString& text) {
        TLongMessageDialog dialogo(text, QString(), &janela);
        dialogo.lblSalvo->setText(QStringLiteral("Lista gravada em \"/home/loja/vantoro/erro-da-conversao.txt\"."));
        // The size it takes on a desktop: the offscreen screen is 800 pixels wide.
        dialogo.resize(900, 480);
        dialogo.show();
        grabbed = dialogo.grab().save(output);
    });
    janela.show();
    janela.btnAbrirOrigem->click();
    janela.btnAbrirVantoro->click();
    janela.chkGruposProdutos->setChecked(true);
    janela.btnConverter->click();
    FPrincipal = nullptr;
    if (!grabbed) {
        std::fprintf(stderr, "A conversão não abriu a lista: %s\n", qPrintable(outcome));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}

// The window of a run that its user stops with "Parar" (and "Sim") half-way
// through the products.
class Parando : public TFPrincipal {
public:
    bool Parar = false;

    void ProcessMessages() override
    {
        TFPrincipal::ProcessMessages();
        if (Parar && LabelCaption().startsWith(QStringLiteral("Convertendo Produtos - Registro 100 de"))) {
            Parar = false;
            btnParar->click();
        }
    }
};

// The dialog of a run's results: every table of the two databases converted
// through the window, the report beside the destination. parar: the run is
// stopped half-way through the products.
int ResultsPicture(const QString& output, const QString& source, const QString& dest, bool parar)
{
    Parando janela;
    janela.Parar = parar;
    janela.SetPergunta([](const QString&) { return true; });
    FPrincipal = &janela;
    QStringList answers = {source, dest};
    janela.SetEscolheArquivo([&](const QString&, const QString&) { return answers.takeFirst(); });
    QString outcome;
    janela.SetExibeMensagem([&](TMsgDlgType, const QString& text) { outcome = text; });
    janela.SetAbreUrl([](const QUrl&) { return true; });
    janela.show();
    janela.btnAbrirOrigem->click();
    janela.btnAbrirVantoro->click();
    for (QCheckBox* caixa : {janela.chkClientes, janela.chkFornecedores, janela.chkGruposProdutos, janela.chkProdutos})
        caixa->setChecked(true);
    janela.btnConverter->click();
    FPrincipal = nullptr;
    TResultsDialog* dialogo = janela.Resultados();
    if (!dialogo) {
        std::fprintf(stderr, "A conversão não mostrou os resultados: %s\n", qPrintable(outcome));
        return 1;
    }
    // The picture shows where the files of a shop usually are, not the temporary folder.
    const QString pasta = QDir::toNativeSeparators(QFileInfo(dest).absolutePath());
    for (QLabel* rotulo : dialogo->findChildren<QLabel*>())
        rotulo->setText(rotulo->text().replace(pasta, QStringLiteral("/home/loja/vantoro")));
    dialogo->adjustSize();
    if (!dialogo->grab().save(output)) {
        std::fprintf(stderr, "A figura não pôde ser gravada em %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool recusa = argc > 1 && std::strcmp(argv[1], "--recusa") == 0;
    const bool parada = argc > 1 && std::strcmp(argv[1], "--parada") == 0;
    const bool resultados = parada || (argc > 1 && std::strcmp(argv[1], "--resultados") == 0);
    if (argc < (recusa ? 3 : resultados ? 5 : 2)) {
        std::fputs(
            "Uso: window_screenshot SAIDA.png [LINHAS] | window_screenshot --recusa SAIDA.png\n"
            "     | window_screenshot --resultados SAIDA.png ORIGEM.FDB VANTORO.FB\n"
            "     | window_screenshot --parada SAIDA.png ORIGEM.FDB VANTORO.FB\n",
            stderr);
        return 2;
    }
    GuiApplication app(argc, argv);
    const QString styleFailure = ApplyVisualStyle(app, QStringLiteral("Turquoise Gray"));
    if (!styleFailure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(styleFailure));
        return 1;
    }
    if (recusa)
        return RefusalPicture(QString::fromLocal8Bit(argv[2]));
    if (resultados)
        return ResultsPicture(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                              QString::fromLocal8Bit(argv[4]), parada);
    const int rows = argc > 2 ? std::max(1, std::atoi(argv[2])) : 999;

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("ORIGEM.FDB"));
    const QString dest = dir.filePath(QStringLiteral("VANTORO.FB"));
    Schema::CreateSourceDatabase(source, QStringLiteral("x"), false);
    Schema::CreateDestinationDatabase(dest, QStringLiteral("x"), false);
    FillSource(source, rows);

    Janela janela;
    FPrincipal = &janela;
    janela.SetRelogio([&janela] { return janela.Now; });
    janela.Output = QString::fromLocal8Bit(argv[1]);
    janela.GrabAt = rows * 62 / 100 + 1;
    QStringList answers = {source, dest};
    // The picture shows where the files of a shop usually are, not the temporary folder.
    QStringList shown = {QStringLiteral("/home/loja/sistema-anterior/DADOS.FDB"),
                         QStringLiteral("/home/loja/vantoro/VANTORO.FB")};
    janela.SetEscolheArquivo([&](const QString&, const QString&) { return answers.takeFirst(); });
    QString outcome;
    janela.SetExibeMensagem([&](TMsgDlgType, const QString& text) { outcome = text; });
    janela.show();
    janela.btnAbrirOrigem->click();
    janela.btnAbrirVantoro->click();
    janela.edtCaminhoBDOrigem->setText(shown[0]);
    janela.edtCaminhoBDDestino->setText(shown[1]);
    janela.chkGruposProdutos->setChecked(true);
    janela.btnConverter->click();
    FPrincipal = nullptr;

    if (!janela.Grabbed) {
        // The window as the run left it, to see why.
        janela.grab().save(janela.Output);
        std::fprintf(stderr, "A conversão terminou sem chegar à linha %d: %s\n", janela.GrabAt, qPrintable(outcome));
        return 1;
    }
    std::printf("%s (%s)\n", argv[1], qPrintable(outcome));
    return 0;
}
