#pragma once

#include <QString>
#include <optional>

#include "base/ConversionDriver.h"
#include "base/ConversionUi.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"

class TConverteFornece;
class TRunSpeedups;

// Driver of the supplier conversion: empties FORNECE and writes every named
// row of the source FORNECEDORES into it, finding or adding each supplier's
// city, showing the progress row by row.
class TFornecedoresController {
public:
    // The fixed source query.
    static const QString SqlBusca;
    // The destination columns each source column read as text feeds.
    static TTextDestinations DestinosDosTextos();
    // What the run needs of both databases, and the names the program shows.
    static TConversionDriver Descricao();
    // Why the supplier the converter holds is not written (no name once
    // cleaned), or nothing: the row loop and the check of colliding codes
    // leave out the same rows by this one rule.
    static std::optional<QString> MotivoParaPular(const TConverteFornece& fornecedor);

    // Sets the fixed source query on qryBusca, opens it (or gives it the rows
    // the run's checks read) and returns it.
    static TIBQuery& BuscaFornecedoresBDOrigem(TIBQuery& qryBusca, TRunSpeedups& Aceleracoes);

    // Converts all suppliers; failures travel to the caller.
    void PreencheConverteFornecedores(TIBDatabase& DbOrigem, TIBDatabase& DbDestino, ConversionUi& ui,
                                      TRunSpeedups& Aceleracoes);
};
