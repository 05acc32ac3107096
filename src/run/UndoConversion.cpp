/*
 * Puts a safety copy back over a local destination file. SafetyCopiesOf finds the copies beside
 * the destination and orders them newest first. UndoConversion checks everything before it writes
 * anything: a local file, not a link, the copy present, neither file locked by the engine, enough
 * free space. It then streams the copy into a QSaveFile, keeps the old file under UndoneName, and
 * commits in a single rename. Every refusal throws Exception, and the destination is left as it
 * was.
 */
#include "run/UndoConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "db/DatabaseCopy.h"
#include "db/DatabaseError.h"
#include "db/EngineLock.h"
#include "db/IBDatabase.h"

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The path in the system's 8-bit encoding, for std::filesystem.
std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

const QString kEmUso = QStringLiteral(
    "%1 \"%2\" está aberto em outro programa (o Vantoro, um servidor Firebird ou esta janela). Feche o programa e "
    "desfaça de novo: nada foi alterado.");

}  // namespace

QString TUndoResult::Note() const
{
    // Appends the sentence about the kept file only when a file was replaced.
    QString texto =
        QStringLiteral("A conversão foi desfeita: \"%1\" voltou a como estava na cópia de segurança \"%2\".")
            .arg(Native(Destination), Native(Restored));
    if (!Replaced.isEmpty())
        texto += QStringLiteral(" O arquivo que ele substituiu foi guardado como \"%1\".").arg(Native(Replaced));
    return texto;
}

QStringList SafetyCopiesOf(const QString& destination)
{
    const QFileInfo info(destination);
    static const QRegularExpression kNome(QStringLiteral("^\\.antes-(\\d{8}-\\d{6})(?:-(\\d+))?$"));
    struct TCopia {
        QString Path;
        QString When;
        int Number;
    };
    std::vector<TCopia> copias;
    const QString prefixo = info.fileName();
    // Hidden and System are included so that copies of a hidden or system file are found too.
    for (const QFileInfo& f : info.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!f.fileName().startsWith(prefixo) || f.isSymLink())
            continue;
        // Only whole copies: a copy being written has a temporary name of its own.
        const QRegularExpressionMatch m = kNome.match(f.fileName().mid(prefixo.size()));
        if (m.hasMatch())
            copias.push_back(
                {f.absoluteFilePath(), m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()});
    }
    std::sort(copias.begin(), copias.end(), [](const TCopia& a, const TCopia& b) {
        // The captured stamps have a fixed width of digits, so comparing them as strings orders
        // them by time.
        return a.When != b.When ? a.When > b.When : a.Number > b.Number;
    });
    QStringList out;
    for (const TCopia& c : copias)
        out << c.Path;
    return out;
}

