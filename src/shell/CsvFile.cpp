/*
 * Writes a semicolon-separated spreadsheet file. The constructor opens it and writes a fixed
 * three-byte prefix and the header, and each Row adds one line ending in CRLF. The first write
 * failure is kept in FError and later writes are skipped, so Close reports only that failure.
 */
#include "shell/CsvFile.h"

#include "db/DatabaseError.h"

namespace {

// A value starting with =, +, -, @, tab or CR gets a leading apostrophe so a spreadsheet does not
// read it as a formula. A value holding ;, a quote or a line break is quoted with its inner quotes
// doubled: a"b;c becomes "a""b;c".
QString Value(const QString& value)
{
    QString v = value;
    if (!v.isEmpty() && QStringLiteral("=+-@\t\r").contains(v.at(0)))
        v.prepend(u'\'');
    if (v.contains(u';') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r')) {
        v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        v = u'"' + v + u'"';
    }
    return v;
}

}  // namespace

TCsvFile::TCsvFile(const QString& path, const QStringList& header) : FFile(path)
{
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("o arquivo \"%1\" não pôde ser criado: %2").arg(path, FFile.errorString()));
    Write(QByteArrayLiteral("\xEF\xBB\xBF") + Line(header).toUtf8());
    if (!FError.isEmpty())
        throw Exception(FError);
}

QString TCsvFile::Line(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u';';
        line += Value(values.at(i));
    }
    return line + QStringLiteral("\r\n");
}

void TCsvFile::Write(const QByteArray& bytes)
{
    if (!FError.isEmpty())
        return;
    if (FFile.write(bytes) != bytes.size())
        FError = QStringLiteral("o arquivo \"%1\" não pôde ser gravado: %2").arg(FFile.fileName(), FFile.errorString());
}

void TCsvFile::Row(const QStringList& values)
{
    Write(Line(values).toUtf8());
    // Rows are counted only while no write has failed.
    if (FError.isEmpty())
        ++FRows;
}

bool TCsvFile::Close()
{
    if (FFile.isOpen()) {
        if (!FFile.flush() && FError.isEmpty())
            FError =
                QStringLiteral("o arquivo \"%1\" não pôde ser gravado: %2").arg(FFile.fileName(), FFile.errorString());
        FFile.close();
    }
    return FError.isEmpty();
}
