#pragma once

#include <QString>
#include <vector>

#include "base/ConversionDriver.h"
#include "base/ConversionUi.h"
#include "base/RunSpeedups.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

// The program's settings (on) or the way every value used to travel (off:
// every value a literal prepared as written, every fetched row in memory,
// every lookup asked of the database). rowMemory (bytes; 0 keeps the default)
// sets how much of a source result stays in memory.
TSpeedupSettings Speedups(bool on, size_t rowMemory = 0);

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

    // Runs the conversion of every one of drivers through the run controller
    // with the settings given; true when it ended with its success message.
    bool Run(ConversionUi& ui, std::vector<TConversionDriver> drivers, const TSpeedupSettings& settings = {});

    TIBDatabase Origem;
    TIBTransaction TransacaoOrigem;
    TIBDatabase Vantoro;
    TIBTransaction TransacaoVantoro;
};
