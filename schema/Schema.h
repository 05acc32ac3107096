#pragma once

#include <QString>

// Creating the source and destination databases from the project's schemas.
namespace Schema {

QString OrigemScript();   // origem.sql
QString VantoroScript();  // vantoro.sql

// A new source file: SQL dialect 3, default character set WIN1252 (or the one
// given: legacy systems also run on NONE and UTF8), the four source tables.
void CreateSourceDatabase(const QString& path, const QString& password, bool forcedWrites = true,
                          const QString& characterSet = QStringLiteral("WIN1252"));
// A new destination file: SQL dialect 1, default character set ISO8859_1 (or
// the one given: older shops' databases declare none, NONE), every destination table.
void CreateDestinationDatabase(const QString& path, const QString& password, bool forcedWrites = true,
                               const QString& characterSet = QStringLiteral("ISO8859_1"));

}  // namespace Schema
