#include "gui/TelaPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <algorithm>

#include "db/DatabaseError.h"
#include "gui/DeletionQuestion.h"
#include "gui/LongMessageDialog.h"
#include "gui/ResultsDialog.h"
#include "gui/WindowPictures.h"
#include "run/ClassesConversaoController.h"
#include "run/ConversionRun.h"
#include "run/PasswordSetting.h"
#include "run/ProgramVersion.h"
#include "run/SafetyCopy.h"
#include "run/UndoConversion.h"

TFPrincipal* FPrincipal = nullptr;

namespace {

// The window is laid out for Tahoma; where there is none, a face of similar
// width keeps the captions inside their places.
QFont Tahoma(int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPixelSize(pixelSize);  // Tahoma 8 points at 96 dots per inch
    f.setBold(bold);
    return f;
}

// A caption that is never shorter than its text, like a self-sizing label.
QLabel* NovoRotulo(QWidget* parent, const char* nome, const QString& texto, const QRect& area, bool negrito)
{
    auto* l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFont(Tahoma(11, negrito));
    l->setGeometry(area);
    if (l->sizeHint().width() > area.width())
        l->resize(l->sizeHint().width(), area.height());
    return l;
}

QPushButton* NovoBotao(QWidget* parent, const char* nome, const QString& texto, const QRect& area, const QIcon& figura)
{
    auto* b = new QPushButton(figura, texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(area);
    b->setIconSize(QSize(16, 16));
    return b;
}

QCheckBox* NovaCaixa(QWidget* parent, const char* nome, const QString& texto, const QRect& area)
{
    auto* c = new QCheckBox(texto, parent);
    c->setObjectName(QString::fromLatin1(nome));
    c->setFont(Tahoma(11, false));  // the group's caption is bold, its boxes are not
    c->setGeometry(area);
    return c;
}

QLineEdit* NovoCaminho(QWidget* parent, const char* nome, const QRect& area)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(area);
    e->setEnabled(false);  // shows the chosen file; only "Abrir" changes it
    return e;
}

QLabel* NovaFigura(QWidget* parent, const char* nome, const QRect& area, const QPixmap& figura)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(area);
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(figura.size().width() > area.width() || figura.size().height() > area.height()
                     ? figura.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     : figura);
    return l;
}

// A caption as read, without the "&" that marks its keyboard shortcut.
QString SemAtalho(QString texto)
{
    return texto.remove(QRegularExpression(QStringLiteral("&(?!&)")))
        .replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString SemRetornoDeCarro(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

QString OrigemNaoAbre(const QString& motivo)
{
    return QStringLiteral(
               "O banco de dados de origem não pôde ser aberto, e a conversão não foi iniciada: nada foi "
               "alterado.\n") +
           motivo;
}

// The settings' names of what the window remembers.
const QString kLembraOrigem = QStringLiteral("origem");
const QString kLembraDestino = QStringLiteral("destino");
const QString kLembraTabelas = QStringLiteral("tabelas");
const QString kLembraSimular = QStringLiteral("opcoes/simular");
const QString kLembraConferir = QStringLiteral("opcoes/conferir");
const QString kLembraPastaRelatorio = QStringLiteral("opcoes/pastaRelatorio");
const QString kLembraPularRejeitados = QStringLiteral("opcoes/pularRejeitados");
const QString kLembraConjuntoDestino = QStringLiteral("opcoes/conjuntoDestino");

// The options that differ from the program's, in a few words each; the
// report's folder as given (a long one may be shortened in the middle).
QString ResumoDasOpcoes(const TRunOptions& o, const QString& pasta)
{
    QStringList partes;
    if (o.Simular)
        partes << QStringLiteral("simular (o destino não será alterado)");
    if (o.Conferir)
        partes << QStringLiteral("conferir com a origem (nada será alterado)");
    if (o.PularRejeitados)
        partes << QStringLiteral("pular linhas recusadas");
    if (!o.PastaRelatorio.isEmpty())
        partes << QStringLiteral("relatório em ") + pasta;
    if (o.ConjuntoDestino != TRunOptions().ConjuntoDestino)
        partes << QStringLiteral("destino sem conjunto de caracteres em ") + o.ConjuntoDestino;
    return partes.isEmpty() ? QString() : QStringLiteral("Opções: ") + partes.join(QStringLiteral("; "));
}

}  // namespace

TFPrincipal::TFPrincipal(QWidget* parent)
    : QWidget(parent), ibtTransacaoOrigem(&ibdOrigem), ibtTransacaoVantoro(&ibdVantoro)
{
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(QStringLiteral("Conversor Lavrantino ") + ProgramVersion());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(629, 301);
    setFont(Tahoma(11, false));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_StyledBackground);
    // A file dropped on a path box: Qt hands a drop over a disabled box to the window.
    setAcceptDrops(true);

    PCriaControles();

    ApplyLogin(ibdOrigem);
    ApplyLogin(ibdVantoro);
    // A destination that declares no character set gets the bytes of the
    // Windows code page the shop's programs read.
    ibdVantoro.SetCodePageForNone(FOpcoes.ConjuntoDestino);

    FExibeMensagem = [this](TMsgDlgType tipo, const QString& texto) {
        QMessageBox::Icon icone = QMessageBox::Information;
        QString titulo = QStringLiteral("Informação");
        if (tipo == TMsgDlgType::mtWarning) {
            icone = QMessageBox::Warning;
            titulo = QStringLiteral("Aviso");
        } else if (tipo == TMsgDlgType::mtError) {
            icone = QMessageBox::Critical;
            titulo = QStringLiteral("Erro");
        }
        QMessageBox box(icone, titulo, SemRetornoDeCarro(texto), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);  // server texts may hold "<": never markup
        box.button(QMessageBox::Ok)->setText(QStringLiteral("&OK"));
        box.exec();
    };
    FEscolheArquivo = [this](const QString& pastaInicial, const QString& filtro) {
        QFileDialog dialogo(this, QStringLiteral("Abrir"), pastaInicial, filtro);
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        return QDir::toNativeSeparators(dialogo.selectedFiles().constFirst());
    };
    FExibeLista = [this](const QString& texto) {
        // Where the list is offered to be saved: beside the destination, else in the user's documents.
        QString pasta = QFileInfo(edtCaminhoBDDestino->text()).absolutePath();
        if (edtCaminhoBDDestino->text().isEmpty() || !QFileInfo(pasta).isDir())
            pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        TLongMessageDialog dialogo(texto, QDir(pasta).filePath(QStringLiteral("erro-da-conversao.txt")), this);
        dialogo.exec();
    };
    FAbreUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    FPergunta = [this](const QString& texto) {
        QWidget* sobre = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmação"), SemRetornoDeCarro(texto),
                        QMessageBox::Yes | QMessageBox::No, sobre);
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    FRelogio.start();
    FRelogioAgora = [this] { return std::chrono::nanoseconds(FRelogio.nsecsElapsed()); };
}

