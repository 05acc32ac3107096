/*
 * Builds the modal dialog that reports a finished conversion run from a TConversionResult and a
 * TRunJournal. The helpers in the anonymous namespace turn parts of the result into plain text.
 * The constructor stacks one read-only label per part, hides the labels that do not apply to this
 * run and wires the buttons. The undo button stays hidden until SetDesfazer supplies an undo
 * function, because the constructor only records whether the run could be undone. Abre hands the
 * report's page or folder to the injected opener, and Texto collects the shown labels' text in
 * layout order.
 */
#include "gui/ResultsDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/RunJournal.h"
#include "base/TextRules.h"

namespace {

QLabel* NovoTexto(QWidget* parent, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);  // server texts and file names may hold "<": never markup
    l->setWordWrap(true);
    // Lets the user select and copy paths and server messages, with the mouse or the keyboard.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return l;
}

QString PrimeiraLinha(const QString& texto)
{
    // Keeps only the text before the first newline, trimmed. "Conversão concluída.\nDetalhes"
    // gives "Conversão concluída.", and text without a newline is returned whole, trimmed.
    const qsizetype fim = texto.indexOf(u'\n');
    return (fim < 0 ? texto : texto.left(fim)).trimmed();
}

// Every row read is accounted for: written, left out, or the one the run stopped at.
QString Conferencia(const QString& nome, const TConversionResult::TTable& t)
{
    QString linha = nome + QStringLiteral(": ") + t.Accounting();
    // The rejected note is added only for a table that started and had at least one row rejected.
    // A count of 1 reads "recusada" and a count of 3 reads "recusadas"; the line always ends with
    // a period.
    const int recusadas = t.Counts.Rejected;
    if (t.Started && recusadas > 0)
        linha +=
            QStringLiteral(" (%1 %2 pelo destino)")
                .arg(CountText(recusadas), recusadas == 1 ? QStringLiteral("recusada") : QStringLiteral("recusadas"));
    return linha + u'.';
}

QString Numeros(const TConversionResult& r, const TRunJournal& journal)
{
    QStringList l;
    l << QStringLiteral("Documentos a conferir no sistema novo: %1").arg(CountText(journal.FindingTotal()));
    // Sums the changed-code counts of every table into one figure for the whole run.
    int cortados = 0;
    for (const TConversionResult::TTable& t : r.Tables)
        cortados += t.Counts.Changed;
    l << QStringLiteral("Códigos cortados ou limpos no destino: %1").arg(CountText(cortados));
    l << QStringLiteral("Valores ajustados ao conjunto de caracteres do destino: %1")
             .arg(CountText(journal.FittedTotal()));
    QStringList criados;
    // One "table count" entry per created reference table; "nenhum" is shown when the journal
    // created none.
    for (const auto& [tabela, n] : journal.CreatedReferences())
        criados << QStringLiteral("%1 %2").arg(tabela, CountText(n));
    l << QStringLiteral("Cadastros de apoio criados: ") +
             (criados.isEmpty() ? QStringLiteral("nenhum") : criados.join(QStringLiteral(", ")));
    l << QStringLiteral("Linhas recusadas pelo destino e deixadas de fora: %1").arg(CountText(r.Rejected));
    // Shown only when destination rows were deleted; the dry-run flag is passed on to DeletedFates
    // so it can word each fate.
    if (journal.DeletedTotal() > 0)
        l << QStringLiteral("Linhas do destino que não vêm da origem: %1 (apagadas.csv)")
                 .arg(journal.DeletedFates(r.DryRun).join(QStringLiteral("; ")));
    if (journal.WarningTotal() > 0)
        l << QStringLiteral("Avisos das buscas: %1").arg(CountText(journal.WarningTotal()));
    if (!r.CharacterSetNote.isEmpty())
        l << r.CharacterSetNote;
    return l.join(u'\n');
}

QString Copia(const TConversionResult& r)
{
    // Order matters: a dry run is reported first even if it has a copy, then a run without any
    // copy. The restore hint is added only when the run failed and a copy was actually made.
    if (r.DryRun)
        return QStringLiteral("Nenhuma cópia de segurança foi feita: a simulação não altera o destino.");
    if (!r.SafetyCopy)
        return QStringLiteral("Nenhuma cópia de segurança foi feita: nenhuma tabela foi esvaziada.");
    QString texto = r.SafetyCopy->Note();
    if (!r.Ok && r.SafetyCopy->Made)
        texto += u'\n' + r.SafetyCopy->RestoreHint();
    return texto;
}

