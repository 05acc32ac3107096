#include "db/SQLStrings.h"

void TSQLStrings::Clear()
{
    FLines.clear();
    FChanged();
}

void TSQLStrings::Add(const QString& line)
{
    FLines << line;
    FChanged();
}

void TSQLStrings::SetText(const QString& text)
{
    FLines = QStringList{text};
    FChanged();
}
