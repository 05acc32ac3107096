/*
 * Makes the temporary copy of the destination that a dry run converts, in a new folder under the
 * system's temporary path whose name ends in random characters. One constructor copies the file
 * byte by byte from its name under an engine lock, without attaching it. The other copies a
 * database the caller has attached through CopyLocalDatabase. Both constructors refuse a server
 * database and a disk without room before copying, throwing Exception with the text the front end
 * shows. The folder and the copy are removed with the object.
 */
#include "run/DryRunCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/DatabaseCopy.h"
#include "db/DatabaseError.h"
#include "db/DatabaseFileCheck.h"
#include "db/EngineLock.h"
#include "db/IBDatabase.h"

namespace {

const QString kNoServidor = QStringLiteral(
    "O banco de dados de destino \"%1\" está num servidor: a simulação precisa de um arquivo deste "
    "computador, que ela copia.");

const QString kSemEspaco = QStringLiteral(
    "Não há espaço para a cópia da simulação: são necessários %1 MB em \"%2\" e há %3 MB livres (a variável TMPDIR "
    "escolhe outra pasta).");

const QString kSemPasta = QStringLiteral("A pasta temporária da simulação não pôde ser criada em \"%1\": %2");

const QString kEmUso = QStringLiteral(
    "O banco de dados de destino \"%1\" está aberto em outro programa (o Vantoro ou um servidor Firebird). Uma cópia "
    "feita agora poderia estar pela metade: feche o programa e simule de novo.");

}  // namespace

TDryRunCopy::TDryRunCopy(const QString& destination)
    : FDir(QDir::temp().filePath(QStringLiteral("conversor-simulacao-XXXXXX")))
{
    // A server name has no local file to copy, so it is refused before anything is read.
    if (IsRemoteDatabaseName(destination))
        throw Exception(kNoServidor.arg(destination));
    const QFileInfo info(destination);
    CheckRegularFile(destination);
    // A missing file or a folder at that name is refused with its own message.
    if (!info.isFile())
        throw Exception(QStringLiteral("O arquivo de destino \"%1\" não existe.").arg(destination));
    // The folder was created in the member initializer; an invalid one means that failed, and
    // errorString() says why.
    if (!FDir.isValid())
        throw Exception(kSemPasta.arg(QDir::tempPath(), FDir.errorString()));
    FPath = QDir(FDir.path()).filePath(info.fileName());
    const qint64 free = FreeBytesFor(FPath);
    // A negative free count skips the check, and the copy is tried anyway, so a full disk shows up
    // later as a write failure. Example: a 500 MB file with 300 MB free is refused.
    if (free >= 0 && free < info.size())
        throw Exception(kSemEspaco.arg(Megabytes(info.size()), QDir::toNativeSeparators(FDir.path()), Megabytes(free)));

    QFile in(destination);
    if (!in.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("O arquivo de destino \"%1\" não pôde ser aberto para a cópia da simulação: %2")
                            .arg(destination, in.errorString()));
    // Held while the file is copied: no engine opens it meanwhile.
    const TEngineLock lock(in);
    // A file an engine holds open is refused rather than copied while it may be changing.
    if (lock.InUse())
        throw Exception(kEmUso.arg(destination));
    QFile out(FPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(
            QStringLiteral("A cópia da simulação não pôde ser criada em \"%1\": %2").arg(FPath, out.errorString()));
    // A 1 MiB buffer: a 2.5 MB file takes three reads, and a fourth returns 0.
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        // read() gives -1 on error and 0 at the end of the file.
        if (n < 0)
            throw Exception(
                QStringLiteral("O destino \"%1\" não pôde ser lido: %2").arg(destination, in.errorString()));
        if (n == 0)
            break;
        // A short write, such as on a full disk, ends the copy; the loop never retries.
        if (out.write(buffer.constData(), n) != n)
            throw Exception(QStringLiteral("A cópia da simulação não pôde ser gravada em \"%1\": %2")
                                .arg(FPath, out.errorString()));
    }
    // A failed last write surfaces here, before the object counts as made.
    if (!out.flush())
        throw Exception(
            QStringLiteral("A cópia da simulação não pôde ser gravada em \"%1\": %2").arg(FPath, out.errorString()));
}

TDryRunCopy::TDryRunCopy(TIBDatabase& destination, TIBTransaction& transaction)
    : FDir(QDir::temp().filePath(QStringLiteral("conversor-simulacao-XXXXXX")))
{
    const QString name = destination.DatabaseName();
    if (IsRemoteDatabaseName(name))
        throw Exception(kNoServidor.arg(name));
    if (!FDir.isValid())
        throw Exception(kSemPasta.arg(QDir::tempPath(), FDir.errorString()));
    FPath = QDir(FDir.path()).filePath(QFileInfo(name).fileName());
    // The size is read from the file the connection names, without opening it.
    const qint64 size = QFileInfo(name).size();
    const qint64 free = FreeBytesFor(FPath);
    if (free >= 0 && free < size)
        throw Exception(kSemEspaco.arg(Megabytes(size), QDir::toNativeSeparators(FDir.path()), Megabytes(free)));
    // Unlike the other constructor, no engine lock is taken here; the copy is left to
    // CopyLocalDatabase with the caller's transaction.
    CopyLocalDatabase(destination, &transaction, FPath);
}

TDryRunCopy::~TDryRunCopy() = default;  // the temporary folder goes with the copy in it
