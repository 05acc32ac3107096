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
    // The lines joined, kept: a query asks for its text on every run.
    const QString& Text() const { return FText; }
    int Count() const { return int(FLines.size()); }

private:
    void Changed();

    std::function<void()> FChanged;
    QStringList FLines;
    QString FText;
};
