/*
 * Rewrites statement texts outside quoted strings and comments. A shared scanner copies those
 * sections unchanged and offers every other character to a callback. ParseNamedParams turns each
 * ":NAME" into "?" and collects the names in upper case. WriteLiteralsIn replaces each "?" with
 * the next literal. Markers builds a placeholder list.
 */
#include "db/SqlParams.h"

namespace {
bool IsNameStart(QChar c)
{
    // A name starts with an ASCII letter or an underscore; digits and "$" may follow it.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}
}  // namespace

namespace {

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
            // An unterminated quote runs to the end of the text and is copied whole.
            const qsizetype end = j < n ? j + 1 : n;
            out += text.mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-') {
            // The line comment is copied up to its newline, and the newline itself is then scanned
            // as ordinary text.
            qsizetype j = text.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out += text.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
            qsizetype j = text.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment takes the rest of the text.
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

}  // namespace

TParsedSql ParseNamedParams(const QString& text)
{
    TParsedSql out;
    Scan(text, out.Text, [&](qsizetype i) -> qsizetype {
        // A colon not followed by a name start, as in ":1", is copied as it stands. Example:
        // "WHERE ID = :id" becomes "WHERE ID = ?" with Names holding "ID".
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

std::optional<QString> WriteLiteralsIn(const QString& text, const QStringList& literals)
{
    QString out;
    qsizetype next = 0;
    bool tooMany = false;
    Scan(text, out, [&](qsizetype i) -> qsizetype {
        if (text.at(i) != u'?')
            return 0;
        // Extra markers are remembered as a failure while the scan goes on; the result is
        // discarded below.
        if (next >= literals.size()) {
            tooMany = true;
            return 1;
        }
        out += literals.at(next++);
        return 1;
    });
    if (tooMany || next != literals.size())
        return std::nullopt;
    return out;
}

QString Markers(int count)
{
    // A count of zero or less still gives one marker; 3 gives "?, ?, ?".
    QString out = QStringLiteral("?");
    for (int i = 1; i < count; ++i)
        out += QStringLiteral(", ?");
    return out;
}
