#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/MirrorGuard.h"

class TIBDatabase;
class TIBTransaction;
struct TTabelaReferencia;

// A reference table's codes and keys, read once in a destination transaction,
// so that a lookup learns whether a row matches and which code comes next
// without reading the whole table (CIDADES and GRUPROD have no index on their
// descriptions) three times for every row it adds. It answers only where the
// database's answer could not differ (TMirrorGuard): code and key columns that
// compare their bytes, nothing but the lookups' own inserts writing the table,
// the transaction it was read in, values that fit their columns in characters
// their sets hold, at most kMaximo rows. A key that more than one row holds,
// and a next code when the longest codes are not all plain runs of digits,
// stay the database's to answer.
class TEspelhoReferencia {
public:
    static constexpr int kMaximo = 200000;

    struct TResposta {
        bool Respondida = false;        // false: the database must answer
        std::optional<QString> Codigo;  // the matching row's code; nothing when none matches
    };

    // Reads the table in the transaction; false when it stays the database's.
    // tabelasGravadas: the tables the conversion writes.
    bool Carrega(TIBDatabase& destino, TIBTransaction* transacao, const TTabelaReferencia& tabela,
                 const QStringList& tabelasGravadas);
    // The row whose key columns equal valores, in the order of the table's keys.
    TResposta Busca(const QStringList& valores);
    // The row whose first key column equals valor, whatever the others hold.
    TResposta BuscaPrimeiraChave(const QString& valor);
    // The largest among the longest codes plus one, padded to the code's
    // width; the first code on an empty table. Nothing when the database must
    // answer.
    std::optional<QString> ProximoCodigo();
    // A row the lookup inserted itself, once the database took it.
    void Inserida(const QString& codigo, const QStringList& valores);
    void Esquece();

private:
    // false when the row makes the table the database's (a code without value).
    bool Acrescenta(const QString& codigo, const std::vector<std::optional<QString>>& chaves);
    void NotaCodigo(const QString& codigo);
    bool Cabe(const QStringList& valores) const;

    TMirrorGuard FGuarda;
    int FLargura = 0;  // of a new code
    int FChaves = 0;
    QHash<QStringList, QString> FCodigos;  // key values without their blanks at the end -> code
    QSet<QStringList> FRepetidas;          // keys more than one row holds
    QHash<QString, QString> FPrimeiras;    // the same by the first key alone (tables of several keys)
    QSet<QString> FPrimeirasRepetidas;
    qsizetype FLinhas = 0;
    // The longest codes, by their characters without blanks at either end:
    int FComprimento = -1;  // -1 while there is none
    bool FSoDigitos = true;
    QString FMaior;  // the largest of them while all are plain runs of digits
};
