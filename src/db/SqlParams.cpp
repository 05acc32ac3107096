#include "db/SqlParams.h"

namespace {
bool IsNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}
}  // namespace

TParsedSql ParseNamedParams(const QString& text)
{
    TParsedSql out;
    SqlText::Scan(text, out.Text, [&](qsizetype i) -> qsizetype {
        if (text.at(i) != u':' || i + 1 >= text.size() || !IsNameStart(text.at(i + 1)))
            return 0;
        qsizetype j = i + 1;
        while (j < text.size() && IsNameChar(text.at(j)))
            ++j;
        out.Names << text.mid(i + 1, j - i - 1).toUpper();
        out.Text += u'?';
        return j - i;
    });
    return out;
}

QString Markers(int count)
{
    QString out = QStringLiteral("?");
    for (int i = 1; i < count; ++i)
        out += QStringLiteral(", ?");
    return out;
}
