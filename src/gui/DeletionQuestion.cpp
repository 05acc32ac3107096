/*
 * Builds the confirmation asked before a run deletes destination rows. A bold question and a fixed
 * warning sit beside the standard question icon, above a hidden read-only list of the rows and
 * three buttons. "Sim" accepts, and "Não" rejects while holding both the default and the initial
 * focus. "Ver a lista" toggles the list and, each time the list appears, enlarges a window smaller
 * than 640 by 420.
 */
#include "gui/DeletionQuestion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

TDeletionQuestion::TDeletionQuestion(const TRowsToDelete& rows, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgApagar"));
    setWindowTitle(QStringLiteral("Confirmação"));
    setModal(true);

    auto* icone = new QLabel(this);
    // The icon is sized like a message box's, taken from the current style, so it matches the
    // platform's own dialogs.
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(lado, lado));
    icone->setAlignment(Qt::AlignTop);

    lblPergunta = new QLabel(rows.Question(), this);
    lblPergunta->setObjectName(QStringLiteral("lblPergunta"));
    // Plain text: the question's words are shown exactly as they are and are never read as markup.
    lblPergunta->setTextFormat(Qt::PlainText);
    lblPergunta->setWordWrap(true);
    QFont negrito = lblPergunta->font();
    negrito.setBold(true);
    lblPergunta->setFont(negrito);
    lblDetalhe = new QLabel(QStringLiteral("A conversão esvazia cada tabela antes de gravar nela: depois, só a cópia "
                                           "de segurança feita antes da conversão terá essas linhas, que o relatório "
                                           "lista em apagadas.csv."),
                            this);
    lblDetalhe->setObjectName(QStringLiteral("lblDetalhe"));
    lblDetalhe->setTextFormat(Qt::PlainText);
    lblDetalhe->setWordWrap(true);

    txtLista = new QPlainTextEdit(this);
    txtLista->setObjectName(QStringLiteral("txtLista"));
    txtLista->setReadOnly(true);  // still selectable and copyable
    txtLista->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLista->setPlainText(rows.List());  // database values as plain text, never markup
    txtLista->hide();

    btnLista = new QPushButton(QStringLiteral("Ver a &lista"), this);
    btnLista->setObjectName(QStringLiteral("btnLista"));
    // These buttons lose the autodefault they would otherwise take when focused, so Enter acts
    // only on "Não".
    btnLista->setAutoDefault(false);
    btnSim = new QPushButton(QStringLiteral("&Sim"), this);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnSim->setAutoDefault(false);
    btnNao = new QPushButton(QStringLiteral("&Não"), this);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    btnNao->setDefault(true);  // Enter keeps the destination as it is

    auto* texto = new QVBoxLayout;
    texto->addWidget(lblPergunta);
    texto->addWidget(lblDetalhe);
    auto* topo = new QHBoxLayout;
    topo->addWidget(icone);
    topo->addLayout(texto, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnLista);
    botoes->addStretch(1);
    botoes->addWidget(btnSim);
    botoes->addWidget(btnNao);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    // Stretch 1 gives the list all the extra height while it is shown; while hidden, the layout
    // ignores it.
    tudo->addWidget(txtLista, 1);
    tudo->addLayout(botoes);
    setMinimumWidth(520);

    connect(btnLista, &QPushButton::clicked, this, [this] {
        const bool mostrar = !txtLista->isVisible();
        txtLista->setVisible(mostrar);
        btnLista->setText(mostrar ? QStringLiteral("Esconder a lista") : QStringLiteral("Ver a lista"));
        // The window only grows: while the list shows it is at least 640 by 420. Hiding the list
        // keeps the current size.
        if (mostrar)
            resize(std::max(width(), 640), std::max(height(), 420));
    });
    connect(btnSim, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNao, &QPushButton::clicked, this, &QDialog::reject);
    // Focus starts on "Não", so a stray Space also leaves the destination as it is.
    btnNao->setFocus();
}
