#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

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
// their sets hold, at most kMaximo rows. A key that more than one row holds
// stays the database's to answer.
class TEspelhoReferencia {
public:
    static constexpr int kMaximo = 200000;

    struct TResposta {
        bool Respondida = false;        // false: the database must answer
        std::optional<QString> Codigo;  // the matching row's code; nothing when none matches
    };
    // A row: its code, and its key values without their blanks at the end.
    struct TLinha {
        QString Codigo;
        QStringList Valores;
    };

    // What the search that ignores letter case compares: the text without
    // the characters up to 32 at both ends, upper-cased by Unicode's rules
    // (accented letters too; the accents stay).
    static QString SemCaixa(const QString& valor);
    static QStringList SemCaixa(const QStringList& valores);
    // What the looser search compares: the text without the characters up to
    // 32 at both ends, every run of them inside taken as one blank, the
    // accents dropped and upper-cased by Unicode's rules.
    static QString SemAcento(const QString& valor);
    static QStringList SemAcento(const QStringList& valores);
    // The order in which rows that match that search are taken: the code
    // with fewer characters (blanks at the end not counting) first, then the
    // lower code, then the lower values, so that 999 comes before 1000.
    static bool Antes(const TLinha& a, const TLinha& b);
    // The number a code of at most `largura` decimal digits holds (blanks at
    // the end not counting, as the server compares): the records pad a
    // shorter code with zeros in front, so 7 holds the number of 007.
    // Nothing for any other code.
    static std::optional<int> NumeroNaLargura(const QString& codigo, int largura);

    // Reads the table in the transaction; false when it stays the database's.
    // tabelasGravadas: the tables the conversion writes.
    bool Carrega(TIBDatabase& destino, TIBTransaction* transacao, const TTabelaReferencia& tabela,
                 const QStringList& tabelasGravadas);
    // The row whose key columns equal valores, in the order of the table's keys.
    TResposta Busca(const QStringList& valores);
    // The row whose first key column equals valor, whatever the others hold.
    TResposta BuscaPrimeiraChave(const QString& valor);
    // The largest among the longest codes that are numbers (NumeroDoCodigo)
    // plus one, padded to the code's width; the first code when no code is a
    // number. Nothing when the database must answer.
    std::optional<QString> ProximoCodigo();
    // Whether a code takes part in the next code: one to 18 digits 0 to 9,
    // blanks at the end not counting, as the server compares; its digits then.
    static std::optional<QString> NumeroDoCodigo(const QString& codigo);

    // For a table whose codes keep their width (TTabelaReferencia::Referida),
    // the rows a search that found none as written may take instead: the row
    // of lowest code (Antes) whose key values equal valores but for letter
    // case and blanks at both ends (SemCaixa), and every row whose values
    // equal them but for letter case, accents and blanks (SemAcento), in the
    // order of Antes. And the lowest code of the width no row holds, or,
    // answered, nothing when every one is taken.
    struct TParecidas {
        std::optional<TLinha> SemCaixa;
        std::vector<TLinha> SemAcento;
    };
    struct TRespostaParecidas {
        bool Respondida = false;
        TParecidas Linhas;
    };
    TRespostaParecidas BuscaParecidas(const QStringList& valores);
    TResposta MenorCodigoLivre();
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
    // The longest codes that are numbers (NumeroDoCodigo):
    int FComprimento = -1;  // -1 while there is none
    QString FMaior;         // the largest of them, without blanks at the end
    // Tables whose codes keep their width only:
    bool FReferida = false;
    QHash<QStringList, TLinha> FSemCaixa;                // SemCaixa of the key values -> the first row by Antes
    QHash<QStringList, std::vector<TLinha>> FSemAcento;  // SemAcento of the key values -> every such row
    std::vector<bool> FUsados;                           // by number (NumeroNaLargura): held by a row
    int FLivre = 1;                                      // no lower number is free
};
