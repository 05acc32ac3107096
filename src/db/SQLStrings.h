#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A statement text, set whole or line by line; every change is reported to
// its owner (a query closes its result and forgets its parameters).
class TSQLStrings {
public:
    explicit TSQLStrings(std::function<void()> changed) : FChanged(std::move(changed)) {}
    TSQLStrings(const TSQLStrings&) = delete;
    TSQLStrings& operator=(const TSQLStrings&) = delete;

    void Clear();
    void Add(const QString& line);
    void SetText(const QString& text);
    QString Text() const { return FLines.join(u'\n'); }
    int Count() const { return int(FLines.size()); }

private:
    std::function<void()> FChanged;
    QStringList FLines;
};
