#pragma once

#include <QString>

#include "base/ConversionDriver.h"
#include "base/ConversionUi.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"

class TRunSpeedups;

// Driver of the product group conversion: empties GRUPROD and writes every
// row of the source GRUPO_PRODUTOS into it, showing the progress row by row.
class TClassPreencheDadosGruposProdutos {
public:
    // The fixed source query.
    static const QString SqlBusca;
    // The destination columns each source column read as text feeds.
    static TTextDestinations DestinosDosTextos();
    // What the run needs of both databases, and the names the program shows.
    static TConversionDriver Descricao();

    // Sets the fixed source query on qryBusca, opens it (or gives it the rows
    // the run's checks read) and returns it.
    static TIBQuery& BuscaGruposProdutosBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes);

    // Converts all product groups; failures travel to the caller.
    void PreencheDadosGruposProdutos(TIBDatabase& DbOrigem, TIBDatabase& DbDestino, ConversionUi& ui,
                                     TRunSpeedups& Aceleracoes);
};
