#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QUrl>
#include <functional>

#include "run/ConversionRun.h"

class QLabel;
class QPushButton;
class TRunJournal;

// What a run from the window did, shown once its message box has closed:
// the outcome, each table's rows read = written + not written, the counts of
// the report's lists, the safety copy and the report, with buttons that open
// the report's page and its folder.
class TResultsDialog : public QDialog {
    Q_OBJECT

public:
    // Hands an address to the system (the browser, the file manager); false
    // when nothing took it.
    using TOpenUrl = std::function<bool(const QUrl& url)>;

    // tableCaptions: what each table is called on the window, by its
    // parameter name (CLIENTES: "Clientes").
    TResultsDialog(const TConversionResult& result, const TRunJournal& journal,
                   const QMap<QString, QString>& tableCaptions, TOpenUrl openUrl, QWidget* parent = nullptr);

    // Puts the destination back as the run's safety copy has it; true when
    // done, with what to show in text (the window asks first and says how it went).
    using TUndo = std::function<bool(QString& text)>;

    // Every line the dialog shows, in order, one per line.
    QString Texto() const;
    // Offers "Desfazer a conversão" after a run that changed the destination
    // and left a safety copy; the button does what undo does.
    void SetDesfazer(TUndo undo);

    QLabel* lblResultado;    // the outcome: the first line of the run's message
    QLabel* lblSimulacao;    // a dry run's note that nothing was changed; hidden otherwise
    QLabel* lblTabelas;      // one line per table
    QLabel* lblEstado;       // after a stopped or failed run that emptied tables: what each holds now; hidden otherwise
    QLabel* lblConferencia;  // what reading back the rows written found; hidden after a failed run
    QLabel* lblNumeros;      // documents, codes, values, reference rows, refused rows, character set
    QLabel* lblCopia;        // the safety copy, or why there is none
    QLabel* lblRelatorio;    // where the report is
    QLabel* lblAviso;        // an address the system would not open
    QPushButton* btnDesfazer;  // hidden unless the run can be undone
    QPushButton* btnAbrirRelatorio;
    QPushButton* btnAbrirPasta;
    QPushButton* btnFechar;

private:
    void Abre(const QString& caminho);

    TOpenUrl FOpenUrl;
    TUndo FUndo;
    bool FDesfazivel = false;
    QString FPagina;
    QString FPasta;
};
