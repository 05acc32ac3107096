/*
 * Makes a backup file of a local database. It first refuses a server database, a missing file and
 * a disk without room. Then it commits the started transaction, detaches the connection and copies
 * the file in blocks into a temporary file beside the target. When the copy is whole, it renames
 * that file over the target. It attaches the connection again and restarts the transaction in
 * every case, and only then raises the failure it collected. Megabytes and FreeBytesFor build the
 * numbers for the room message.
 */
#include "db/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "db/DatabaseError.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "db/Platform.h"

namespace {

// Why the copy could not be created in its folder, in the user's words.
QString CannotCreate(const QString& target, const QString& reason)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
    // The folder's write permission is checked so that the message names the usual cause; the
    // system's own reason is kept after it.
    if (!QFileInfo(QFileInfo(target).absolutePath()).isWritable())
        return QStringLiteral("o usuário que executa este programa não pode criar arquivos na pasta \"%1\" (%2)")
            .arg(folder, reason);
    return reason;
}

}  // namespace

QString Megabytes(qint64 bytes)
{
    // Rounds up to whole megabytes: 1 byte gives "1", 1048576 gives "1", and 1048577 gives "2".
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

qint64 FreeBytesFor(const QString& path)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    // -1 when the disk cannot be determined; the room check in CopyLocalDatabase is then skipped
    // rather than refusing the copy.
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

void CopyLocalDatabase(TIBDatabase& database, TIBTransaction* transaction, const QString& target,
                       const std::function<bool()>& interrupted)
{
    const QString source = database.DatabaseName();
    if (IsRemoteDatabaseName(source))
        throw EDatabaseError(QStringLiteral("O banco de dados \"%1\" está num servidor: este programa só copia "
                                            "arquivos deste computador.")
                                 .arg(source));
    const QFileInfo info(source);
    if (!info.isFile())
        throw EDatabaseError(QStringLiteral("O arquivo \"%1\" não existe ou não é um arquivo.").arg(source));
    const qint64 size = info.size();
    const qint64 free = FreeBytesFor(target);
    // A 100 MB database needs 116 MB free, because kRoomMargin adds 16 MB.
    if (free >= 0 && free < size + kRoomMargin)
        throw EDatabaseError(QStringLiteral("Não há espaço em disco para a cópia de segurança de \"%1\": são "
                                            "necessários %2 MB em \"%3\" e há %4 MB livres. Libere espaço no disco.")
                                 .arg(source, Megabytes(size + kRoomMargin),
                                      QDir::toNativeSeparators(QFileInfo(target).absolutePath()), Megabytes(free)));

    const bool wasConnected = database.Connected();
    const bool wasStarted = transaction && transaction->InTransaction();
    // The commit must come before Close, while the connection is still attached; its work is then
    // in the file being copied.
    if (wasStarted)
        transaction->Commit();
    if (wasConnected)
        database.Close();

    QString failure;
    {
        QFile in(source);
        // A new file beside the target (never one that stood there), renamed over it when whole.
        QTemporaryFile out(target + QStringLiteral(".XXXXXX"));
        if (!in.open(QIODevice::ReadOnly)) {
            failure = in.errorString();
        } else if (!out.open()) {
            failure = CannotCreate(target, out.errorString());
        } else {
            // The copy holds the same data as the database: no one may read
            // it who may not read the database.
            out.setPermissions(in.permissions());
            QByteArray buffer(1024 * 1024, Qt::Uninitialized);
            for (;;) {
                // Asked once before each 1 MB block, so an interruption stops the copy within one
                // block.
                if (interrupted && interrupted()) {
                    failure = QStringLiteral("interrompida a pedido do usuário");
                    break;
                }
                const qint64 n = in.read(buffer.data(), buffer.size());
                if (n < 0) {
                    failure = in.errorString();
                    break;
                }
                // A read of 0 bytes is the end of the source file.
                if (n == 0)
                    break;
                if (out.write(buffer.constData(), n) != n) {
                    failure = out.errorString();
                    break;
                }
            }
            if (failure.isEmpty() && !out.flush())
                failure = out.errorString();
            if (failure.isEmpty()) {
                out.close();
                // The temporary file is kept only when the rename succeeds. Otherwise RenameOver
                // fills failure, and the QTemporaryFile removes the partial file when this scope
                // ends.
                if (Platform::RenameOver(out.fileName(), target, failure))
                    out.setAutoRemove(false);
            }
        }
    }

    // Back as it was, whatever happened to the copy.
    if (wasConnected)
        database.Open();
    if (wasStarted)
        transaction->StartTransaction();

    if (!failure.isEmpty())
        throw EDatabaseError(
            QStringLiteral("A cópia de segurança de \"%1\" para \"%2\" falhou: %3").arg(source, target, failure));
}