TFPrincipal::~TFPrincipal()
{
    if (FPrincipal == this)
        FPrincipal = nullptr;
}

void TFPrincipal::PCriaControles()
{
    // Created in the order of the window's description, which is also its tab order.
    lblInfo = NovoRotulo(this, "lblInfo", QString(), QRect(8, 234, 3, 13), true);
    Label3 = NovoRotulo(this, "Label3", QStringLiteral("Caminho do Banco de Dados do Cliente:"), QRect(3, 79, 220, 13),
                        true);
    Label1 =
        NovoRotulo(this, "Label1", QStringLiteral("Caminho do Banco de Dados Vantoro: "), QRect(3, 131, 210, 13), true);

    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setGeometry(5, 251, 611, 15);
    Barra->setOrientation(Qt::Horizontal);
    Barra->setRange(0, 100);
    Barra->setValue(0);
    Barra->setTextVisible(true);
    Barra->setFormat(QStringLiteral("%p%"));
    Barra->setAlignment(Qt::AlignCenter);

    pnlCabecalho = new QFrame(this);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    pnlCabecalho->setGeometry(0, 0, 633, 73);
    pnlCabecalho->setAutoFillBackground(true);
    QPalette branco = pnlCabecalho->palette();
    branco.setColor(QPalette::Window, Qt::white);
    pnlCabecalho->setPalette(branco);
    pnlCabecalho->setStyleSheet(QStringLiteral("#pnlCabecalho { background-color: #ffffff; }"));
    imgLogo = NovaFigura(pnlCabecalho, "imgLogo", QRect(1, 10, 137, 64), WindowPictures::Logo());
    imgComp = NovaFigura(pnlCabecalho, "imgComp", QRect(503, 1, 132, 71), WindowPictures::Header());
    Label2 = new QLabel(QStringLiteral("Ferramenta de Conversão de Dados - Lavrantino"), pnlCabecalho);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(Tahoma(15, true));
    Label2->setGeometry(150, 25, 358, 18);
    // Maroon text straight on the white header: red behind maroon could not be read.
    Label2->setStyleSheet(QStringLiteral("#Label2 { color: #800000; background: transparent; }"));

    edtCaminhoBDOrigem = NovoCaminho(this, "edtCaminhoBDOrigem", QRect(3, 94, 516, 21));
    btnAbrirOrigem =
        NovoBotao(this, "btnAbrirOrigem", QStringLiteral("&Abrir"), QRect(533, 91, 83, 25), WindowPictures::Abrir());
    btnAbrirVantoro =
        NovoBotao(this, "btnAbrirVantoro", QStringLiteral("A&brir"), QRect(534, 142, 83, 25), WindowPictures::Abrir());
    edtCaminhoBDDestino = NovoCaminho(this, "edtCaminhoBDDestino", QRect(3, 145, 516, 21));
    btnConverter = NovoBotao(this, "btnConverter", QStringLiteral("&Converter"), QRect(445, 272, 83, 25),
                             WindowPictures::Converter());
    btnSair = NovoBotao(this, "btnSair", QStringLiteral("&Sair"), QRect(533, 272, 83, 25), WindowPictures::Sair());

    gbxTabelasConverter = new QGroupBox(QStringLiteral("Tabelas à converter"), this);
    gbxTabelasConverter->setObjectName(QStringLiteral("gbxTabelasConverter"));
    gbxTabelasConverter->setFont(Tahoma(11, true));
    gbxTabelasConverter->setGeometry(4, 180, 612, 47);
    chkClientes = NovaCaixa(gbxTabelasConverter, "chkClientes", QStringLiteral("C&lientes"), QRect(13, 17, 97, 17));
    chkFornecedores =
        NovaCaixa(gbxTabelasConverter, "chkFornecedores", QStringLiteral("&Fornecedores"), QRect(149, 17, 97, 17));
    chkProdutos = NovaCaixa(gbxTabelasConverter, "chkProdutos", QStringLiteral("Pro&dutos"), QRect(476, 17, 97, 17));
    chkGruposProdutos = NovaCaixa(gbxTabelasConverter, "chkGruposProdutos", QStringLiteral("&Grupos de Produtos"),
                                  QRect(289, 17, 141, 17));

    // Left of "Converter": the stop of a run, and left of it the copy's line.
    btnParar = NovoBotao(this, "btnParar", QStringLiteral("&Parar"), QRect(381, 272, 58, 25), QIcon());
    btnParar->setEnabled(false);
    lblCopiaSeguranca = NovoRotulo(this, "lblCopiaSeguranca", QString(), QRect(5, 278, 370, 13), false);

    // In the row of the destination's caption, which the two share with it:
    // a low button that ends where the path box ends, and left of it the
    // options that differ from the program's.
    btnOpcoes = NovoBotao(this, "btnOpcoes", QStringLiteral("&Opções..."), QRect(447, 124, 72, 19), QIcon());
    // Two lines tall, from under the source's path box to the destination's, so that they show whole.
    const int inicioOpcoes = Label1->geometry().right() + 9;
    lblOpcoes = NovoRotulo(this, "lblOpcoes", QString(), QRect(inicioOpcoes, 116, 441 - inicioOpcoes, 28), false);
    lblOpcoes->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblOpcoes->setWordWrap(true);
    lblOpcoes->setStyleSheet(QStringLiteral("#lblOpcoes { color: #800000; }"));

    // Right of the progress text, ending where the gauge ends, as wide as its longest text.
    lblTempo = NovoRotulo(this, "lblTempo", QString(), QRect(0, 234, 0, 13), false);
    const int largura =
        lblTempo->fontMetrics().horizontalAdvance(QStringLiteral("Decorrido 000:00:00 · faltam cerca de 000:00:00"));
    lblTempo->setGeometry(616 - largura, 234, largura, 13);
    lblTempo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTempo->hide();

    QWidget* ordem[] = {edtCaminhoBDOrigem, btnAbrirOrigem,    btnAbrirVantoro, edtCaminhoBDDestino,
                        btnConverter,       btnSair,           chkClientes,     chkFornecedores,
                        chkProdutos,        chkGruposProdutos, btnOpcoes,       btnParar};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    connect(btnAbrirOrigem, &QPushButton::clicked, this,
            [this] { Protegido([this] { btnAbrirOrigemClick(btnAbrirOrigem); }); });
    connect(btnAbrirVantoro, &QPushButton::clicked, this,
            [this] { Protegido([this] { btnAbrirVantoroClick(btnAbrirVantoro); }); });
    connect(btnConverter, &QPushButton::clicked, this,
            [this] { Protegido([this] { btnConverterClick(btnConverter); }); });
    connect(btnSair, &QPushButton::clicked, this, [this] { Protegido([this] { btnSairClick(btnSair); }); });
    connect(btnParar, &QPushButton::clicked, this, [this] { Protegido([this] { btnPararClick(btnParar); }); });
    connect(btnOpcoes, &QPushButton::clicked, this, [this] { Protegido([this] { btnOpcoesClick(btnOpcoes); }); });
    for (QCheckBox* caixa : {chkClientes, chkFornecedores, chkProdutos, chkGruposProdutos})
        connect(caixa, &QCheckBox::toggled, this, [this] { PLembraTabelas(); });
}

