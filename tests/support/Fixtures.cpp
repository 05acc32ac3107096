/*
 * Builds each test's source and destination files from templates made once per process. Templates
 * creates one file per character set and kind on first request, in a temporary folder that lives
 * as long as the process. TestDatabases copies those files into its own folder, gives the copies
 * owner read and write, and names them on its two connections without attaching. The static
 * helpers each open a transaction of their own on the connection they are given, and Scalar and
 * Count are built on Column.
 */
#include "support/Fixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

#include "schema/Schema.h"

namespace {

// Lazy cache of template paths, one per character set, with each file kept in Dir.
struct Templates {
    QTemporaryDir Dir;
    std::map<QString, QString> Dests;    // by character set
    std::map<QString, QString> Sources;  // by character set
    // Only the first request for a character set creates the file. std::map nodes do not move when
    // others are inserted, so the returned reference stays valid.
    const QString& Dest(const QString& charset)
    {
        auto it = Dests.find(charset);
        if (it == Dests.end()) {
            const QString path = Dir.filePath(QStringLiteral("template-vantoro-%1.fb").arg(charset));
            Schema::CreateDestinationDatabase(path, kTestPassword, false, charset);
            it = Dests.emplace(charset, path).first;
        }
        return it->second;
    }
    const QString& Source(const QString& charset)
    {
        auto it = Sources.find(charset);
        if (it == Sources.end()) {
            const QString path = Dir.filePath(QStringLiteral("template-origem-%1.fdb").arg(charset));
            Schema::CreateSourceDatabase(path, kTestPassword, false, charset);
            it = Sources.emplace(charset, path).first;
        }
        return it->second;
    }
};

Templates& TheTemplates()
{
    // A function-local static is built on first use, so no template is made until a test asks for
    // one.
    static Templates templates;
    return templates;
}

void Login(TIBDatabase& db, const QString& path)
{
    db.SetDatabaseName(path);
    // Clearing first means a second Login on the same connection leaves only this user name and
    // password.
    db.Params().clear();
    db.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=") + kTestPassword;
}

}  // namespace

TestDatabases::TestDatabases(const QString& sourceCharacterSet, const QString& destinationCharacterSet)
    : TransacaoOrigem(&Origem), TransacaoVantoro(&Vantoro)
{
    Templates& t = TheTemplates();
    SourcePath = FDir.filePath(QStringLiteral("ORIGEM.FDB"));
    DestPath = FDir.filePath(QStringLiteral("VANTORO.FB"));
    // The first TestDatabases for a character set also pays for building that template here.
    if (!QFile::copy(t.Source(sourceCharacterSet), SourcePath) ||
        !QFile::copy(t.Dest(destinationCharacterSet), DestPath))
        throw std::runtime_error("could not copy the template databases");
    // Owner read and write is set whatever mode the copies got.
    QFile::setPermissions(SourcePath, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(DestPath, QFile::ReadOwner | QFile::WriteOwner);
    Login(Origem, SourcePath);
    Login(Vantoro, DestPath);
    Vantoro.SetCodePageForNone(QStringLiteral("WIN1252"));
}

TestDatabases::~TestDatabases()
{
    // Exceptions from Close are swallowed because an exception escaping a destructor would
    // terminate the process.
    try {
        Origem.Close();
        Vantoro.Close();
    } catch (...) {
    }
}

void TestDatabases::Exec(TIBDatabase& db, const QString& sql)
{
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SetTransaction(&t);
    q.SQL().SetText(sql);
    q.ExecSQL();
    // The commit happens only if the transaction is still open after the statement.
    if (t.InTransaction())
        t.Commit();
}

QStringList TestDatabases::Column(TIBDatabase& db, const QString& sql)
{
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SetTransaction(&t);
    q.SQL().SetText(sql);
    q.Open();
    QStringList out;
    // Only field 0 is read, so any further columns of the query are ignored.
    for (; !q.Eof(); q.Next())
        out << q.Fields(0).AsString();
    q.Close();
    t.Commit();
    return out;
}

QStringList TestDatabases::Rows(TIBDatabase& db, const QString& sql)
{
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SetTransaction(&t);
    q.SQL().SetText(sql);
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next()) {
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
        out << values.join(u'|');
    }
    q.Close();
    t.Commit();
    return out;
}

QString TestDatabases::Scalar(TIBDatabase& db, const QString& sql)
{
    const QStringList c = Column(db, sql);
    // No rows give a null QString. In Count, the toInt of that string gives 0.
    return c.isEmpty() ? QString() : c.first();
}

int TestDatabases::Count(TIBDatabase& db, const QString& table)
{
    // The table name is appended to the text as it is, so the caller passes a plain identifier.
    return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

QString CreateEmptyDatabase(const QString& folder, const QString& name, int dialect, const QString& charset)
{
    const QString path = folder + u'/' + name;
    TCreateDatabaseOptions options;
    options.Dialect = dialect;
    options.CharacterSet = charset;
    options.Password = kTestPassword;
    options.ForcedWrites = false;
    // The file is created directly from the options, with forced writes off and the fixtures'
    // password.
    CreateDatabaseFile(path, options);
    return path;
}
