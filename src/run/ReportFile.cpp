#include "run/ReportFile.h"

#include "db/DatabaseError.h"
#include "db/Platform.h"

TReportFile::TReportFile(const QString& path, qint64 room)
{
    QString error;
    if (!Platform::CreateNewFile(FFile, path, error))
        throw Exception(QStringLiteral("o arquivo do relatório ") + error);
    // Where the system cannot keep the room, the file takes it when written, as any file.
    Platform::ReserveSpace(FFile, room);
}

TReportFile::~TReportFile()
{
    Close();
}

bool TReportFile::Write(const QByteArray& content, QString& error)
{
    // Written over what was there, inside the room kept for it: a full disk
    // has no block to give a new file.
    const bool ok = FFile.isOpen() && FFile.seek(0) && FFile.write(content) == content.size() && FFile.flush() &&
                    (FFile.size() == content.size() || FFile.resize(content.size()));
    if (!ok)
        error = QStringLiteral("o arquivo \"%1\" não pôde ser gravado: %2").arg(FFile.fileName(), FFile.errorString());
    return ok;
}

void TReportFile::Close()
{
    if (!FFile.isOpen())
        return;
    // Cutting the file to its length frees the blocks kept beyond it; cutting
    // it to the length it has already may keep them, so one byte more first.
    const qint64 size = FFile.size();
    if (FFile.resize(size + 1))
        FFile.resize(size);
    FFile.close();
}