void TFPrincipal::Protegido(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        PMostraExcecao(e);
    } catch (...) {
        PMostraExcecao(Exception(QStringLiteral("Erro inesperado.")));
    }
}

void TFPrincipal::PMostraExcecao(const std::exception& e)
{
    ShowMessage(TMsgDlgType::mtError, ExceptionMessage(e));
}

void TFPrincipal::SetExibeMensagem(TExibeMensagem exibe)
{
    FExibeMensagem = std::move(exibe);
}

void TFPrincipal::SetEscolheArquivo(TEscolheArquivo escolhe)
{
    FEscolheArquivo = std::move(escolhe);
}

void TFPrincipal::SetExibeLista(TExibeLista exibe)
{
    FExibeLista = std::move(exibe);
}

void TFPrincipal::SetRelogio(TRelogio relogio)
{
    FRelogioAgora = std::move(relogio);
}

void TFPrincipal::SetAbreUrl(TAbreUrl abre)
{
    FAbreUrl = std::move(abre);
}

QString TFPrincipal::FiltroArquivo(const QString& extensao)
{
    const QString padrao = QStringLiteral("*.") + extensao.toUpper();
#ifdef Q_OS_WIN
    return padrao + QStringLiteral(" (") + padrao + u')';
#else
    // File names are case-sensitive here: files saved as "*.fdb" are shown too.
    return padrao + QStringLiteral(" (") + padrao + u' ' + QStringLiteral("*.") + extensao.toLower() + u')';
#endif
}

// --- Choosing the databases ---

void TFPrincipal::PAbreBanco(TIBDatabase& banco, TIBTransaction& transacao, QLineEdit& caminho, const QString& extensao,
                             const QString& escolhido)
{
    transacao.SetActive(false);
    banco.SetConnected(false);
    const QString arquivo = !escolhido.isEmpty()
                                ? escolhido
                                : FEscolheArquivo(QCoreApplication::applicationDirPath(), FiltroArquivo(extensao));
    if (arquivo.isEmpty())
        return;
    caminho.setText(arquivo);
    banco.SetDatabaseName(arquivo);
    banco.SetConnected(true);
    if (banco.TestConnected())
        transacao.SetActive(true);
}

void TFPrincipal::btnAbrirOrigemClick(QObject*)
{
    PAbreOrigem(QString());
}

void TFPrincipal::btnAbrirVantoroClick(QObject*)
{
    PAbreDestino(QString());
}

void TFPrincipal::PAbreOrigem(const QString& arquivo)
{
    PAbreBanco(ibdOrigem, ibtTransacaoOrigem, *edtCaminhoBDOrigem, QStringLiteral("FDB"), arquivo);
    PLembraArquivo(kLembraOrigem, ibdOrigem);
}

