/*
 * Name lookups compare the text before a line's first "=" without regard to case; Values and
 * SetValues both go through IndexOfName, so only the first matching line is read or changed.
 */
#include "base/StringList.h"

int TStringList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < FLines.size(); ++i) {
        const qsizetype eq = FLines.at(i).indexOf(u'=');
        if (eq >= 0 && FLines.at(i).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Values(const QString& name) const
{
    const int i = IndexOfName(name);
    // Everything after the first "=" is the value, so "A=b=c" gives "b=c".
    return i < 0 ? QString() : FLines.at(i).mid(FLines.at(i).indexOf(u'=') + 1);
}

void TStringList::SetValues(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            FLines.removeAt(i);
        return;
    }
    if (i >= 0)
        FLines[i] = name + u'=' + value;
    else
        FLines << name + u'=' + value;
}
