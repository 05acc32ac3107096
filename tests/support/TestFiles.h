#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "tools/SampleData.h"

class TIBDatabase;
class TestDatabases;

// The database files of a test, each reached through a connection of its own.

// Names the file on the connection, with the fixtures' login; not attached.
void LoginTo(TIBDatabase& db, const QString& path);
// One statement run on the database file, in a connection of its own, and committed.
void ExecIn(const QString& path, const QString& sql);
// The rows of a table of the database file, read in a connection of its own.
int CountIn(const QString& path, const QString& table);
// The SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray Sha256(const QString& path);

// The generated sample (ORIGEM.FDB and VANTORO.FB) in the folder, as the
// tests use it: forced writes off, the fixtures' password.
SampleData::TSampleCounts CreateTestSample(const QString& folder, int scale = 1);

// Statements that make the sample's source messy where a bound value and the
// value stored could come apart: birth dates the destination reads by its own
// rules, credit limits of 13 digits, apostrophes, prices of every magnitude
// and a minimum stock kept as a double of every digit and magnitude.
QStringList MessySourceValues();

// Five source products of which the destination refuses two rows, by checks
// added to it: 101's stock row (COMPPROD.PRECOCUSTO below 0, CK_COMPPROD_CUSTO)
// and 102's product row (PRODUTO.PRECO below 0, CK_PRODUTO_PRECO). 100 and 104
// name groups the destination lacks (Bebidas, Frios), 101 and 102 Frios and
// Limpeza, 103 none. Both connections are left detached.
void AddRefusedProducts(TestDatabases& dbs);
