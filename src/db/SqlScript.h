#pragma once

#include <QString>
#include <QStringList>

class TIBDatabase;

// Splits a script into statements: ";" ends one unless "SET TERM" chose
// another terminator; quotes and comments are respected.
QStringList SplitSqlScript(const QString& script);

// Runs every statement of a script on an attached database, committing after
// each one (DDL needs that before the next statement can use it). Statements
// that only make sense to isql (SET SQL DIALECT, SET NAMES, CREATE DATABASE,
// CONNECT) are skipped.
void RunSqlScript(TIBDatabase& database, const QString& script);