void TFPrincipal::PAbreDestino(const QString& arquivo)
{
    FDestinoLiberado = false;
    PAbreBanco(ibdVantoro, ibtTransacaoVantoro, *edtCaminhoBDDestino, QStringLiteral("FB"), arquivo);
    PLembraArquivo(kLembraDestino, ibdVantoro);
}

// --- The run's options ---

void TFPrincipal::btnOpcoesClick(QObject*)
{
    TOptionsDialog dialogo(FOpcoes, this);
    if (FEscolhePasta)
        dialogo.SetChooseFolder(FEscolhePasta);
    const QString destino = edtCaminhoBDDestino->text();
    dialogo.SetPastaInicial(destino.isEmpty() ? QCoreApplication::applicationDirPath()
                                              : QFileInfo(destino).absolutePath());
    if (dialogo.exec() == QDialog::Accepted)
        SetOpcoes(dialogo.Opcoes());
}

void TFPrincipal::SetOpcoes(const TRunOptions& opcoes)
{
    const bool outroConjunto = opcoes.ConjuntoDestino != FOpcoes.ConjuntoDestino;
    FOpcoes = opcoes;
    PMostraOpcoes();
    PLembraOpcoes();
    if (!outroConjunto)
        return;
    ibdVantoro.SetCodePageForNone(FOpcoes.ConjuntoDestino);
    // The code page is chosen as the destination is attached: one attached
    // now is attached again, so that the next run writes in the new one.
    if (ibdVantoro.Connected())
        PAbreDestino(ibdVantoro.DatabaseName());
}

void TFPrincipal::PMostraOpcoes()
{
    const QString pasta = QDir::toNativeSeparators(FOpcoes.PastaRelatorio);
    const QString texto = ResumoDasOpcoes(FOpcoes, pasta);
    // Whole when the two lines hold it; else only the folder's middle gives way.
    lblOpcoes->setText(texto);
    for (int largura = lblOpcoes->width();
         !pasta.isEmpty() && largura > 40 && lblOpcoes->heightForWidth(lblOpcoes->width()) > lblOpcoes->height();
         largura -= 20)
        lblOpcoes->setText(
            ResumoDasOpcoes(FOpcoes, lblOpcoes->fontMetrics().elidedText(pasta, Qt::ElideMiddle, largura)));
    // Every choice at once with a long folder: the end gives way too (the tooltip has it all).
    QString cortado = lblOpcoes->text();
    while (cortado.size() > 1 && lblOpcoes->heightForWidth(lblOpcoes->width()) > lblOpcoes->height()) {
        cortado.chop(1);
        lblOpcoes->setText(cortado.trimmed() + QStringLiteral("…"));
    }
    lblOpcoes->setToolTip(texto);
}

// --- Remembered choices ---

std::unique_ptr<QSettings> TFPrincipal::PreferenciasDoPrograma()
{
    return std::make_unique<QSettings>(QStringLiteral("Lavrantino"), QStringLiteral("Conversor Lavrantino"));
}

void TFPrincipal::LembraEscolhas(std::unique_ptr<QSettings> preferencias)
{
    FPreferencias.reset();  // what comes back is already there
    if (!preferencias)
        return;
    // The options first: the destination is attached with its code page.
    TRunOptions opcoes;
    opcoes.Simular = preferencias->value(kLembraSimular, opcoes.Simular).toBool();
    opcoes.Conferir = preferencias->value(kLembraConferir, opcoes.Conferir).toBool();
    opcoes.PastaRelatorio = preferencias->value(kLembraPastaRelatorio).toString();
    opcoes.PularRejeitados = preferencias->value(kLembraPularRejeitados, opcoes.PularRejeitados).toBool();
    const QString conjunto = preferencias->value(kLembraConjuntoDestino).toString();
    if (TConnectionCharset::CodePage(conjunto))
        opcoes.ConjuntoDestino = TConnectionCharset::CodePage(conjunto)->Name();
    SetOpcoes(opcoes);
    const QStringList tabelas = preferencias->value(kLembraTabelas).toStringList();
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
        if (auto* caixa = gbxTabelasConverter->findChild<QCheckBox*>(d.CheckBox))
            caixa->setChecked(tabelas.contains(d.Param));
    // Opened the way "Abrir" opens them, so that "Converter" finds the
    // destination attached; a file that fails to open is reported as there.
    // A file that is gone is named, and its box stays empty.
    QStringList sumidos;
    const QString origem = preferencias->value(kLembraOrigem).toString();
    if (!origem.isEmpty() && QFileInfo(origem).isFile())
        Protegido([&] { PAbreOrigem(origem); });
    else if (!origem.isEmpty())
        sumidos << QStringLiteral("o banco de dados do sistema anterior, \"%1\"").arg(origem);
    const QString destino = preferencias->value(kLembraDestino).toString();
    if (!destino.isEmpty() && QFileInfo(destino).isFile())
        Protegido([&] { PAbreDestino(destino); });
    else if (!destino.isEmpty())
        sumidos << QStringLiteral("o banco de dados do Vantoro, \"%1\"").arg(destino);
    if (!sumidos.isEmpty())
        ShowMessage(TMsgDlgType::mtWarning,
                    (sumidos.size() == 1
                         ? QStringLiteral("O arquivo aberto da última vez não existe mais: %1. Escolha-o de novo "
                                          "com \"Abrir\".")
                         : QStringLiteral("Os arquivos abertos da última vez não existem mais: %1. Escolha-os de "
                                          "novo com \"Abrir\"."))
                        .arg(sumidos.join(QStringLiteral("; "))));
    FPreferencias = std::move(preferencias);
}

