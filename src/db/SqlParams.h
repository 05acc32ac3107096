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

// "?, ?, ?": count markers for a list of values (IN (...)); at least one.
QString Markers(int count);

namespace SqlText {

// Walks text, copying quoted literals and comments as they stand and handing
// everything else, one character at a time, to code, which returns how many
// characters it took (0: copy this one).
template <class Code>
void Scan(const QString& text, QString& out, Code&& code)
{
    out.reserve(text.size());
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
            out += text.mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-') {
            qsizetype j = text.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out += text.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
            qsizetype j = text.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += text.mid(i, j - i);
            i = j;
        } else if (const qsizetype taken = code(i)) {
            i += taken;
        } else {
            out += c;
            ++i;
        }
    }
}

}  // namespace SqlText
