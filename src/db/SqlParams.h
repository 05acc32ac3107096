#pragma once

#include <QString>
#include <QStringList>

// A statement text with its named parameters (":NAME") turned into "?".
struct TParsedSql {
    QString Text;       // the text to prepare
    QStringList Names;  // one upper-case name per "?", in order; a name may repeat
};

// Finds ":NAME" outside quoted literals ('...', "...") and comments (--, /* */).
TParsedSql ParseNamedParams(const QString& text);
