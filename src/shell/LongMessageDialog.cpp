/*
 * Shows an error whose text is a summary line followed by a list. The first line goes to a
 * word-wrapped label, the rest to a read-only, unwrapped text box, and a button writes both to a
 * file the user picks. Line ends are normalised once in the constructor, and Summary and List
 * split that same text at its first line break. The file chooser is held in FChooseSaveFile, so
 * SaveList calls whatever function is stored there.
 */
#include "shell/LongMessageDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString Normalized(QString text)
{
    // CRLF is replaced before a lone CR so it becomes one line break, not two: "a\r\nb\rc" becomes
    // "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

QString TLongMessageDialog::Summary(const QString& text)
{
    const QString t = Normalized(text);
    // With no line break, indexOf gives -1 and left returns the whole text, so a one-line message
    // is all summary and List is empty.
    return t.left(t.indexOf(u'\n'));
}

QString TLongMessageDialog::List(const QString& text)
{
    const QString t = Normalized(text);
    const qsizetype fim = t.indexOf(u'\n');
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
    txtLista->setReadOnly(true);                        // still selectable and copyable
    txtLista->setLineWrapMode(QPlainTextEdit::NoWrap);  // one entry, one line
    txtLista->setPlainText(List(FText));

    lblSalvo = new QLabel(this);
    lblSalvo->setObjectName(QStringLiteral("lblSalvo"));
    lblSalvo->setTextFormat(Qt::PlainText);
    lblSalvo->setWordWrap(true);
    lblSalvo->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnSalvarLista = new QPushButton(QStringLiteral("Salvar lista"), this);
    btnSalvarLista->setObjectName(QStringLiteral("btnSalvarLista"));
    // Not auto-default, so Enter closes the dialog through OK instead of opening the file chooser.
    btnSalvarLista->setAutoDefault(false);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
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
    resize(760, 440);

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
    // An empty name means the chooser was cancelled: nothing is written and the label keeps its
    // text.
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
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any earlier file in place.
    QSaveFile arquivo(path);
    // Text mode: the line ends of the system the list is read on.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text))
        return arquivo.errorString();
    QString texto = Summary(FText) + QStringLiteral("\n\n") + List(FText);
    // The summary and the list are separated by a blank line, and the file always ends with a line
    // break.
    if (!texto.endsWith(u'\n'))
        texto += u'\n';
    arquivo.write("\xEF\xBB\xBF");
    arquivo.write(texto.toUtf8());
    // Returns the error text of the open or the commit step, or an empty string on success.
    if (!arquivo.commit())
        return arquivo.errorString();
    return {};
}
