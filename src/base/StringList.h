#pragma once

#include <QString>
#include <QStringList>

// A list of text lines, some of the form name=value (the run's parameter list).
class TStringList {
public:
    void Add(const QString& line) { FLines << line; }
    void Clear() { FLines.clear(); }
    int Count() const { return int(FLines.size()); }
    const QString& Strings(int i) const { return FLines.at(i); }
    const QStringList& Lines() const { return FLines; }
    QString Text() const { return FLines.join(u'\n'); }

    // Index of the first line whose text before its first "=" equals name,
    // without regard to letter case; lines without "=" are not name lines.
    int IndexOfName(const QString& name) const;
    // The value of that line, or the empty text.
    QString Values(const QString& name) const;
    // Replaces the value of that line, or appends "name=value"; an empty
    // value removes the line.
    void SetValues(const QString& name, const QString& value);

private:
    QStringList FLines;
};
