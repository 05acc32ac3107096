// Copying a local database file as it stands after its last commit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/DatabaseCopy.h"
#include "db/DatabaseError.h"
#include "support/Fixtures.h"
#include "support/TestFiles.h"

TEST(DatabaseCopy, CopiesWhatWasCommittedAndLeavesTheConnectionAsItWas)
{
    TestDatabases dbs;
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')"));
    dbs.TransacaoVantoro.StartTransaction();
    const QString copy = dbs.DestPath + QStringLiteral(".copia");

    CopyLocalDatabase(dbs.Vantoro, &dbs.TransacaoVantoro, copy);

    EXPECT_TRUE(dbs.Vantoro.Connected());
    EXPECT_TRUE(dbs.TransacaoVantoro.InTransaction());
    // the original goes on taking work; the copy keeps what it had
    TestDatabases::Exec(dbs.Vantoro, QStringLiteral("DELETE FROM UNIDADES"));
    TIBDatabase copia;
    TIBTransaction t(&copia);
    LoginTo(copia, copy);
    EXPECT_EQ(TestDatabases::Column(copia, QStringLiteral("SELECT UNIDADE FROM UNIDADES")),
              QStringList{QStringLiteral("KG")});
    copia.Close();
    // nothing else was left in the folder
    EXPECT_EQ(
        QDir(dbs.Folder()).entryList(QDir::Files, QDir::Name),
        (QStringList{QStringLiteral("ORIGEM.FDB"), QStringLiteral("VANTORO.FB"), QStringLiteral("VANTORO.FB.copia")}));

    // A link planted at the copy's name (after the name was chosen) is
    // replaced by the copy; the file it points at stays as it was.
    const QString other = dbs.Folder() + QStringLiteral("/de-outro-usuario.txt");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("intocado");
    file.close();
    const QString linked = dbs.DestPath + QStringLiteral(".copia-2");
    ASSERT_TRUE(QFile::link(other, linked));
    CopyLocalDatabase(dbs.Vantoro, &dbs.TransacaoVantoro, linked);
    QFile again(other);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("intocado"));
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(QFileInfo(linked).size(), QFileInfo(dbs.DestPath).size());
}

TEST(DatabaseCopy, RefusesAServerAndAFolderItCannotWrite)
{
    TestDatabases dbs;
    TIBDatabase remote;
    remote.SetDatabaseName(QStringLiteral("localhost:/dados/VANTORO.FB"));
    try {
        CopyLocalDatabase(remote, nullptr, dbs.Folder() + QStringLiteral("/x"));
        ADD_FAILURE() << "a server's database was copied";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("está num servidor"))) << e.Message().toStdString();
    }
    dbs.Vantoro.Open();
    const QString target = QStringLiteral("/nao/existe/VANTORO.FB.copia");
    EXPECT_THROW(CopyLocalDatabase(dbs.Vantoro, nullptr, target), EDatabaseError);
    EXPECT_TRUE(dbs.Vantoro.Connected());
    EXPECT_FALSE(QFile::exists(target));
}
