#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The window's choices for a run beyond the tables, the ones the command line
// takes as options: a dry run, where the report goes, leaving out rows the
// destination refuses, the code page of a destination of no character set,
// and checking the destination against the source.
struct TRunOptions {
    bool Simular = false;  // convert a temporary copy; the destination stays as it is
    // Check the destination against the source, changing neither: the
    // conversion runs on a copy and what it writes is compared with the
    // destination as it is.
    bool Conferir = false;
    QString PastaRelatorio;        // empty: next to the destination, named after it and the time
    bool PularRejeitados = false;  // leave out a row the destination refuses instead of ending the run
    QString ConjuntoDestino = QStringLiteral("WIN1252");  // a destination that declares no character set

    bool operator==(const TRunOptions&) const = default;
    // True when every choice is the program's default.
    bool Padrao() const { return *this == TRunOptions(); }
};

// "Opções": the choices of TRunOptions, taken back only with "OK".
class TOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // Lets the operator choose a folder: its path, or the empty text when cancelled.
    using TChooseFolder = std::function<QString(QWidget* parent, const QString& startFolder)>;

    TOptionsDialog(const TRunOptions& opcoes, QWidget* parent = nullptr);

    // What the controls hold now.
    TRunOptions Opcoes() const;
    // How the report's folder is chosen (tests put a recorder here).
    void SetChooseFolder(TChooseFolder choose) { FChooseFolder = std::move(choose); }
    // The folder the chooser starts in when no report folder is set.
    void SetPastaInicial(const QString& pasta) { FPastaInicial = pasta; }

    QCheckBox* chkSimular;
    QCheckBox* chkConferir;
    QLineEdit* edtPastaRelatorio;
    QPushButton* btnEscolherPasta;
    QPushButton* btnPastaPadrao;
    QCheckBox* chkPularRejeitados;
    QComboBox* cbxConjuntoDestino;
    QPushButton* btnOk;
    QPushButton* btnCancelar;

private:
    void EscolhePasta();

    TChooseFolder FChooseFolder;
    QString FPastaInicial;
};
