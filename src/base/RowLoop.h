#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "base/ConversionDriver.h"
#include "base/TextFitting.h"

class TIBDatabase;
class TIBQuery;
class TRunSpeedups;
class TSourceRow;
class ConversionUi;

// The fitter of each source column in destinos, from the character sets of
// the destination columns it feeds (a column of no set of its own, NONE
// included, takes the database's default) and of the connection; Default,
// for any other column, from the database's default. One read of the
// destination's schema.
TTextFitters DestinationFitters(TIBDatabase& destino, const TTextDestinations& destinos);

// What every driver does with its opened source query: move to the last row
// to learn the row count and make it the gauge's maximum, back to the first;
// then for every row set the label to progressText, the row number, " de "
// and the count, let the window process its pending messages, convert the
// row, move on and advance the gauge; finally clear the label and reset the
// gauge. Failures travel to the caller with the label still naming the row.
// When the run skips the rows the destination refuses (the journal's
// SkipRejected), each row's own writes (TSourceRow::Write) run inside a
// savepoint, and a refused row is undone, reported and passed over.
void PercorreRegistros(TIBQuery& qryBusca, const QString& tabela, const QString& chave,
                       const TTextDestinations& destinos, const QString& progressText, TIBDatabase& destino,
                       ConversionUi& ui, const std::function<void(TSourceRow&)>& converte);

// The pass before a run that looks for source rows meeting under one
// destination key: runs the driver's fixed query on the source and hands each
// row (its texts fitted as the run fits them) to chaveDestino, which gives the
// key the converter's own setter makes of it, or nothing for a row the driver
// skips; each key goes to visita with its row. The rows read stay with the
// run's speedups for the driver's own query, or for the next pass
// (TRunSpeedups::KeepSource).
void PercorreChaves(TIBDatabase& origem, const QString& sqlBusca, const QString& tabela, const QString& chave,
                    const TTextDestinations& destinos, TIBDatabase& destino, ConversionUi& ui,
                    TRunSpeedups& aceleracoes, const TRowKey& chaveDestino, const TKeyVisitor& visita);
