#pragma once

#include "base/DestinationTable.h"

class TIBDatabase;

// Checks a converter's description of a destination table against the
// destination's schema: the table and every column it names are there, and
// each text column with a width holds at least that many characters (the most
// its setter leaves). Returns the number of columns checked.
int ExpectFitsTheDestinationSchema(TIBDatabase& destino, const TDestinationTable& table);
