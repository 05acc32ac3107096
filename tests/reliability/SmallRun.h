#pragma once

#include <QString>
#include <QStringList>

#include "base/StringList.h"
#include "db/IBDatabase.h"
#include "support/RecordingUi.h"
#include "support/TestFiles.h"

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
