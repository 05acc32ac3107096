#pragma once

#include <QString>
#include <vector>

#include "base/ConversionDriver.h"
#include "base/ConversionUi.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

// Switches every speedup of the access layer and of the lookups on (the
// program's defaults) or off (every literal statement prepared as written,
// every fetched row in memory, every lookup asked of the database). rowMemory
// (bytes; 0 keeps the default) sets how much of a result stays in memory.
void SetSpeedups(bool on, size_t rowMemory = 0);

// Both databases of one headless conversion, opened the way the command line
// opens them: the source attached and its transaction started (as the
// window's "Abrir" does), the destination attached and its transaction
// started.
class TConversionSession {
public:
    TConversionSession(const QString& source, const QString& dest);
    ~TConversionSession();
    TConversionSession(const TConversionSession&) = delete;
    TConversionSession& operator=(const TConversionSession&) = delete;

    // Runs the conversion of every one of drivers through the run controller;
    // true when it ended with its success message.
    bool Run(ConversionUi& ui, std::vector<TConversionDriver> drivers);

    TIBDatabase Origem;
    TIBTransaction TransacaoOrigem;
    TIBDatabase Vantoro;
    TIBTransaction TransacaoVantoro;
};
