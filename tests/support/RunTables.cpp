/*
 * Drives one run of the program's conversion controller. Tick turns table names into "NAME=S"
 * parameters, and RunController passes those parameters and the connections to a new
 * TClassesConversaoController. RunTables detaches both test connections first and then does the
 * same.
 */
#include "support/RunTables.h"

#include "run/ClassesConversaoController.h"
#include "support/Fixtures.h"

TStringList Tick(const QStringList& tables)
{
    TStringList params;
    // {"CLIENTES", "PRODUTOS"} gives "CLIENTES=S" and "PRODUTOS=S"; an empty list gives no
    // parameters.
    for (const QString& t : tables)
        params.Add(t + QStringLiteral("=S"));
    return params;
}

bool RunController(TIBDatabase& origem, TIBTransaction& transacaoOrigem, TIBDatabase& vantoro,
                   TIBTransaction& transacaoVantoro, const TStringList& params, ConversionUi& ui,
                   const TSpeedupSettings& speedups)
{
    // A new controller is made for each call, so no state carries over from one run to the next.
    return TClassesConversaoController().FEfetuaConversao(params, origem, transacaoOrigem, vantoro, transacaoVantoro,
                                                          ui, speedups);
}

bool RunTables(TestDatabases& dbs, const QStringList& tables, ConversionUi& ui, const TSpeedupSettings& speedups)
{
    dbs.Origem.Close();
    dbs.Vantoro.Close();
    return RunController(dbs.Origem, dbs.TransacaoOrigem, dbs.Vantoro, dbs.TransacaoVantoro, Tick(tables), ui,
                         speedups);
}
