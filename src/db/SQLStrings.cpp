/*
 * Keeps the statement's lines, rejoining the text and calling the owner's callback after every
 * change.
 */
#include "db/SQLStrings.h"

void TSQLStrings::Clear()
{
    FLines.clear();
    Changed();
}

void TSQLStrings::Add(const QString& line)
{
    FLines << line;
    Changed();
}

void TSQLStrings::SetText(const QString& text)
{
    FLines = QStringList{text};
    Changed();
}

void TSQLStrings::Changed()
{
    FText = FLines.join(u'\n');
    FChanged();
}
