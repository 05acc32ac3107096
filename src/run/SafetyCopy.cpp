/*
 * Makes and words a copy of a local destination database taken before a conversion, and tells
 * whether two database names point to one database. MakeSafetyCopy leaves Made false for a server
 * destination. Otherwise it picks a free name beside the database with SafetyCopyName and copies
 * through the caller's transaction. Note and RestoreHint then describe the copy, or its absence,
 * to the user.
 */
#include "run/SafetyCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "db/DatabaseCopy.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

QString TSafetyCopy::Note() const
{
    // Without a copy, the note names the destination and points the user to the server for one.
    if (!Made)
        return QStringLiteral(
                   "O destino \"%1\" está num servidor: nenhuma cópia de segurança foi feita antes da "
                   "conversão. Se precisar de uma, faça-a no servidor (gbak) antes de converter.")
            .arg(Database);
    return QStringLiteral("Cópia de segurança do destino, feita antes da conversão: \"%1\".")
        .arg(QDir::toNativeSeparators(Path));
}

QString TSafetyCopy::RestoreHint() const
{
    // Empty when no copy was made, so callers can leave the hint out.
    if (!Made)
        return {};
    return QStringLiteral(
               "O destino pode voltar a como estava antes da conversão: feche os programas que o usam e "
               "copie \"%1\" sobre \"%2\" (conversor --desfazer --dest \"%2\" faz isso e guarda o destino de "
               "agora ao lado dele).")
        .arg(QDir::toNativeSeparators(Path), QDir::toNativeSeparators(Database));
}

QString SafetyCopyName(const QString& path, const QDateTime& when)
{
    const QFileInfo info(path);
    const QString base =
        info.absoluteFilePath() + QStringLiteral(".antes-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // isSymLink also catches a link whose target is gone, which exists() reports as absent, so the
    // copy never takes a name a link holds. Numbering runs -2, -3, and so on, as for the report
    // folder.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

TSafetyCopy MakeSafetyCopy(TIBDatabase& destino, TIBTransaction& transacao, const QDateTime& when,
                           const std::function<bool()>& interrupted)
{
    TSafetyCopy copy;
    copy.Database = destino.DatabaseName();
    // Server destinations return with Database set and Made false, which Note and RestoreHint rely
    // on.
    if (IsRemoteDatabaseName(copy.Database))
        return copy;
    copy.Path = SafetyCopyName(copy.Database, when);
    CopyLocalDatabase(destino, &transacao, copy.Path, interrupted);
    // Made is set only after CopyLocalDatabase returns; if that call throws, no copy is returned
    // at all.
    copy.Made = true;
    return copy;
}

bool SameDatabaseFile(const QString& a, const QString& b)
{
    // Server names are compared only as text, ignoring case.
    if (IsRemoteDatabaseName(a) || IsRemoteDatabaseName(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    // Canonical paths resolve links; two missing files both give empty paths, which does not count
    // as a match.
    if (!ca.isEmpty() && ca == cb)
        return true;
#ifndef _WIN32
    struct stat sa {
    }, sb{};
    // Same device and inode also matches two hard links to one file.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    // On Windows only the canonical-path test decides.
    return false;
#endif
}
