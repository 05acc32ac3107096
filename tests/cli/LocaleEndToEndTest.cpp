// The real program under the users' locale: Qt's application object switches
// the process to pt_BR.UTF-8 (decimal comma), and no value may change with it.
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

#include "support/Fixtures.h"
#include "support/TestFiles.h"

namespace {

// The environment of a Brazilian desktop session: LANG only, no LC_* override,
// no keyring service.
QProcessEnvironment BrazilianSession(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys())
        if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANGUAGE"))
            env.remove(name);
    env.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

}  // namespace

// A source whose group code is a DOUBLE PRECISION: its text is the program's
// regional form (decimal comma), cut to the destination's three characters.
TEST(LocaleEndToEnd, GroupCodesOfAFloatingPointSourceColumnUnderPtBr)
{
    // Without the locale the program would silently run under C and prove nothing.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const bool installed = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(installed) << "the locale pt_BR.UTF-8 is not installed on this machine; run scripts/setup (it "
                              "generates it)";

    TestDatabases dbs;  // the destination from the project's schema
    const QString source =
        CreateEmptyDatabase(dbs.Folder(), QStringLiteral("DOUBLE.FDB"), 3, QStringLiteral("WIN1252"));
    {
        TIBDatabase db;
        LoginTo(db, source);
        TestDatabases::Exec(
            db, QStringLiteral("CREATE TABLE GRUPO_PRODUTOS (CODIGO DOUBLE PRECISION NOT NULL, "
                               "DESCRICAO VARCHAR(50), CONSTRAINT PK_GRUPO_PRODUTOS PRIMARY KEY (CODIGO))"));
        TestDatabases::Exec(db, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES (12, 'Doze')"));
        TestDatabases::Exec(db, QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES (12.5, 'Doze e meio')"));
    }

    QProcess p;
    p.setProcessEnvironment(BrazilianSession(dbs.Folder()));
    p.start(QStringLiteral(CONVERSOR_EXE), {QStringLiteral("--source"), source, QStringLiteral("--dest"), dbs.DestPath,
                                            QStringLiteral("--tables"), QStringLiteral("grupos")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(err);

    EXPECT_EQ(TestDatabases::Column(
                  dbs.Vantoro, QStringLiteral("SELECT CODGRUPO || '|' || DESCRICAO FROM GRUPROD ORDER BY DESCRICAO")),
              (QStringList{QStringLiteral("012|Doze"), QStringLiteral("2,5|Doze e meio")}));
}
