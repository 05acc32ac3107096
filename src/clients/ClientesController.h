#pragma once

#include <QString>
#include <optional>

#include "base/ConversionDriver.h"
#include "base/ConversionUi.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"

class TConverteCliente;
class TRunSpeedups;

// Driver of the client conversion: empties CLIENTE and COMPCLIE and writes
// every named client of the source CLIENTES into CLIENTE, finding or adding
// its cities, showing the progress row by row.
class TClientesController {
public:
    // The fixed source query.
    static const QString SqlBusca;
    // The destination columns each source column read as text feeds.
    static TTextDestinations DestinosDosTextos();
    // What the run needs of both databases, and the names the program shows.
    static TConversionDriver Descricao();
    // Why the client the converter holds is not written (no name once
    // cleaned), or nothing: the row loop and the check of colliding codes
    // leave out the same rows by this one rule.
    static std::optional<QString> MotivoParaPular(const TConverteCliente& cliente);

    // Sets the fixed source query on qryBusca, opens it (or gives it the rows
    // the run's checks read) and returns it.
    static TIBQuery& BuscaClientesBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes);

    // Converts all clients; failures travel to the caller.
    void PreencheDadosClientes(TIBDatabase& DbOrigem, TIBDatabase& DbDestino, ConversionUi& ui,
                               TRunSpeedups& Aceleracoes);
};
