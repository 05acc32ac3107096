#pragma once

#include <QString>

#include "base/ConversionDriver.h"
#include "base/ConversionUi.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"

class TNomesFornecedores;
class TRunSpeedups;

// Driver of the product conversion: empties PRODUTO and COMPPROD, then writes
// every row of the source PRODUTOS as a product and its stock row, finding or
// adding its group and unit and finding its main supplier on the way.
class TProdutosController {
public:
    // The fixed source query.
    static const QString SqlBusca;
    // The destination columns each source column read as text feeds.
    static const TTextDestinations DestinosDosTextos;
    // The main supplier by code, and by name (the first in code order when names repeat).
    static const QString SqlFornecedorPorCodigo;
    static const QString SqlFornecedorPorNome;
    // What the run needs of both databases, and the names the program shows.
    static TConversionDriver Descricao();

    // Sets the fixed source query on qryBusca, opens it (or gives it the rows
    // the run's checks read) and returns it.
    static TIBQuery& BuscaProdutosBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes);
    // Finds the supplier a product's FORNECEDOR names, on a query of the
    // destination: by code (the trimmed value zero-padded to six, as supplier
    // codes are stored), and, when no code matches and the value is not a
    // number, by name (cleaned as supplier names are stored). Returns the
    // query opened on the rows found, or closed when nothing was searched
    // (a blank value, or a number too long to be a code).
    static TIBQuery& BuscaFornecedor(TIBQuery& query, const QString& value);
    // CODFORNEC of the first row BuscaFornecedor found; empty when none.
    static QString FornecedorEncontrado(const TIBQuery& query);
    // The two above in one, the search by name answered by nomes where it can.
    static QString FornecedorPrincipal(TIBQuery& query, const QString& value, TNomesFornecedores& nomes);
    // A supplier's name as the supplier conversion stores it: apostrophes
    // deleted, trimmed, first 50, upper-cased, accents removed.
    static QString NomeFornecedor(const QString& value);

    // Converts all products; failures travel to the caller.
    void PreencheDadosProdutos(TIBDatabase& DbOrigem, TIBDatabase& DbDestino, ConversionUi& ui,
                               TRunSpeedups& Aceleracoes);

private:
    // The search by code; true when it settles the search (a supplier found,
    // a blank value, a number), false when the name must be searched.
    static bool BuscaPorCodigo(TIBQuery& query, const QString& value);
    static void BuscaPorNome(TIBQuery& query, const QString& value);
};
