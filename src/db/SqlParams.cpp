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
    out.Text.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"') {
            // quoted literal or identifier; a doubled quote stays inside
            qsizetype j = i + 1;
            while (j < n) {
                if (text.at(j) == c) {
                    if (j + 1 < n && text.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = j < n ? j + 1 : n;
            out.Text += text.mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-') {
            qsizetype j = text.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.Text += text.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
            qsizetype j = text.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.Text += text.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && IsNameStart(text.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && IsNameChar(text.at(j)))
                ++j;
            out.Names << text.mid(i + 1, j - i - 1).toUpper();
            out.Text += u'?';
            i = j;
        } else {
            out.Text += c;
            ++i;
        }
    }
    return out;
}