QString UndoneName(const QString& path, const QDateTime& when)
{
    const QString base = QFileInfo(path).absoluteFilePath() + QStringLiteral(".desfeito-") +
                         when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // exists() follows links and reports a dangling link as absent; the isSymLink test keeps such
    // a name from being taken too.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

TUndoResult UndoConversion(const QString& destination, const QString& copy, const QDateTime& when)
{
    // Refused before any file is touched.
    if (IsRemoteDatabaseName(destination))
        throw Exception(QStringLiteral("O destino \"%1\" está num servidor: a conversão só é desfeita num arquivo "
                                       "deste computador. Nada foi alterado.")
                            .arg(destination));
    TUndoResult result;
    const QFileInfo destino(destination);
    result.Destination = destino.absoluteFilePath();
    if (destino.exists() && !destino.isFile())
        throw Exception(
            QStringLiteral("O destino \"%1\" não é um arquivo. Nada foi alterado.").arg(Native(result.Destination)));
    // isFile() follows links, so a link to a file passes that test; it is caught here on its own.
    if (destino.isSymLink())
        throw Exception(QStringLiteral("O destino \"%1\" é um atalho (link simbólico): desfaça no arquivo a que ele "
                                       "leva. Nada foi alterado.")
                            .arg(Native(result.Destination)));
    if (copy.isEmpty()) {
        const QStringList copias = SafetyCopiesOf(result.Destination);
        if (copias.isEmpty())
            throw Exception(QStringLiteral("Nenhuma cópia de segurança de \"%1\" foi encontrada (%2.antes-"
                                           "AAAAMMDD-HHMMSS, na mesma pasta): não há o que desfazer. Nada foi "
                                           "alterado.")
                                .arg(Native(result.Destination), destino.fileName()));
        // The newest copy, by SafetyCopiesOf's order.
        result.Restored = copias.constFirst();
    } else {
        result.Restored = QFileInfo(copy).absoluteFilePath();
        if (!QFileInfo(result.Restored).isFile())
            throw Exception(QStringLiteral("A cópia de segurança \"%1\" não existe mais. Nada foi alterado.")
                                .arg(Native(result.Restored)));
    }

    QFile origem(result.Restored);
    if (!origem.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("A cópia de segurança \"%1\" não pôde ser aberta: %2. Nada foi alterado.")
                            .arg(Native(result.Restored), origem.errorString()));
    // Both lock objects live until the function returns, covering the whole replacement.
    const TEngineLock travaCopia(origem);
    if (travaCopia.InUse())
        throw Exception(kEmUso.arg(QStringLiteral("A cópia de segurança"), Native(result.Restored)));
    QFile atual(result.Destination);
    std::unique_ptr<TEngineLock> travaDestino;
    if (destino.exists()) {
        if (!atual.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("O destino \"%1\" não pôde ser aberto: %2. Nada foi alterado.")
                                .arg(Native(result.Destination), atual.errorString()));
        travaDestino = std::make_unique<TEngineLock>(atual);
        if (travaDestino->InUse())
            throw Exception(kEmUso.arg(QStringLiteral("O destino"), Native(result.Destination)));
    }
    // A negative result means the free space is unknown, and then the check is skipped.
    const qint64 livre = FreeBytesFor(result.Destination);
    if (livre >= 0 && livre < origem.size())
        throw Exception(QStringLiteral("Não há espaço em disco para desfazer: são necessários %1 MB em \"%2\" e há "
                                       "%3 MB livres. Nada foi alterado.")
                            .arg(Megabytes(origem.size()), Native(destino.absolutePath()), Megabytes(livre)));

    // The copy is written beside the destination under a temporary name and
    // takes the destination's name only when whole.
    QSaveFile novo(result.Destination);
    // Without this, QSaveFile could write straight over the destination when no temporary file can
    // be made in its folder, and a failure would leave a half-written destination.
    novo.setDirectWriteFallback(false);
    if (!novo.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("O destino \"%1\" não pôde ser substituído: %2. Nada foi alterado.")
                            .arg(Native(result.Destination), novo.errorString()));
    novo.setPermissions(origem.permissions());
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = origem.read(buffer.data(), buffer.size());
        // read() returns -1 on error and 0 at the end. A short write also fails, and cancelWriting
        // drops the temporary file so the destination stays untouched.
        if (n < 0 || (n > 0 && novo.write(buffer.constData(), n) != n)) {
            const QString erro = n < 0 ? origem.errorString() : novo.errorString();
            novo.cancelWriting();
            throw Exception(QStringLiteral("A cópia de segurança \"%1\" não pôde ser copiada sobre o destino: %2. "
                                           "Nada foi alterado.")
                                .arg(Native(result.Restored), erro));
        }
        if (n == 0)
            break;
    }

    // The file replaced is kept: a second name of it, or a copy where the
    // file system has no second names.
    if (destino.exists()) {
        result.Replaced = UndoneName(result.Destination, when);
        std::error_code erro;
        // The second name is made before commit, so the old content is never left without a name:
        // commit renames the new file over the destination, while the link still reaches the old
        // file.
        std::filesystem::create_hard_link(FsPath(result.Destination), FsPath(result.Replaced), erro);
        // Falls back to a byte copy when the hard link fails; the destination is still the old
        // file at this point.
        if (erro && !QFile::copy(result.Destination, result.Replaced)) {
            novo.cancelWriting();
            throw Exception(QStringLiteral("O destino \"%1\" não pôde ser guardado como \"%2\" antes de ser "
                                           "substituído. Nada foi alterado.")
                                .arg(Native(result.Destination), Native(result.Replaced)));
        }
    }
    if (!novo.commit()) {
        const QString erro = novo.errorString();
        // The destination was not replaced, so the extra name or copy of it is removed.
        if (!result.Replaced.isEmpty())
            QFile::remove(result.Replaced);
        throw Exception(QStringLiteral("O destino \"%1\" não pôde ser substituído: %2. Nada foi alterado.")
                            .arg(Native(result.Destination), erro));
    }
    return result;
}
