#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// One table of the run's report, written as a Brazilian spreadsheet opens it
// with a double click: ";" between values, UTF-8 with a byte-order mark, CRLF
// line ends, a value between quotes (its quotes doubled) when it holds ";", a
// quote or a line break. Rows go to the disk as they come, a few kilobytes
// at a time; writing never throws: the first failure is kept for the end of
// the run. The file is a new one: whatever stood at its name (a link
// included) is replaced, never written through.
class TCsvFile {
public:
    // Creates the file with its header row; throws Exception with the reason when it cannot.
    TCsvFile(const QString& path, const QStringList& header);

    void Row(const QStringList& values);
    // Data rows written so far (the header not counted).
    int Rows() const { return FRows; }
    // The rows so far stay; RolledBack() cuts the file back to here.
    void Committed();
    // Leaves out the rows written since the last Committed() (or all of them).
    void RolledBack();
    // Writes what is buffered and closes; false when some row was lost.
    bool Close();
    const QString& Error() const { return FError; }
    QString FileName() const { return FFile.fileName(); }

    // One row as it goes into the file, line end included. A value that
    // starts like a formula (=, +, -, @, a tab or a carriage return) gets an
    // apostrophe in front, so that no spreadsheet runs text from the source
    // database as a formula.
    static QString Line(const QStringList& values);

private:
    // Hands what is pending to the system.
    void Flush();
    void Fail(const QString& what);

    QFile FFile;
    QByteArray FPending;  // rows not yet handed to the system
    qint64 FWritten = 0;  // bytes the file holds
    int FRows = 0;
    qint64 FCommittedSize = 0;  // the header's end, then each commit's
    int FCommittedRows = 0;
    QString FError;
};
