/*
 * Builds the speedup settings a benchmark run uses and opens both databases of one headless
 * conversion for the run controller. A TConversionSession's constructor attaches the source,
 * starts its transaction, then does the same for the destination. Run then hands the four objects
 * and the chosen settings to the controller.
 */
#include "bench/ConversionRun.h"

#include "base/StringList.h"
#include "run/ClassesConversaoController.h"

TSpeedupSettings Speedups(bool on, size_t rowMemory)
{
    // Off drops every speedup at once; a row-memory size only applies when the speedups are on,
    // and 0 keeps the default.
    TSpeedupSettings settings = on ? TSpeedupSettings() : TSpeedupSettings::WithoutSpeedups();
    if (on && rowMemory > 0)
        settings.RowMemoryBytes = rowMemory;
    return settings;
}

namespace {

void Login(TIBDatabase& db, const QString& path)
{
    db.SetDatabaseName(path);
    // Clearing first makes the login parameters replace any left from an earlier use of the same
    // database object.
    db.Params().clear();
    db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
}

}  // namespace

TConversionSession::TConversionSession(const QString& source, const QString& dest)
    : TransacaoOrigem(&Origem), TransacaoVantoro(&Vantoro)
{
    // Each database gets its transaction before it is opened, and each transaction is started only
    // after its own database is open.
    Origem.SetDefaultTransaction(&TransacaoOrigem);
    Vantoro.SetDefaultTransaction(&TransacaoVantoro);
    Login(Origem, source);
    Login(Vantoro, dest);
    Origem.Open();
    TransacaoOrigem.SetActive(true);
    Vantoro.Open();
    TransacaoVantoro.SetActive(true);
}

TConversionSession::~TConversionSession()
{
    // A destructor must not throw, so any close error is swallowed; if the source's close throws,
    // the destination's close is not reached.
    try {
        Origem.Close();
        Vantoro.Close();
    } catch (...) {
    }
}

bool TConversionSession::Run(ConversionUi& ui, std::vector<TConversionDriver> drivers, const TSpeedupSettings& settings)
{
    // Every driver is selected by a "Param=S" entry, built before drivers is moved into the
    // controller.
    TStringList params;
    for (const TConversionDriver& d : drivers)
        params.Add(d.Param + QStringLiteral("=S"));
    TClassesConversaoController controller(std::move(drivers));
    return controller.FEfetuaConversao(params, Origem, TransacaoOrigem, Vantoro, TransacaoVantoro, ui, settings);
}
