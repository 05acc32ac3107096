// A wrong password against a real Firebird server: the program's own server
// instance on a loopback port, with a security database of its own, so that
// the test needs no system service and works for any user who can run it.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "SmallRun.h"
#include "support/Conversor.h"
#include "support/DatabaseDump.h"
#include "support/Fixtures.h"
#include "tools/SampleData.h"

namespace {

const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kSecuritySql = QStringLiteral("/usr/share/firebird/3.0/security.sql");

// The folder of the installed engine's modules (plugins, intl, messages).
QString InstalledRoot()
{
    for (const QString& arch : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString root = QStringLiteral("/usr/lib/%1/firebird/3.0").arg(arch);
        if (QFileInfo::exists(root + QStringLiteral("/plugins")))
            return root;
    }
    return {};
}

int FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// A SuperServer of its own: configuration, security database and lock files
// in a folder of the test's, listening on 127.0.0.1 only.
class TFirebirdServer {
public:
    ~TFirebirdServer() { Stop(); }

    // Empty when the server answers on its port; else why it could not start.
    QString Start(const QString& folder, const QString& sysdbaPassword)
    {
        const QString installed = InstalledRoot();
        if (!QFileInfo::exists(kServer) || !QFileInfo::exists(kSecuritySql) || installed.isEmpty())
            return QStringLiteral(
                "the Firebird server (Debian package firebird3.0-server) is not installed; "
                "scripts/test installs it");
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (isql.isEmpty())
            return QStringLiteral("isql-fb (firebird3.0-utils) is not installed");
        Port = FreePort();
        if (Port == 0)
            return QStringLiteral("no free port on the loopback address");

        Root = folder + QStringLiteral("/root");
        const QString locks = folder + QStringLiteral("/lock");
        QDir().mkpath(Root + QStringLiteral("/intl"));
        QDir().mkpath(locks);
        // Modules by link; the character sets' module as real files (the
        // engine does not find the sets through a linked folder).
        for (const QString& name : QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (name == QLatin1String("firebird.conf") || name == QLatin1String("databases.conf") ||
                name == QLatin1String("intl"))
                continue;
            QFile::link(QFileInfo(installed + u'/' + name).canonicalFilePath(), Root + u'/' + name);
        }
        for (const QString& name : QDir(installed + QStringLiteral("/intl")).entryList(QDir::Files))
            QFile::copy(QFileInfo(installed + QStringLiteral("/intl/") + name).canonicalFilePath(),
                        Root + QStringLiteral("/intl/") + name);
        QFile conf(Root + QStringLiteral("/firebird.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write %1").arg(conf.fileName());
        conf.write(FileBytes(installed + QStringLiteral("/firebird.conf")));
        // Its own security database: the system's one (the Debian service's
        // SYSDBA) is never opened, let alone changed.
        const QString security = Root + QStringLiteral("/security3.fdb");
        conf.write(QStringLiteral("\nRemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n")
                       .arg(Port)
                       .arg(security)
                       .toUtf8());
        conf.close();
        QFile aliases(Root + QStringLiteral("/databases.conf"));
        if (!aliases.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write %1").arg(aliases.fileName());
        aliases.write(QStringLiteral("security.db = %1\n").arg(security).toUtf8());
        aliases.close();

        Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert(QStringLiteral("FIREBIRD"), Root);
        Environment.insert(QStringLiteral("FIREBIRD_LOCK"), locks);

        // The security database, with SYSDBA's password: given on standard
        // input, never in a file.
        QProcess setup;
        setup.setProcessEnvironment(Environment);
        setup.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
        setup.write(
            QStringLiteral("CREATE DATABASE '%1';\nINPUT '%2';\nCREATE OR ALTER USER SYSDBA PASSWORD '%3' USING "
                           "PLUGIN Srp;\nCOMMIT;\nQUIT;\n")
                .arg(security, kSecuritySql, sysdbaPassword)
                .toUtf8());
        setup.closeWriteChannel();
        if (!setup.waitForFinished(60000) || setup.exitCode() != 0)
            return QStringLiteral("the security database could not be created: ") +
                   QString::fromUtf8(setup.readAllStandardError());

        Server.setProcessEnvironment(Environment);
        Server.setProcessChannelMode(QProcess::MergedChannels);
        Server.start(kServer, QStringList());
        if (!Server.waitForStarted(10000))
            return QStringLiteral("the server did not start: ") + Server.errorString();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(Port));
            if (socket.waitForConnected(500))
                return {};
            if (Server.state() != QProcess::Running)
                break;
            Server.waitForFinished(200);
        }
        return QStringLiteral("the server does not answer on port %1: ").arg(Port) +
               QString::fromUtf8(Server.readAll());
    }