void TFPrincipal::PLembraArquivo(const QString& chave, const TIBDatabase& banco)
{
    // Only a file that opened: one that failed would fail again at the next start.
    if (!FPreferencias || !banco.Connected())
        return;
    FPreferencias->setValue(chave, banco.DatabaseName());
    FPreferencias->sync();
}

void TFPrincipal::PLembraOpcoes()
{
    if (!FPreferencias)
        return;
    FPreferencias->setValue(kLembraSimular, FOpcoes.Simular);
    FPreferencias->setValue(kLembraConferir, FOpcoes.Conferir);
    FPreferencias->setValue(kLembraPastaRelatorio, FOpcoes.PastaRelatorio);
    FPreferencias->setValue(kLembraPularRejeitados, FOpcoes.PularRejeitados);
    FPreferencias->setValue(kLembraConjuntoDestino, FOpcoes.ConjuntoDestino);
    FPreferencias->sync();
}

void TFPrincipal::PLembraTabelas()
{
    if (!FPreferencias)
        return;
    QStringList tabelas;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma()) {
        const auto* caixa = gbxTabelasConverter->findChild<QCheckBox*>(d.CheckBox);
        if (caixa && caixa->isChecked())
            tabelas << d.Param;
    }
    FPreferencias->setValue(kLembraTabelas, tabelas);
    FPreferencias->sync();
}

// --- A file dropped on a path box ---

QLineEdit* TFPrincipal::PCaminhoSoltavel(const QPoint& ponto) const
{
    // Like "Abrir": not during a run, nor while its button is off.
    if (FEmConversao)
        return nullptr;
    if (edtCaminhoBDOrigem->geometry().contains(ponto) && btnAbrirOrigem->isEnabled())
        return edtCaminhoBDOrigem;
    if (edtCaminhoBDDestino->geometry().contains(ponto) && btnAbrirVantoro->isEnabled())
        return edtCaminhoBDDestino;
    return nullptr;
}

void TFPrincipal::dragEnterEvent(QDragEnterEvent* event)
{
    // Taken anywhere, so that the moves follow; a drop counts only on a path box.
    if (event->mimeData()->hasUrls() && !FEmConversao)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFPrincipal::dragMoveEvent(QDragMoveEvent* event)
{
    QLineEdit* caminho = event->mimeData()->hasUrls() ? PCaminhoSoltavel(event->position().toPoint()) : nullptr;
    if (caminho) {
        event->acceptProposedAction();
        event->accept(caminho->geometry());
    } else {
        event->ignore();
    }
}

void TFPrincipal::dropEvent(QDropEvent* event)
{
    QLineEdit* caminho = event->mimeData()->hasUrls() ? PCaminhoSoltavel(event->position().toPoint()) : nullptr;
    if (!caminho) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop has returned: the program the file came from waits
    // for it, and must not wait for a message box or an attachment.
    const QList<QUrl> arquivos = event->mimeData()->urls();
    QMetaObject::invokeMethod(
        this, [this, caminho, arquivos] { Protegido([&] { PAbreSolto(caminho, arquivos); }); }, Qt::QueuedConnection);
}

void TFPrincipal::PAbreSolto(QLineEdit* caminho, const QList<QUrl>& arquivos)
{
    const bool origem = caminho == edtCaminhoBDOrigem;
    if (!(origem ? btnAbrirOrigem : btnAbrirVantoro)->isEnabled() || FEmConversao)
        return;  // a run began meanwhile
    const QString extensao = origem ? QStringLiteral("FDB") : QStringLiteral("FB");
    const QString qual =
        origem ? QStringLiteral("o banco de dados do sistema anterior") : QStringLiteral("o banco de dados do Vantoro");
    if (arquivos.size() != 1) {
        ShowMessage(TMsgDlgType::mtWarning,
                    QStringLiteral("Foram soltos %1 arquivos. Solte aqui um arquivo só: %2 (*.%3).")
                        .arg(arquivos.size())
                        .arg(qual, extensao));
        return;
    }
    const QUrl& url = arquivos.constFirst();
    if (!url.isLocalFile()) {
        ShowMessage(TMsgDlgType::mtWarning,
                    QStringLiteral("\"%1\" não é um arquivo deste computador. Solte aqui %2 (*.%3).")
                        .arg(url.toDisplayString(), qual, extensao));
        return;
    }
    const QString arquivo = QDir::toNativeSeparators(url.toLocalFile());
    if (QFileInfo(arquivo).suffix().compare(extensao, Qt::CaseInsensitive) != 0) {
        ShowMessage(
            TMsgDlgType::mtWarning,
            QStringLiteral("O arquivo \"%1\" não é %2: solte aqui um arquivo *.%3.").arg(arquivo, qual, extensao));
        return;
    }
    if (origem)
        PAbreOrigem(arquivo);
    else
        PAbreDestino(arquivo);
}

// --- The run ---

bool TFPrincipal::VerificaCaminhoBDVazio()
{
    if (!edtCaminhoBDDestino->text().isEmpty())
        return false;
    ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("O caminho do banco de dados está vazio!"));
    return true;
}

bool TFPrincipal::VerificaConexaoBD()
{
    if (ibdVantoro.TestConnected())
        return false;
    ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("Não foi possível se conectar ao Banco de Dados! Verifique sua "
                                                       "conexão ou se o arquivo selecionado é válido! "));
    return true;
}

void TFPrincipal::DesabilitaBotoes()
{
    btnAbrirOrigem->setEnabled(false);
    btnAbrirVantoro->setEnabled(false);
    btnConverter->setEnabled(false);
    btnSair->setEnabled(false);
    gbxTabelasConverter->setEnabled(false);
    btnOpcoes->setEnabled(false);
}

