#include "db/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Platform {

namespace {

#ifndef _WIN32
bool LockFilesWritable(const QString& folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        if (::access(QFile::encodeName(folder + u'/' + name).constData(), R_OK | W_OK) != 0)
            return false;
    return true;
}

bool Writable(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return true;  // the engine will create it for us
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

QString OwnLockFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QString base;
    if (!runtime.isEmpty() && Writable(QString::fromLocal8Bit(runtime)))
        base = QString::fromLocal8Bit(runtime) + QStringLiteral("/firebird");
    else
        base = QStringLiteral("/tmp/firebird-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(base).constData(), 0700);
    return base;
}
#endif

}  // namespace

bool LockFolderUsable(const QString& folder)
{
#ifndef _WIN32
    return Writable(folder) && LockFilesWritable(folder);
#else
    Q_UNUSED(folder);
    return true;
#endif
}

void PrepareEmbeddedEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
#ifndef _WIN32
        if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            return;
        if (!LockFolderUsable(QStringLiteral("/tmp/firebird")))
            qputenv("FIREBIRD_LOCK", QFile::encodeName(OwnLockFolder()));
#endif
    });
}

QString EmbeddedLockFolder()
{
    const QByteArray env = qgetenv("FIREBIRD_LOCK");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
#ifdef _WIN32
    return QDir::tempPath() + QStringLiteral("/firebird");
#else
    return QStringLiteral("/tmp/firebird");
#endif
}

}  // namespace Platform
