#pragma once

#include <QString>
#include <QStringList>

#include "base/ConversionUi.h"
#include "base/RunSpeedups.h"
#include "base/StringList.h"

class TestDatabases;
class TIBDatabase;
class TIBTransaction;

// A parameter list that ticks these tables (their parameter names:
// CLIENTES, FORNECEDORES, GRUPOSPRODUTOS, PRODUTOS): "NAME=S" each.
TStringList Tick(const QStringList& tables);

// One run of the program's run controller on the connections given, with
// the parameter list and the speedups given.
bool RunController(TIBDatabase& origem, TIBTransaction& transacaoOrigem, TIBDatabase& vantoro,
                   TIBTransaction& transacaoVantoro, const TStringList& params, ConversionUi& ui,
                   const TSpeedupSettings& speedups = {});

// One run of the program's run controller on a pair of test databases, the
// tables given ticked; both connections are detached first, as the files of
// a new run are.
bool RunTables(TestDatabases& dbs, const QStringList& tables, ConversionUi& ui, const TSpeedupSettings& speedups = {});
