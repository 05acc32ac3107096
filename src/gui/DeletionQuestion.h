#pragma once

#include <QDialog>

#include "base/RowsToDelete.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Asked before a run empties anything when the destination has rows no
// source row writes again: how many of each table will be deleted, "Sim" to
// go on, "Não" (the default, and Esc) to leave everything as it is, and
// "Ver a lista" to show them, each with its key and name, to select and copy.
class TDeletionQuestion : public QDialog {
    Q_OBJECT

public:
    TDeletionQuestion(const TRowsToDelete& rows, QWidget* parent = nullptr);

    QLabel* lblPergunta;
    QLabel* lblDetalhe;
    QPushButton* btnLista;
    QPlainTextEdit* txtLista;  // hidden until "Ver a lista"
    QPushButton* btnSim;
    QPushButton* btnNao;
};
