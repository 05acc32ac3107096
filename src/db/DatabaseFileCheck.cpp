/*
 * Explains database files that cannot be opened, and catches two kinds before the engine tries
 * them. ExplainOpenFailure matches fragments of the engine's English message and asks the file
 * system about the path. The first matching case gives the user's words, and the server text is
 * kept after them. CheckRegularFile refuses anything that is neither a regular file nor a folder.
 * CheckWholeFile reads the page size from the header page and the count of handed-out pages from
 * the first page inventory. It raises when the file holds fewer whole pages than that count,
 * capped at what one inventory covers.
 */
#include "db/DatabaseFileCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>

namespace {

// The on-disk structure this engine reads (Firebird 3).
constexpr int kOdsMajor = 12;

QString WithServerText(const QString& words, const QString& serverText)
{
    // User's words first, then the server's text on its own line.
    return words + u'\n' + serverText;
}

// Words for an "unsupported on-disk structure" answer.
QString ExplainOds(const QString& path, const QString& message)
{
    // For "found 13.0", major is 13, which is above kOdsMajor, so the newer-version text is given.
    // Without a match, major is 0 and the version is "?", so the old-version text is given.
    static const QRegularExpression found(QStringLiteral("found (\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = found.match(message);
    const int major = m.hasMatch() ? m.captured(1).toInt() : 0;
    const QString version = m.hasMatch() ? m.captured(1) + u'.' + m.captured(2) : QStringLiteral("?");
    if (major > kOdsMajor)
        return QStringLiteral(
                   "O arquivo \"%1\" foi gravado por uma versão do Firebird mais nova do que a deste "
                   "programa (estrutura %2; este programa lê a estrutura %3 do Firebird 3). Abra-o com a "
                   "versão que o criou.")
            .arg(path, version)
            .arg(kOdsMajor);
    return QStringLiteral(
               "O arquivo \"%1\" é um banco de dados de uma versão antiga do Firebird (estrutura %2, como "
               "a do Firebird 2.5; este programa lê a estrutura %3 do Firebird 3). Faça uma cópia de "
               "segurança dele com o gbak da versão antiga (gbak -b \"%1\" copia.fbk) e restaure-a com o "
               "gbak do Firebird 3 (gbak -c copia.fbk NOVO_ARQUIVO); depois escolha o arquivo restaurado. "
               "O arquivo original não foi alterado.")
        .arg(path, version)
        .arg(kOdsMajor);
}

quint32 ReadU32(const QByteArray& page, int offset)
{
    // Reads at a byte offset in the file's little-endian order; the callers check that the array
    // holds enough bytes before reading.
    return qFromLittleEndian<quint32>(page.constData() + offset);
}

quint16 ReadU16(const QByteArray& page, int offset)
{
    return qFromLittleEndian<quint16>(page.constData() + offset);
}

}  // namespace

QString ExplainOpenFailure(const QString& path, const EDatabaseError& error)
{
    const QString& m = error.Message();
    const QFileInfo info(path);
    // The cases are tried in order and the first match wins, so the more specific messages come
    // before the general ones.
    if (m.contains(QLatin1String("Database already opened with engine instance")))
        return QStringLiteral(
                   "O arquivo \"%1\" está aberto por outro programa (o sistema Vantoro ou um "
                   "servidor Firebird). Feche esse programa e tente de novo.\n%2")
            .arg(path, m);
    if (m.contains(QLatin1String("user name and password are not defined")))
        return WithServerText(QStringLiteral("O servidor recusou o usuário e a senha para \"%1\": confira a senha do "
                                             "banco de dados (usuário SYSDBA).")
                                  .arg(path),
                              m);
    // The engine takes what comes before a colon of a file's whole path
    // (after the drive letter) for a server's name, and opens no such file.
    const QString whole = info.absoluteFilePath();
    // The search starts at index 2, which skips a drive letter's colon. "C:/a:b/base.fdb" has a
    // colon at index 4 and matches; "/home/x/base.fdb" does not.
    if (m.contains(QLatin1String("unavailable database")) && whole.indexOf(u':', 2) > 0)
        return WithServerText(QStringLiteral("O Firebird não abre o arquivo \"%1\": o caminho completo dele (\"%2\") "
                                             "tem dois-pontos (:), e o Firebird toma o que vem antes deles pelo nome "
                                             "de um servidor. Tire os dois-pontos do nome da pasta (ou do arquivo), "
                                             "ou copie o arquivo para uma pasta sem eles, e tente de novo.")
                                  .arg(path, QDir::toNativeSeparators(whole)),
                              m);
    if (m.contains(QLatin1String("unsupported on-disk structure")))
        return WithServerText(ExplainOds(path, m), m);
    // The file system is asked too, since a folder may not produce the "Is a directory" text.
    if (m.contains(QLatin1String("Is a directory")) || info.isDir())
        return WithServerText(
            QStringLiteral("\"%1\" é uma pasta, não um arquivo de banco de dados. Escolha o arquivo.").arg(path), m);
    // The system's part of an open error comes in the user's language
    // ("Arquivo ou diretório inexistente"), so the file itself is asked.
    const bool openFailed = m.contains(QLatin1String("I/O error during \"open\""));
    if (m.contains(QLatin1String("No such file or directory")) || (openFailed && !info.exists()))
        return WithServerText(QStringLiteral("O arquivo \"%1\" não existe. Verifique o caminho.").arg(path), m);
    if (m.contains(QLatin1String("Permission denied")) ||
        m.contains(QLatin1String("no permission for read-write access")) ||
        (openFailed && info.isFile() && !(info.isReadable() && info.isWritable())))
        return WithServerText(
            QStringLiteral("Sem permissão para abrir o arquivo \"%1\": o usuário que executa este programa precisa "
                           "poder ler e gravar nele (o Firebird grava no arquivo mesmo quando só lê).")
                .arg(path),
            m);
    // Tested before the "less than expected" text, so an empty file gets its own words.
    if (info.isFile() && info.size() == 0)
        return WithServerText(
            QStringLiteral("O arquivo \"%1\" está vazio (0 bytes): não é um banco de dados.").arg(path), m);
    if (m.contains(QLatin1String("File size is less than expected")))
        return WithServerText(QStringLiteral("O arquivo \"%1\" não é um banco de dados do Firebird, ou está "
                                             "incompleto (menor do que um banco de dados: talvez uma cópia "
                                             "interrompida).")
                                  .arg(path),
                              m);
    if (m.contains(QLatin1String("is not a valid database")))
        return WithServerText(QStringLiteral("O arquivo \"%1\" não é um banco de dados do Firebird.").arg(path), m);
    // Anything unrecognised goes to the user as the server's text alone.
    return m;
}

void CheckRegularFile(const QString& path)
{
    const QFileInfo info(path);
    // A missing path, a regular file and a folder are all left for the engine to report.
    if (!info.exists() || info.isFile() || info.isDir())
        return;
    throw EDatabaseError(QStringLiteral("\"%1\" não é um arquivo de banco de dados: é um arquivo especial do sistema "
                                        "(um pipe, um dispositivo ou um soquete), que o programa não abre. Escolha o "
                                        "arquivo do banco de dados.")
                             .arg(path));
}

void CheckWholeFile(const QString& path)
{
    // The header page (page 0) gives the page size; the first page inventory
    // (page 1) how many pages have been handed out from it.
    QFile file(path);
    // A file that cannot be opened or is not recognised gets no verdict here; the engine's own
    // open reports it.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = file.read(64);
    // The first byte of page 0 must be 1, the page type these checks expect for a header page.
    if (header.size() < 64 || quint8(header[0]) != 1)  // not a header page
        return;
    const int pageSize = ReadU16(header, 16);
    // Only powers of two from 1024 to 65536 pass. For 8192, 8192 & 8191 is 0; for 6000, the result
    // is not 0 and the file is left alone.
    if (pageSize < 1024 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return;
    // Page 1 starts right after page 0, at byte pageSize.
    if (!file.seek(pageSize))
        return;
    const QByteArray inventory = file.read(32);
    if (inventory.size() < 32 || quint8(inventory[0]) != 2)  // not a page inventory page
        return;
    // Page header (16 bytes), lowest free page, lowest free extent, pages handed out.
    const quint64 used = ReadU32(inventory, 24);
    // The bytes after the first 28 of an inventory page, counted in bits: a 4096-byte page gives
    // (4096 - 28) * 8 = 32544.
    const quint64 perInventory = quint64(pageSize - 28) * 8;
    // Beyond the first inventory the database goes on in others; the first
    // one still tells that all of its own pages must be there.
    const quint64 needed = std::min(used, perInventory);
    // Only whole pages count. A 409600-byte file with 4096-byte pages holds 100, and if needed is
    // 120, the check raises.
    const quint64 present = quint64(file.size()) / quint64(pageSize);
    if (present >= needed)
        return;
    throw EDatabaseError(QStringLiteral("O arquivo \"%1\" está incompleto: o banco de dados que ele contém ocupa "
                                        "pelo menos %2 páginas de %3 bytes, mas o arquivo tem só %4 (talvez uma "
                                        "cópia interrompida). Use uma cópia completa do arquivo.")
                             .arg(path)
                             .arg(needed)
                             .arg(pageSize)
                             .arg(present));
}
