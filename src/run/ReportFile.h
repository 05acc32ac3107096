#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file of the run's report that is written whole, then again when the run
// ends (the summary, the page). It is created new when the report is made
// (whatever stood at its name, a link included, is replaced, never written
// through) and kept open with room kept on the disk for it, so that the
// report of a run that filled the disk still says how the run ended.
class TReportFile {
public:
    // Throws Exception with the reason when the file cannot be created.
    TReportFile(const QString& path, qint64 room);
    ~TReportFile();
    TReportFile(const TReportFile&) = delete;
    TReportFile& operator=(const TReportFile&) = delete;

    // Replaces what the file holds. False, with the reason in error, when it
    // could not be written whole.
    bool Write(const QByteArray& content, QString& error);
    // Gives back the room kept beyond what was written and closes the file.
    void Close();
    QString FileName() const { return FFile.fileName(); }

private:
    QFile FFile;
};
