/*
 * Writes report rows as ";"-separated UTF-8 lines, gathering them in FPending and handing them to
 * the file in chunks of 64 KiB or more. The constructor writes the header at once, so the header's
 * end is the first committed point. Committed() marks file size plus buffer, and RolledBack()
 * drops what came after by trimming the buffer or cutting the file. After construction nothing
 * throws: the first failure stays in FError and Close() returns it.
 */
#include "run/CsvFile.h"

#include "db/DatabaseError.h"
#include "db/Platform.h"

namespace {

bool StartsLikeAFormula(const QString& value)
{
    if (value.isEmpty())
        return false;
    // Only the first character counts: "-5" is marked, "5-" is not.
    const char16_t c = value.at(0).unicode();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

bool NeedsQuotes(const QString& value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u';' || u == u'"' || u == u'\n' || u == u'\r')
            return true;
    }
    return false;
}

QString Value(const QString& value)
{
    // The apostrophe goes in before quoting, so it ends up inside the quotes: =a;b becomes '=a;b,
    // then "'=a;b".
    QString v = value;
    if (StartsLikeAFormula(v))
        v.prepend(u'\'');
    if (NeedsQuotes(v)) {
        v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        v = u'"' + v + u'"';
    }
    return v;
}

// One row appended to out as the file holds it: Line() in UTF-8, most values
// taken over as they are.
void AppendLine(QByteArray& out, const QStringList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ';';
        const QString& v = values.at(i);
        // A value that needs neither change is converted directly, without the copy Value() makes.
        out += StartsLikeAFormula(v) || NeedsQuotes(v) ? Value(v).toUtf8() : v.toUtf8();
    }
    out += "\r\n";
}

}  // namespace

TCsvFile::TCsvFile(const QString& path, const QStringList& header)
{
    QString error;
    if (!Platform::CreateNewFile(FFile, path, error))
        throw Exception(QStringLiteral("o arquivo do relatório ") + error);
    // The mark starts the buffer, so the first Flush writes it with the header and FWritten counts
    // it.
    FPending = QByteArrayLiteral("\xEF\xBB\xBF");
    AppendLine(FPending, header);
    Flush();
    // Unlike later rows, a header that cannot be written makes construction fail.
    if (!FError.isEmpty())
        throw Exception(FError);
    // A rollback before any commit keeps the header and drops only data rows.
    FCommittedSize = FWritten;
}

QString TCsvFile::Line(const QStringList& values)
{
    QByteArray line;
    AppendLine(line, values);
    return QString::fromUtf8(line);
}

void TCsvFile::Fail(const QString& what)
{
    // Later failures do not replace the reason recorded first.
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
        // A partial write still counts its bytes, so FWritten stays the file's real size for
        // RolledBack().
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
    AppendLine(FPending, values);
    // Once a failure is recorded, rows are still buffered but no longer counted.
    if (FError.isEmpty())
        ++FRows;
    if (FPending.size() >= 64 * 1024)
        Flush();
}

void TCsvFile::Committed()
{
    // Buffered bytes count as committed: FWritten 1000 and 200 pending gives 1200, and a later
    // rollback with FWritten still 1000 keeps 200 buffered bytes.
    FCommittedSize = FWritten + FPending.size();
    FCommittedRows = FRows;
}

void TCsvFile::RolledBack()
{
    FRows = FCommittedRows;
    // The committed point still lies in the buffer, so trimming the buffer is enough.
    if (FCommittedSize >= FWritten) {
        FPending.truncate(FCommittedSize - FWritten);
        return;
    }
    // Cutting a file needs no room, even on a full disk.
    FPending.clear();
    // Rows past the point reached the file: the whole buffer is uncommitted, and the file is cut
    // and the position moved back so later rows follow the committed ones.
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