void TFPrincipal::HabilitaBotoes()
{
    btnAbrirOrigem->setEnabled(true);
    btnAbrirVantoro->setEnabled(true);
    btnConverter->setEnabled(true);
    btnSair->setEnabled(true);
    gbxTabelasConverter->setEnabled(true);
    btnOpcoes->setEnabled(true);
}

void TFPrincipal::pIniciaListaParametros(TStringList& MParams)
{
    TConversionRun::StartParameterList(MParams);
}

void TFPrincipal::pCarregaParametros(TStringList& MParams)
{
    for (const QString& tabela : TabelasMarcadas())
        MParams.SetValues(tabela, QStringLiteral("S"));
}

QStringList TFPrincipal::TabelasMarcadas() const
{
    // Each registered conversion names its box; the registration's order is
    // the boxes' order: clients, suppliers, product groups, products.
    QStringList tabelas;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma()) {
        const auto* caixa = gbxTabelasConverter->findChild<QCheckBox*>(d.CheckBox);
        if (caixa && caixa->isChecked())
            tabelas << d.Param;
    }
    return tabelas;
}

void TFPrincipal::btnConverterClick(QObject*)
{
    // Every run starts from a clean status: nothing of an earlier run stays on the window.
    PLimpaStatus();
    Stop().Clear();
    if (VerificaCaminhoBDVazio())
        return;
    // A destination let go of for a dry run: a run that writes attaches it
    // again as "Abrir" does; another dry run copies its file as it is.
    if (FDestinoLiberado && !FOpcoes.Simular && !FOpcoes.Conferir)
        PAbreDestino(ibdVantoro.DatabaseName());
    if (!FDestinoLiberado && VerificaConexaoBD())
        return;
    TConversionRun::TOptions opcoes;
    opcoes.Tables = TabelasMarcadas();
    if (!opcoes.Tables.isEmpty() && !VerificaOrigem(!FOpcoes.Conferir))
        return;
    opcoes.DryRun = FOpcoes.Simular || FOpcoes.Conferir;
    opcoes.Verify = FOpcoes.Conferir;
    opcoes.ReportFolder = FOpcoes.PastaRelatorio;
    opcoes.SkipRejected = FOpcoes.PularRejeitados;
    // The run's report goes next to the destination (or where the options
    // say); one that cannot be written stops no run, and the label says so afterwards.
    opcoes.ReportRequired = false;
    if (opcoes.DryRun && ibdVantoro.Connected()) {
        // Attaching and detaching write to the database's file: the dry run
        // copies it without the window's connection, which stays detached
        // afterwards, so that the destination is left exactly as it is now.
        ibtTransacaoVantoro.SetActive(false);
        ibdVantoro.SetConnected(false);
        FDestinoLiberado = true;
    }
    if (opcoes.Verify && !opcoes.Tables.isEmpty() && ibdOrigem.Connected()) {
        // Checking changes neither file: the run copies the source too, and
        // every transaction on an attachment writes the file's header page.
        // The next run that converts attaches it again, as its check does.
        ibtTransacaoOrigem.SetActive(false);
        ibdOrigem.SetConnected(false);
    }
    TConversionRun execucao(ibdOrigem, ibtTransacaoOrigem, ibdVantoro, ibtTransacaoVantoro, opcoes, *this);
    TConversionRun::TNotices avisos;
    avisos.DryRunCopyStarting = [this] {
        DesabilitaBotoes();
        FLabelCaption = QStringLiteral("Copiando o destino…");
        PMostraFase();
    };
    avisos.Plan = [this](const std::vector<std::pair<QString, int>>& tabelas) {
        std::vector<int> linhas;
        for (const auto& t : tabelas)
            linhas.push_back(t.second);
        FTempo.Plan(std::move(linhas));
    };
    // The copy is made during the run, once its checks have passed.
    avisos.SafetyCopyStarting = [this] {
        FLabelCaption = QStringLiteral("Fazendo a cópia de segurança do destino…");
        PMostraFase();
        lblCopiaSeguranca->setText(QStringLiteral("Fazendo a cópia de segurança do destino..."));
        lblCopiaSeguranca->setToolTip(QString());
        lblCopiaSeguranca->repaint();
    };
    avisos.SafetyCopyMade = [this](const TSafetyCopy& copia) {
        const QString texto = copia.Made
                                  ? QStringLiteral("Cópia de segurança do destino: ") + QFileInfo(copia.Path).fileName()
                                  : QStringLiteral("Destino num servidor: nenhuma cópia de segurança foi feita.");
        lblCopiaSeguranca->setText(
            lblCopiaSeguranca->fontMetrics().elidedText(texto, Qt::ElideMiddle, lblCopiaSeguranca->width()));
        lblCopiaSeguranca->setToolTip(copia.Note());
    };
    avisos.ConversionStarting = [this, opcoesDaJanela = opcoes] {
        DesabilitaBotoes();
        FFecharAposConversao = false;
        FEmConversao = true;
        // The one control of a run: the keyboard is on it.
        btnParar->setEnabled(true);
        btnParar->setFocus(Qt::OtherFocusReason);
        FTempo.Plan({});
        FTempo.Start(FRelogioAgora());
        // The checks of both databases come first; the first table's rows take the label over.
        FLabelCaption = opcoesDaJanela.Tables.isEmpty() ? QString() : QStringLiteral("Conferindo os bancos…");
        PMostraFase();
    };
    execucao.SetNotices(std::move(avisos));
    TConversionResult resultado;
    try {
        resultado = execucao.Execute();
    } catch (...) {
        PTerminaConversao();
        throw;
    }
    if (resultado.Refused != TConversionResult::TRefusal::None) {
        // Nothing was changed; a refusal met once the run had begun ends it here.
        if (FEmConversao)
            SetLabelCaption(QString());
        PTerminaConversao();
    }
    switch (resultado.Refused) {
    case TConversionResult::TRefusal::SameFile:
        ShowMessage(TMsgDlgType::mtError,
                    QStringLiteral("A origem e o destino são o mesmo arquivo: \"%1\". Escolha o banco de dados do "
                                   "sistema anterior como origem e o do Vantoro como destino.")
                        .arg(ibdVantoro.DatabaseName()));
        return;
    case TConversionResult::TRefusal::SafetyCopy:
        lblCopiaSeguranca->setText(QStringLiteral("Nenhuma cópia de segurança foi feita."));
        ShowMessage(TMsgDlgType::mtError,
                    resultado.RefusalMessage + QStringLiteral("\nA conversão não foi iniciada: nada foi alterado."));
        return;
    case TConversionResult::TRefusal::Deletions:
        // The operator's own "Não": nothing to tell but that nothing changed.
        SetLabelCaption(QStringLiteral("Conversão cancelada: nada foi alterado no destino.") +
                        (resultado.Report.Made ? QStringLiteral(" Relatório da conversão: ") +
                                                     QDir::toNativeSeparators(resultado.Report.Folder)
                                               : QString()));
        return;
    case TConversionResult::TRefusal::OpenSource:
        SetLabelCaption(QString());
        ShowMessage(TMsgDlgType::mtError, OrigemNaoAbre(resultado.RefusalMessage));
        return;
    case TConversionResult::TRefusal::None: break;
    default:
        // What the window does not ask of a run (a dry run's copy, files to open, a report it needs).
        SetLabelCaption(QString());
        ShowMessage(TMsgDlgType::mtError, resultado.RefusalMessage);
        return;
    }
    // After the run's own message box has closed.
    QString ondeRelatorio;
    if (resultado.Report.Made) {
        ondeRelatorio = QStringLiteral("Relatório da conversão: ") + QDir::toNativeSeparators(resultado.Report.Folder);
        if (!resultado.Report.Error.isEmpty())
            ondeRelatorio += QStringLiteral(" (incompleto: ") + resultado.Report.Error + u')';
    } else {
        ondeRelatorio = QStringLiteral("O relatório da conversão não pôde ser gravado: ") + resultado.Report.Error;
    }
    SetLabelCaption(ondeRelatorio);
    const bool fechando = FFecharAposConversao;
    PTerminaConversao();
    if (!fechando)
        PMostraResultados(resultado);
}

