#pragma once

#include <QString>

#include "base/ConversionDriver.h"
#include "base/ConversionUi.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"

// Driver of the client conversion: empties CLIENTE and COMPCLIE and writes
// every named client of the source CLIENTES into CLIENTE, finding or adding
// its cities, showing the progress row by row.
class TClientesController {
public:
    // The fixed source query.
    static const QString SqlBusca;
    // The destination columns each source column read as text feeds.
    static const TTextDestinations DestinosDosTextos;
    // What the run needs of both databases, and the names the program shows.
    static TConversionDriver Descricao();

    // Sets the fixed source query on qryBusca, opens it and returns it.
    static TIBQuery& BuscaClientesBDOrigem(TIBQuery& qryBusca);

    // Converts all clients; failures travel to the caller.
    void PreencheDadosClientes(TIBDatabase& DbOrigem, TIBDatabase& DbDestino, ConversionUi& ui);
};
