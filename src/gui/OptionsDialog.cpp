/*
 * Builds the "Opções" dialog from a TRunOptions and reads one back. The constructor fills each
 * field's control from the given options, and Opcoes() turns the controls' current state into a
 * new TRunOptions. The report folder is shown with native separators and stored with forward
 * slashes; an empty field stands for the default folder. Choosing a folder goes through a
 * replaceable function. The dialog keeps a fixed size, computed once from its filled layout.
 */
#include "gui/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/TextCodec.h"

TOptionsDialog::TOptionsDialog(const TRunOptions& opcoes, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgOpcoes"));
    setWindowTitle(QStringLiteral("Opções"));
    setModal(true);

    chkSimular = new QCheckBox(QStringLiteral("&Simular: converter uma cópia temporária, sem alterar o destino"), this);
    chkSimular->setObjectName(QStringLiteral("chkSimular"));
    chkSimular->setChecked(opcoes.Simular);
    chkConferir = new QCheckBox(
        QStringLiteral("Con&ferir: comparar o destino com a conversão da origem, sem alterar nenhum dos dois"), this);
    chkConferir->setObjectName(QStringLiteral("chkConferir"));
    chkConferir->setChecked(opcoes.Conferir);

    auto* lblPasta = new QLabel(QStringLiteral("Pasta do &relatório:"), this);
    edtPastaRelatorio = new QLineEdit(QDir::toNativeSeparators(opcoes.PastaRelatorio), this);
    edtPastaRelatorio->setObjectName(QStringLiteral("edtPastaRelatorio"));
    edtPastaRelatorio->setPlaceholderText(QStringLiteral("Ao lado do destino, com a data e a hora da conversão"));
    // Wide enough to show the whole placeholder, plus 16 pixels.
    edtPastaRelatorio->setMinimumWidth(
        edtPastaRelatorio->fontMetrics().horizontalAdvance(edtPastaRelatorio->placeholderText()) + 16);
    lblPasta->setBuddy(edtPastaRelatorio);
    btnEscolherPasta = new QPushButton(QStringLiteral("&Escolher..."), this);
    btnEscolherPasta->setObjectName(QStringLiteral("btnEscolherPasta"));
    btnEscolherPasta->setAutoDefault(false);
    btnPastaPadrao = new QPushButton(QStringLiteral("Ao &lado do destino"), this);
    btnPastaPadrao->setObjectName(QStringLiteral("btnPastaPadrao"));
    btnPastaPadrao->setAutoDefault(false);

    chkPularRejeitados =
        new QCheckBox(QStringLiteral("&Pular as linhas que o destino recusar (ficam listadas no relatório)"), this);
    chkPularRejeitados->setObjectName(QStringLiteral("chkPularRejeitados"));
    chkPularRejeitados->setChecked(opcoes.PularRejeitados);

    auto* lblConjunto = new QLabel(QStringLiteral("Conjunto de caracteres do destino que não &declara nenhum:"), this);
    cbxConjuntoDestino = new QComboBox(this);
    cbxConjuntoDestino->setObjectName(QStringLiteral("cbxConjuntoDestino"));
    cbxConjuntoDestino->addItems(TConnectionCharset::CodePageNames());
    // findText matches exactly and case-sensitively, so a name not in the list, such as "win1252",
    // gives -1. The first listed code page is then selected instead.
    cbxConjuntoDestino->setCurrentIndex(std::max(0, int(cbxConjuntoDestino->findText(opcoes.ConjuntoDestino))));
    lblConjunto->setBuddy(cbxConjuntoDestino);

    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);

    auto* grade = new QGridLayout;
    grade->addWidget(chkSimular, 0, 0, 1, 4);
    grade->addWidget(chkConferir, 1, 0, 1, 4);
    grade->addWidget(lblPasta, 2, 0);
    grade->addWidget(edtPastaRelatorio, 2, 1);
    grade->addWidget(btnEscolherPasta, 2, 2);
    grade->addWidget(btnPastaPadrao, 2, 3);
    grade->addWidget(chkPularRejeitados, 3, 0, 1, 4);
    auto* conjunto = new QHBoxLayout;
    conjunto->addWidget(lblConjunto);
    conjunto->addWidget(cbxConjuntoDestino);
    conjunto->addStretch(1);
    grade->addLayout(conjunto, 4, 0, 1, 4);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(grade);
    tudo->addSpacing(6);
    tudo->addLayout(botoes);
    // Fixed to the size hint of the filled layout, so the dialog cannot be resized. The folder
    // field's minimum width drives its width.
    setFixedSize(sizeHint());

    FChooseFolder = [](QWidget* pai, const QString& inicio) {
        return QFileDialog::getExistingDirectory(pai, QStringLiteral("Pasta do relatório"), inicio);
    };
    connect(btnEscolherPasta, &QPushButton::clicked, this, &TOptionsDialog::EscolhePasta);
    // "Ao lado do destino" only empties the field, which Opcoes() reads as the default folder.
    connect(btnPastaPadrao, &QPushButton::clicked, edtPastaRelatorio, &QLineEdit::clear);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TOptionsDialog::EscolhePasta()
{
    const QString atual = edtPastaRelatorio->text().trimmed();
    // An empty field starts the chooser at FPastaInicial. Otherwise it starts at the typed folder,
    // converted from native separators.
    const QString pasta = FChooseFolder(this, atual.isEmpty() ? FPastaInicial : QDir::fromNativeSeparators(atual));
    // Cancelling the chooser keeps whatever the field held.
    if (!pasta.isEmpty())
        edtPastaRelatorio->setText(QDir::toNativeSeparators(pasta));
}

TRunOptions TOptionsDialog::Opcoes() const
{
    TRunOptions o;
    o.Simular = chkSimular->isChecked();
    o.Conferir = chkConferir->isChecked();
    const QString pasta = edtPastaRelatorio->text().trimmed();
    // A field holding only blanks counts as empty, meaning the default folder. Anything else is
    // stored with forward slashes.
    o.PastaRelatorio = pasta.isEmpty() ? QString() : QDir::fromNativeSeparators(pasta);
    o.PularRejeitados = chkPularRejeitados->isChecked();
    // The combo box is not editable, so this is one of the listed names.
    o.ConjuntoDestino = cbxConjuntoDestino->currentText();
    return o;
}