void TFPrincipal::PMostraFase()
{
    PAtualizaTela();
    lblInfo->repaint();
    // The rows that follow are shown from the first, whatever the repaint pace.
    FUltimaPintura.reset();
}

void TFPrincipal::PLimpaStatus()
{
    if (FResultados)
        FResultados->close();
    SetLabelCaption(QString());
    lblCopiaSeguranca->clear();
    lblCopiaSeguranca->setToolTip(QString());
}

bool TFPrincipal::VerificaOrigem(bool anexa)
{
    // A run reads the source before anything else: one that is not there, or
    // is no database, is refused now, before any copy or report is made.
    if (edtCaminhoBDOrigem->text().isEmpty()) {
        ShowMessage(TMsgDlgType::mtWarning,
                    QStringLiteral("Nenhum banco de dados de origem foi escolhido. Escolha o arquivo do sistema "
                                   "anterior (*.FDB) com \"Abrir\" e converta de novo."));
        return false;
    }
    if (ibdOrigem.Connected() || !anexa)
        return true;
    try {
        ibdOrigem.SetConnected(true);
        if (ibdOrigem.TestConnected())
            ibtTransacaoOrigem.SetActive(true);
    } catch (const std::exception& e) {
        ShowMessage(TMsgDlgType::mtError, OrigemNaoAbre(ExceptionMessage(e)));
        return false;
    }
    return true;
}

TResultsDialog* TFPrincipal::Resultados() const
{
    return FResultados.data();
}

void TFPrincipal::PMostraResultados(const TConversionResult& resultado)
{
    if (FResultados)
        delete FResultados;
    QMap<QString, QString> nomes;
    for (const TConversionDriver& d : TClassesConversaoController::DriversDoPrograma())
        if (const auto* caixa = gbxTabelasConverter->findChild<QCheckBox*>(d.CheckBox))
            nomes.insert(d.Param, SemAtalho(caixa->text()));
    FResultados = new TResultsDialog(resultado, Journal(), nomes, FAbreUrl, this);
    FResultados->setAttribute(Qt::WA_DeleteOnClose);
    if (resultado.SafetyCopy)
        FResultados->SetDesfazer(
            [this, copia = *resultado.SafetyCopy](QString& texto) { return PDesfazer(copia, texto); });
    // Over the window, which it keeps from taking input until it is closed;
    // the handler returns meanwhile.
    FResultados->open();
}

bool TFPrincipal::PDesfazer(const TSafetyCopy& copia, QString& texto)
{
    if (!FPergunta(QStringLiteral("Desfazer a conversão? O destino \"%1\" volta a ser como estava antes dela, na "
                                  "cópia de segurança \"%2\". O destino de agora fica guardado ao lado, com "
                                  "\".desfeito-\" e a data no nome.")
                       .arg(QDir::toNativeSeparators(copia.Database), QDir::toNativeSeparators(copia.Path))))
        return false;
    // The window's own attachment holds the file: let go of it for the undo.
    ibtTransacaoVantoro.SetActive(false);
    ibdVantoro.SetConnected(false);
    bool desfeito = false;
    try {
        texto = UndoConversion(copia.Database, copia.Path).Note();
        desfeito = true;
    } catch (const std::exception& e) {
        texto = ExceptionMessage(e);
    }
    // Attached again as "Abrir" attaches it, the old file or the copy now in its place.
    Protegido([&] { PAbreDestino(copia.Database); });
    ShowMessage(desfeito ? TMsgDlgType::mtInformation : TMsgDlgType::mtError, texto);
    return desfeito;
}

