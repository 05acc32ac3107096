#pragma once

#include <QString>
#include <QStringList>

// The command line's arguments, as given.
struct TCliArguments {
    QString Source;
    QString Dest;
    QString Tables;
    QString Report;
    bool SourceGiven = false;
    bool DestGiven = false;
    bool TablesGiven = false;
    bool ReportGiven = false;
    bool Simulate = false;
    bool Help = false;
    bool Version = false;
    bool SetPassword = false;
    bool SemCopia = false;
    bool Desfazer = false;
    bool PularRejeitados = false;
    bool RecusarSeApagar = false;
    bool SemConferencia = false;
    bool Conferir = false;
    QString CharsetDestino;
    bool CharsetDestinoGiven = false;
};

// Reads the arguments (without the program's name) into out. False, with the
// message for the user in error, when they cannot be read: an unknown one, an
// option given twice or without its value.
bool ParseCliArguments(const QStringList& args, TCliArguments& out, QString& error);

// The parameter names (CLIENTES, ...) of the tables a --tables list names, in
// run order: the registered names and their spellings in any case, "all" or
// "todas" for every table. Empty, with the message in error, when a name is
// unknown or none is given.
QStringList CliTables(const QString& list, QString& error);