QString Relatorio(const TConversionResult::TReport& relatorio)
{
    // Three cases: the report could not be written (error only), it was written whole (folder
    // only), or it was written with an error (folder plus the incompleteness warning).
    if (!relatorio.Made)
        return QStringLiteral("O relatório da conversão não pôde ser gravado: ") + relatorio.Error;
    QString texto = QStringLiteral("Relatório da conversão: ") + QDir::toNativeSeparators(relatorio.Folder);
    if (!relatorio.Error.isEmpty())
        texto += QStringLiteral("\nAtenção: o relatório está incompleto, porque ") + relatorio.Error;
    return texto;
}

}  // namespace

TResultsDialog::TResultsDialog(const TConversionResult& result, const TRunJournal& journal,
                               const QMap<QString, QString>& tableCaptions, TOpenUrl openUrl, QWidget* parent)
    : QDialog(parent), FOpenUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("dlgResultados"));
    setWindowTitle(result.DryRun ? QStringLiteral("Resultado da simulação") : QStringLiteral("Resultado da conversão"));
    setModal(true);

    // Only the first line of the run's message; the remaining lines were already shown in the
    // run's own message box.
    lblResultado = NovoTexto(this, "lblResultado", PrimeiraLinha(result.Outcome));
    QFont negrito = lblResultado->font();
    negrito.setBold(true);
    lblResultado->setFont(negrito);
    lblSimulacao = NovoTexto(this, "lblSimulacao",
                             result.DryRun ? QStringLiteral("Simulação: a conversão foi feita numa cópia temporária "
                                                            "do destino; o destino não foi alterado.")
                                           : QString());
    lblSimulacao->setVisible(result.DryRun);

    QStringList tabelas;
    for (const TConversionResult::TTable& t : result.Tables)
        tabelas << Conferencia(tableCaptions.value(t.Param, t.Name), t);
    if (tabelas.isEmpty())
        tabelas << QStringLiteral("Nenhuma tabela foi marcada para converter.");
    // Short lines, one per figure: whole, never wrapped.
    lblTabelas = NovoTexto(this, "lblTabelas", tabelas.join(u'\n'));
    lblTabelas->setWordWrap(false);
    // Stopped or failed once tables were emptied: the state of each, which the undo below puts back.
    QString estado;
    // The per-table state is shown only for a run that failed or stopped after changing the
    // destination. Refused runs are excluded, so after a refusal this label is always empty and
    // hidden.
    if (!result.Ok && result.Changed && !journal.Refused()) {
        std::vector<std::pair<QString, QString>> nomes;
        for (const TConversionResult::TTable& t : result.Tables)
            nomes.emplace_back(tableCaptions.value(t.Param, t.Name), t.SourceTable);
        estado = (QStringList{QStringLiteral("Como ficou cada tabela do destino:")} + journal.TableStates(nomes))
                     .join(u'\n');
    }
    lblEstado = NovoTexto(this, "lblEstado", estado);
    lblEstado->setWordWrap(false);
    lblEstado->setVisible(!estado.isEmpty());
    // What reading back the rows written found, in a warning colour when it
    // found differences or could not read back.
    lblConferencia = NovoTexto(this, "lblConferencia",
                               result.Ok && result.ReadBack.Ran
                                   ? (result.ReadBack.SummaryLines() + result.ReadBack.DifferenceLines()).join(u'\n')
                                   : QString());
    lblConferencia->setVisible(result.Ok && result.ReadBack.Ran);
    // The warning colour depends only on ReadBackClean. Where the read-back did not run, the label
    // is hidden anyway.
    if (result.Ok && !result.ReadBackClean())
        lblConferencia->setStyleSheet(QStringLiteral("color: #8a4b00; font-weight: bold;"));
    lblNumeros = NovoTexto(this, "lblNumeros", Numeros(result, journal));
    lblNumeros->setWordWrap(false);
    lblCopia = NovoTexto(this, "lblCopia", Copia(result));
    // A refusal replaces the per-table lines with a single sentence and hides the counts and the
    // copy note, which would describe nothing.
    if (journal.Refused()) {
        // Refused before anything was emptied: only that, and why (the outcome above).
        lblTabelas->setText(
            QStringLiteral("Nada foi alterado no destino: a conversão foi recusada antes de "
                           "esvaziar qualquer tabela."));
        lblNumeros->hide();
        lblCopia->hide();
    }
    lblRelatorio = NovoTexto(this, "lblRelatorio", Relatorio(result.Report));
    lblAviso = NovoTexto(this, "lblAviso", QString());
    lblAviso->hide();

    btnDesfazer = new QPushButton(QStringLiteral("&Desfazer a conversão"), this);
    btnDesfazer->setObjectName(QStringLiteral("btnDesfazer"));
    btnDesfazer->setAutoDefault(false);
    btnDesfazer->hide();
    // Undo needs a run that changed the destination and a safety copy that was actually made, and
    // it excludes refusals. The button still waits for SetDesfazer to receive an undo function.
    FDesfazivel = result.Changed && result.SafetyCopy && result.SafetyCopy->Made && !journal.Refused();
    btnAbrirRelatorio = new QPushButton(QStringLiteral("Abrir &relatório"), this);
    btnAbrirRelatorio->setObjectName(QStringLiteral("btnAbrirRelatorio"));
    btnAbrirPasta = new QPushButton(QStringLiteral("Abrir &pasta"), this);
    btnAbrirPasta->setObjectName(QStringLiteral("btnAbrirPasta"));
    btnAbrirPasta->setAutoDefault(false);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    FPagina = result.Report.Page;
    // The folder is kept only when the report was made, so "Abrir pasta" is disabled after a
    // failed write; "Abrir relatório" is disabled when no page was given.
    FPasta = result.Report.Made ? result.Report.Folder : QString();
    btnAbrirRelatorio->setEnabled(!FPagina.isEmpty());
    btnAbrirPasta->setEnabled(!FPasta.isEmpty());
    (btnAbrirRelatorio->isEnabled() ? btnAbrirRelatorio : btnFechar)->setDefault(true);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnDesfazer);
    botoes->addStretch(1);
    botoes->addWidget(btnAbrirRelatorio);
    botoes->addWidget(btnAbrirPasta);
    botoes->addWidget(btnFechar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(lblResultado);
    tudo->addWidget(lblSimulacao);
    tudo->addSpacing(4);
    tudo->addWidget(lblTabelas);
    tudo->addWidget(lblEstado);
    tudo->addWidget(lblConferencia);
    tudo->addSpacing(4);
    tudo->addWidget(lblNumeros);
    tudo->addSpacing(4);
    tudo->addWidget(lblCopia);
    tudo->addWidget(lblRelatorio);
    tudo->addWidget(lblAviso);
    tudo->addStretch(1);
    tudo->addSpacing(6);
    tudo->addLayout(botoes);
    // At least 620 pixels wide, or wider if the unwrapped lines in the table and count labels need
    // more.
    setMinimumWidth(std::max(620, tudo->sizeHint().width()));

    connect(btnAbrirRelatorio, &QPushButton::clicked, this, [this] { Abre(FPagina); });
    connect(btnAbrirPasta, &QPushButton::clicked, this, [this] { Abre(FPasta); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnDesfazer, &QPushButton::clicked, this, [this] {
        QString texto;
        // Without an undo function, or when it reports failure or a "Não", the dialog stays
        // unchanged and the button stays usable.
        if (!FUndo || !FUndo(texto))
            return;
        // Done once: the destination is the copy now.
        btnDesfazer->setEnabled(false);
        lblAviso->setText(texto);
        lblAviso->show();
    });
}

void TResultsDialog::SetDesfazer(TUndo undo)
{
    FUndo = std::move(undo);
    // Shown only when both conditions hold, so a function passed for a run that cannot be undone
    // leaves the button hidden.
    btnDesfazer->setVisible(FDesfazivel && FUndo);
    if (FDesfazivel && FUndo)
        lblCopia->setText(lblCopia->text() +
                          QStringLiteral("\n\"Desfazer a conversão\" põe a cópia de volta sobre o destino e guarda o "
                                         "destino de agora ao lado dele."));
}

void TResultsDialog::Abre(const QString& caminho)
{
    // Native separators are turned back into '/' before building the file URL. A successful open
    // hides any earlier failure notice.
    if (FOpenUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(caminho)))) {
        lblAviso->hide();
        return;
    }
    lblAviso->setText(QStringLiteral("Não foi possível abrir \"%1\": abra-o pelo gerenciador de arquivos.")
                          .arg(QDir::toNativeSeparators(caminho)));
    lblAviso->show();
}

QString TResultsDialog::Texto() const
{
    QStringList linhas;
    // The list follows the layout's order. isHidden is checked rather than isVisible, so the
    // result is right even before the dialog is shown; empty labels add no blank lines.
    for (const QLabel* l : {lblResultado, lblSimulacao, lblTabelas, lblEstado, lblConferencia, lblNumeros, lblCopia,
                            lblRelatorio, lblAviso})
        if (!l->isHidden() && !l->text().isEmpty())
            linhas << l->text();
    return linhas.join(u'\n');
}
