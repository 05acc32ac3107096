/*
 * Creates a new database file with the given dialect, character set, password and forced-writes
 * setting, then attaches to it and runs a schema script. The source gets dialect 3 with the origin
 * script, the destination dialect 1 with its own.
 */
#include "schema/Schema.h"

#include "db/IBDatabase.h"
#include "db/SqlScript.h"

namespace Schema {

namespace {
void Create(const QString& path, const QString& password, bool forcedWrites, int dialect, const QString& charset,
            const QString& script)
{
    TCreateDatabaseOptions options;
    options.Dialect = dialect;
    options.CharacterSet = charset;
    options.Password = password;
    options.ForcedWrites = forcedWrites;
    // The file has to exist before db can attach to it below. The script runs only on the open
    // connection, which is closed once the script has run.
    CreateDatabaseFile(path, options);
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Params() << QStringLiteral("password=") + password;
    db.Open();
    RunSqlScript(db, script);
    db.Close();
}
}  // namespace

void CreateSourceDatabase(const QString& path, const QString& password, bool forcedWrites, const QString& characterSet)
{
    Create(path, password, forcedWrites, 3, characterSet, OrigemScript());
}

void CreateDestinationDatabase(const QString& path, const QString& password, bool forcedWrites,
                               const QString& characterSet)
{
    Create(path, password, forcedWrites, 1, characterSet, VantoroScript());
}

}  // namespace Schema
