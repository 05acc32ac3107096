/*
 * Shows a long error text split at its first line break: the first line as a selectable summary
 * beside the critical icon, the rest as a read-only wrapped list. The constructor normalizes line
 * ends once. Summary and List then serve both the display and SaveTo, so the screen and the file
 * agree. The window is sized to the widest list line, within nine tenths of the screen. "Salvar
 * lista" asks for a path through a replaceable chooser, writes through SaveTo, and reports the
 * outcome in a label beside the buttons.
 */
#include "gui/LongMessageDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString Normalized(QString text)
{
    // CRLF is replaced first, so each Windows line end becomes one break and not two; lone CRs
    // follow. Example: "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

QString TLongMessageDialog::Summary(const QString& text)
{
    const QString t = Normalized(text);
    // With no line break, indexOf gives -1 and left(-1) returns the whole text, so a one-line text
    // is entirely summary.
    return t.left(t.indexOf(u'\n'));
}

QString TLongMessageDialog::List(const QString& text)
{
    const QString t = Normalized(text);
    const qsizetype fim = t.indexOf(u'\n');
    // Everything after the first break, which may be empty. A text with no break has no list at
    // all.
    return fim < 0 ? QString() : t.mid(fim + 1);
}

TLongMessageDialog::TLongMessageDialog(const QString& text, const QString& suggestedPath, QWidget* parent)
    : QDialog(parent), FText(Normalized(text)), FSuggestedPath(suggestedPath)
{
    setObjectName(QStringLiteral("dlgListaLonga"));
    setWindowTitle(QStringLiteral("Erro"));
    setModal(true);

    auto* icone = new QLabel(this);
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(lado, lado));
    icone->setAlignment(Qt::AlignTop);

    lblResumo = new QLabel(Summary(FText), this);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setTextFormat(Qt::PlainText);  // server texts may hold "<": never markup
    lblResumo->setWordWrap(true);
    lblResumo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    txtLista = new QPlainTextEdit(this);
    txtLista->setObjectName(QStringLiteral("txtLista"));
    txtLista->setReadOnly(true);  // still selectable and copyable
    // Each line whole on the screen, wrapped where it is wider; copied and saved as one line.
    txtLista->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtLista->setPlainText(List(FText));

    lblSalvo = new QLabel(this);
    lblSalvo->setObjectName(QStringLiteral("lblSalvo"));
    lblSalvo->setTextFormat(Qt::PlainText);
    lblSalvo->setWordWrap(true);
    lblSalvo->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnSalvarLista = new QPushButton(QStringLiteral("&Salvar lista"), this);
    btnSalvarLista->setObjectName(QStringLiteral("btnSalvarLista"));
    btnSalvarLista->setAutoDefault(false);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);

    auto* topo = new QHBoxLayout;
    topo->addWidget(icone);
    topo->addWidget(lblResumo, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblSalvo, 1);
    botoes->addWidget(btnSalvarLista);
    botoes->addWidget(btnOk);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(txtLista, 1);
    tudo->addLayout(botoes);
    // Wide enough for the longest line where the screen allows.
    int largura = 0;
    const QFontMetrics medida = txtLista->fontMetrics();
    // Measures the lines as they were set in the editor, before any wrapping.
    for (const QString& linha : txtLista->toPlainText().split(u'\n'))
        largura = std::max(largura, medida.horizontalAdvance(linha));
    const QScreen* tela = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Nine tenths of the screen's available area, or 1000 by 700 when no screen is known.
    const QSize espaco = tela ? tela->availableGeometry().size() * 9 / 10 : QSize(1000, 700);
    // Width is the widest line plus 80, kept between 600 and the available width, and never under
    // 600. Height is 480 unless the space is lower. Example: a 900-pixel line on a 1920-wide
    // screen gives 980, under the 1728 limit.
    resize(std::clamp(largura + 80, 600, std::max(600, espaco.width())), std::min(480, espaco.height()));

    FChooseSaveFile = [](QWidget* pai, const QString& sugerido) {
        return QFileDialog::getSaveFileName(pai, QStringLiteral("Salvar lista"), sugerido,
                                            QStringLiteral("Texto (*.txt)"));
    };
    connect(btnSalvarLista, &QPushButton::clicked, this, &TLongMessageDialog::SaveList);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    btnOk->setFocus();
}

void TLongMessageDialog::SaveList()
{
    const QString arquivo = FChooseSaveFile(this, FSuggestedPath);
    // An empty path means the chooser was cancelled. Nothing is written, and the label keeps its
    // last text.
    if (arquivo.isEmpty())
        return;
    const QString falha = SaveTo(arquivo);
    const QString nome = QDir::toNativeSeparators(arquivo);
    lblSalvo->setText(falha.isEmpty()
                          ? QStringLiteral("Lista gravada em \"%1\".").arg(nome)
                          : QStringLiteral("Não foi possível gravar a lista em \"%1\": %2").arg(nome, falha));
}

QString TLongMessageDialog::SaveTo(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any earlier file as it was.
    QSaveFile arquivo(path);
    // Text mode: the line ends of the system the list is read on.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text))
        return arquivo.errorString();
    QString texto = Summary(FText) + QStringLiteral("\n\n") + List(FText);
    // Ends in a line break so the file's last line is complete.
    if (!texto.endsWith(u'\n'))
        texto += u'\n';
    arquivo.write("\xEF\xBB\xBF");
    arquivo.write(texto.toUtf8());
    // Write errors surface here at commit; when commit fails, the temporary file is discarded.
    if (!arquivo.commit())
        return arquivo.errorString();
    return {};
}
