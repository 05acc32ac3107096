#include "run/CsvFile.h"

#include "db/DatabaseError.h"
#include "db/Platform.h"

namespace {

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

TCsvFile::TCsvFile(const QString& path, const QStringList& header)
{
    QString error;
    if (!Platform::CreateNewFile(FFile, path, error))
        throw Exception(QStringLiteral("o arquivo do relatório ") + error);
    FPending = QByteArrayLiteral("\xEF\xBB\xBF") + Line(header).toUtf8();
    Flush();
    if (!FError.isEmpty())
        throw Exception(FError);
    FCommittedSize = FWritten;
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

void TCsvFile::Fail(const QString& what)
{
    if (FError.isEmpty())
        FError =
            QStringLiteral("o arquivo \"%1\" não pôde ser %2: %3").arg(FFile.fileName(), what, FFile.errorString());
}

void TCsvFile::Flush()
{
    if (FPending.isEmpty())
        return;
    if (FError.isEmpty()) {
        const qint64 n = FFile.write(FPending);
        if (n > 0)
            FWritten += n;
        if (n != FPending.size())
            Fail(QStringLiteral("gravado"));
    }
    // After a failure the rows are lost; the error says the report is incomplete.
    FPending.clear();
}

void TCsvFile::Row(const QStringList& values)
{
    FPending += Line(values).toUtf8();
    if (FError.isEmpty())
        ++FRows;
    if (FPending.size() >= 64 * 1024)
        Flush();
}

void TCsvFile::Committed()
{
    FCommittedSize = FWritten + FPending.size();
    FCommittedRows = FRows;
}

void TCsvFile::RolledBack()
{
    FRows = FCommittedRows;
    if (FCommittedSize >= FWritten) {
        FPending.truncate(FCommittedSize - FWritten);
        return;
    }
    // Cutting a file needs no room, even on a full disk.
    FPending.clear();
    if (!FFile.resize(FCommittedSize) || !FFile.seek(FCommittedSize))
        Fail(QStringLiteral("cortado no último ponto confirmado"));
    else
        FWritten = FCommittedSize;
}

bool TCsvFile::Close()
{
    if (FFile.isOpen()) {
        Flush();
        FFile.close();
    }
    return FError.isEmpty();
}