    // The server ignores SIGTERM while it has work; the test's data is read already.
    void Stop()
    {
        if (Server.state() == QProcess::NotRunning)
            return;
        Server.kill();
        Server.waitForFinished(10000);
        Output += QString::fromUtf8(Server.readAll());
    }

    QString Name(const QString& file) const { return QStringLiteral("localhost/%1:%2").arg(Port).arg(file); }

    int Port = 0;
    QString Root;
    QString Output;
    QProcessEnvironment Environment;
    QProcess Server;
};

// Every file under the folder that holds the text, by name.
QStringList FilesHolding(const QString& folder, const QByteArray& text)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (FileBytes(path).contains(text))
            found << path;
    }
    return found;
}

}  // namespace

TEST(ServerLogin, AWrongPasswordIsRefusedAndNoPasswordIsWrittenAnywhere)
{
    const QString right = QStringLiteral("Certa-7Qx2-senha");
    const QString wrong = QStringLiteral("Errada-K9w4-senha");
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("dados"));
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    CreateTestSample(data);
    const QString source = data + QStringLiteral("/ORIGEM.FDB");
    const QString dest = data + QStringLiteral("/VANTORO.FB");

    TFirebirdServer server;
    const QString reason = server.Start(dir.filePath(QStringLiteral("servidor")), right);
    if (!reason.isEmpty())
        GTEST_SKIP() << qPrintable(reason);
    const QString remote = server.Name(dest);

    QProcessEnvironment env = ConversorEnvironment(home);
    env.insert(QStringLiteral("ISC_PASSWORD"), wrong);
    const TConversorResult refused =
        RunProgram(QString(), ConversorArgs(source, remote, QStringLiteral("grupos")), env);
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_TRUE(
        refused.Err.contains(QStringLiteral("O servidor recusou o usuário e a senha para \"%1\": confira a senha "
                                            "do banco de dados (usuário SYSDBA).\nYour user name and password "
                                            "are not defined.")
                                 .arg(remote)))
        << qPrintable(refused.Err);
    EXPECT_TRUE(refused.Out.isEmpty()) << qPrintable(refused.Out);

    // The right one converts through the server; a server's file is not copied.
    env.insert(QStringLiteral("ISC_PASSWORD"), right);
    const TConversorResult converted =
        RunProgram(QString(), ConversorArgs(source, remote, QStringLiteral("grupos")), env);
    EXPECT_EQ(converted.ExitCode, 0) << qPrintable(converted.Err);
    EXPECT_TRUE(converted.Err.contains(
        QStringLiteral("O destino \"%1\" está num servidor: nenhuma cópia de segurança foi feita").arg(remote)))
        << qPrintable(converted.Err);
    EXPECT_EQ(DumpDatabase(remote, right).at(QStringLiteral("GRUPROD")).size(), SampleData::CountsForScale(1).Grupos);
    EXPECT_TRUE(QDir(data).entryList({QStringLiteral("*.antes-*")}).isEmpty());
    server.Stop();

    // Neither password in any output, log or file: the program's, the
    // server's (its firebird.log included) and the system's Firebird logs.
    for (const QString& secret : {right, wrong}) {
        SCOPED_TRACE(secret.toStdString());
        for (const TConversorResult* r : {&refused, &converted}) {
            EXPECT_FALSE(r->Out.contains(secret));
            EXPECT_FALSE(r->Err.contains(secret));
        }
        EXPECT_FALSE(server.Output.contains(secret));
        EXPECT_EQ(FilesHolding(dir.path(), secret.toUtf8()), QStringList());
        for (const QString& logs : {QStringLiteral("/var/log/firebird"), QStringLiteral("/tmp/firebird")})
            EXPECT_EQ(FilesHolding(logs, secret.toUtf8()), QStringList());
    }
}
