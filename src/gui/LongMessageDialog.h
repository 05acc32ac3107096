#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A message too long for a message box: its first line on top as the summary,
// the lines after it in a scrollable text that can be selected and copied, and
// "Salvar lista" to keep them in a text file.
class TLongMessageDialog : public QDialog {
    Q_OBJECT

public:
    // Asks where to save: the chosen path, or the empty text when cancelled.
    using TChooseSaveFile = std::function<QString(QWidget* parent, const QString& suggestedPath)>;

    // suggestedPath: the file the save dialog proposes.
    TLongMessageDialog(const QString& text, const QString& suggestedPath, QWidget* parent = nullptr);

    // How the file is chosen (tests put a recorder here).
    void SetChooseSaveFile(TChooseSaveFile choose) { FChooseSaveFile = std::move(choose); }

    // Writes the summary, a blank line and the list to a UTF-8 text file (with
    // the byte-order mark older Windows editors need). Empty on success, else why not.
    QString SaveTo(const QString& path) const;

    // The summary and the list of a text: its first line, and the lines after it.
    static QString Summary(const QString& text);
    static QString List(const QString& text);

    QLabel* lblResumo;
    QPlainTextEdit* txtLista;
    QPushButton* btnSalvarLista;
    QPushButton* btnOk;
    // What became of the last "Salvar lista".
    QLabel* lblSalvo;

private:
    void SaveList();

    QString FText;
    QString FSuggestedPath;
    TChooseSaveFile FChooseSaveFile;
};
