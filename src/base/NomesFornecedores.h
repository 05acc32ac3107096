#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/MirrorGuard.h"

class TIBDatabase;

// The suppliers' names of the destination, read once when the product
// conversion starts, so that finding a product's main supplier by name does
// not read every row of FORNECE for every product (the table has no index on
// NOME). It answers only where its answer is the one the database gives to
// TProdutosController::SqlFornecedorPorNome, and leaves every other search to
// the database:
// - FORNECE.NOME compares its text as it is (the character set's default
//   collation of ISO8859_1, WIN1252 or UTF8, blanks at the end not counting),
//   and CODFORNEC ties no two codes (no case- or accent-insensitive
//   collation), so that the first code of a name is the server's too;
// - nothing the conversion does can change FORNECE: no trigger, procedure,
//   function or package refers to it, no trigger of the tables the run writes
//   runs statements of its own making, and the connection has written no row
//   of it since the read;
// - the destination transaction is the one the names were read in (a commit
//   would show other programs' changes);
// - the name fits the column and holds only characters its set holds;
// - there are at most kMaximo suppliers (the memory stays bounded).
// The codes are read in the same pass and answer the search by code
// (TProdutosController::SqlFornecedorPorCodigo) under the same conditions,
// CODFORNEC's own collation, width and set counting as NOME's do for names.
// A code held by two suppliers (blanks at the end not counting) leaves both
// searches to the database.
class TNomesFornecedores {
public:
    static constexpr int kMaximo = 200000;

    // Reads the names of FORNECE in the destination's current transaction.
    // tabelasGravadas: the tables the run writes (TMirrorGuard::Check).
    void Carrega(TIBDatabase& destino, const QStringList& tabelasGravadas);
    // Answers nothing from now on, until read again.
    void Esquece();
    // The code of the first supplier, in code order, whose name is nome; the
    // empty text when none has it. Nothing when the database must answer.
    std::optional<QString> Codigo(const QString& nome);
    // The code of the supplier whose CODFORNEC is codigo, as the search gives
    // it back; the empty text when none has it. Nothing when the database
    // must answer.
    std::optional<QString> PorCodigo(const QString& codigo);

private:
    void Le(TIBDatabase& destino, const QStringList& tabelasGravadas);

    QHash<QString, QString> FCodigos;  // name without its blanks at the end -> code
    TMirrorGuard FGuarda;
    QHash<QString, QString> FExistentes;  // code without its blanks at the end -> code as read
    TMirrorGuard FGuardaCodigos;
};
