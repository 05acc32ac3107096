#pragma once

#include <QString>
#include <QStringList>

#include "base/StringList.h"
#include "db/IBDatabase.h"
#include "support/RecordingUi.h"
#include "tools/SampleData.h"

// The generated sample (ORIGEM.FDB and VANTORO.FB) in the folder, as the
// tests use it: forced writes off, the fixtures' password.
SampleData::TSampleCounts CreateTestSample(const QString& folder, int scale = 1);

// One statement run on the database file, in a connection of its own, and committed.
void ExecIn(const QString& path, const QString& sql);
// The rows of a table of the database file, read in a connection of its own.
int CountIn(const QString& path, const QString& table);

// A small source for all four tables (a nameless client the run leaves out,
// a product whose group and unit the destination does not have yet) and a
// fresh destination, in a folder of their own.
struct TSmallFiles {
    QString Source;
    QString Dest;
};

// Fills the source of a fresh TestDatabases pair with the small data.
void FillSmallSource(TIBDatabase& origem);

// The parameter list that ticks every registered table.
TStringList AllTables();

// One run of the program's controller over the two files, as the window does
// it: both files attached and their transactions started first.
struct TRunOutcome {
    bool Ok = false;
    RecordingUi Ui;
};
void RunConversion(const TSmallFiles& files, TRunOutcome& outcome, const TStringList& params = AllTables());
