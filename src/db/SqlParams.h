#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A statement text with its named parameters (":NAME") turned into "?".
struct TParsedSql {
    QString Text;       // the text to prepare
    QStringList Names;  // one upper-case name per "?", in order; a name may repeat
};

// Finds ":NAME" outside quoted literals ('...', "...") and comments (--, /* */).
TParsedSql ParseNamedParams(const QString& text);

// "?, ?, ?": count markers for a list of values (IN (...)); at least one.
QString Markers(int count);

// The text with each "?" outside quoted literals and comments replaced by
// the literal of the same place; nothing when the counts differ.
std::optional<QString> WriteLiteralsIn(const QString& text, const QStringList& literals);