void TFPrincipal::PTerminaConversao()
{
    FEmConversao = false;
    FTempo.Stop();
    btnParar->setEnabled(false);
    PAtualizaTela();
    HabilitaBotoes();
    if (FFecharAposConversao) {
        // After the handler has returned (and any report of an escaped failure was read).
        FFecharAposConversao = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TFPrincipal::btnSairClick(QObject*)
{
    if (ibtTransacaoVantoro.InTransaction())
        ibtTransacaoVantoro.Rollback();
    close();
}

void TFPrincipal::btnPararClick(QObject*)
{
    PPedeParada();
}

bool TFPrincipal::PPedeParada()
{
    if (!FEmConversao)
        return false;
    if (Stop().Requested())
        return true;  // asked already: the run stops at its next row
    // The run waits at this row while the question is up.
    if (!FPergunta(QStringLiteral("Parar a conversão? Ela para no próximo registro e o que gravou desde o último "
                                  "ponto confirmado é desfeito; as tabelas que ela já esvaziou ficam vazias até "
                                  "você desfazer a conversão com a cópia de segurança.")))
        return false;
    Stop().Request();
    btnParar->setEnabled(false);
    return true;
}

void TFPrincipal::closeEvent(QCloseEvent* event)
{
    if (FEmConversao) {
        // The same question as "Parar"; the window closes once the run has stopped.
        if (PPedeParada())
            FFecharAposConversao = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TFPrincipal::showEvent(QShowEvent* event)
{
    if (!FCentralizada) {
        FCentralizada = true;
        if (const QScreen* tela = screen()) {
            const QRect area = tela->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QWidget::showEvent(event);
}

// --- Progress and messages ---

void TFPrincipal::PMarcaTelaPendente()
{
    FTelaPendente = true;
    if (!FEmConversao)
        PAtualizaTela();
}

void TFPrincipal::SetGaugeMaxValue(int value)
{
    FGaugeMax = value;
    FTempo.NewTable();
    PMarcaTelaPendente();
}

void TFPrincipal::SetGaugeProgress(int value)
{
    FGaugeProgress = value;
    PMarcaTelaPendente();
}

void TFPrincipal::SetLabelCaption(const QString& text)
{
    FLabelCaption = text;
    PMarcaTelaPendente();
}

void TFPrincipal::PAtualizaTela()
{
    if (lblInfo->text() != FLabelCaption) {
        lblInfo->setText(FLabelCaption);
        lblInfo->resize(std::max(3, lblInfo->sizeHint().width()), lblInfo->height());
    }
    // A gauge without a maximum shows 0%, never the busy animation of an empty range.
    const int maximo = std::max(FGaugeMax, 1);
    if (Barra->maximum() != maximo)
        Barra->setRange(0, maximo);
    Barra->setValue(std::clamp(FGaugeProgress, 0, maximo));
    const std::chrono::nanoseconds agora = FRelogioAgora();
    if (FTempo.Running()) {
        // The tables the run has begun, in its order: the last is the gauge's.
        FTempo.Table(int(Journal().Tables().size()) - 1);
        FTempo.Gauge(agora, FGaugeMax, FGaugeProgress);
        lblTempo->setText(FTempo.Text(agora));
        lblTempo->show();
    } else {
        lblTempo->hide();
    }
    const QString tabela = FTempo.Running() ? FTempo.TableText() : QString();
    const QString formato = tabela.isEmpty() ? QStringLiteral("%p%") : tabela + QStringLiteral(" · %p%");
    if (Barra->format() != formato)
        Barra->setFormat(formato);
    FTelaPendente = false;
    FUltimaPintura = agora.count();
}

void TFPrincipal::ProcessMessages()
{
    // The repaint of the label and the gauge waits for the eye's pace; Qt
    // handles its pending events at most once a millisecond (a row takes a
    // few microseconds, and handling the events on every one cost a twentieth
    // of the run), which answers a click as soon as the eye can tell. The
    // run's clock goes on also while nothing else changes (the check of the codes).
    if ((FTelaPendente || FTempo.Running()) &&
        (!FUltimaPintura || FRelogioAgora().count() - *FUltimaPintura >= FIntervaloPintura.count()))
        PAtualizaTela();
    if (!FEventos.isValid() || FEventos.nsecsElapsed() >= 1'000'000) {
        QCoreApplication::processEvents();
        FEventos.start();
    }
}

bool TFPrincipal::ConfirmDeletions(const TRowsToDelete& rows, bool dryRun)
{
    if (dryRun)
        return true;
    PAtualizaTela();
    if (FPerguntaApagar)
        return FPerguntaApagar(rows);
    TDeletionQuestion pergunta(rows, this);
    return pergunta.exec() == QDialog::Accepted;
}

void TFPrincipal::ShowMessage(TMsgDlgType type, const QString& text)
{
    PAtualizaTela();
    // A run's error that lists many lines (colliding codes, say) would make a
    // box taller than the screen: its own dialog shows it whole.
    if (FEmConversao && type == TMsgDlgType::mtError && SemRetornoDeCarro(text).count(u'\n') + 1 > kLinhasNumaCaixa) {
        FExibeLista(text);
        return;
    }
    FExibeMensagem(type, text);
}
