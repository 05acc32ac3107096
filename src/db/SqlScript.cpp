/*
 * Splits an isql-style script into statements and runs them one at a time through a single
 * transaction object, committing after each. The splitter drops comments, keeps quoted text
 * intact, and treats a SET TERM statement as a change of terminator, not as a statement to run.
 */
#include "db/SqlScript.h"

#include <QRegularExpression>

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

QStringList SplitSqlScript(const QString& script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    // SET TERM is recognised only when it is a whole statement. Example: "SET TERM ^ ;" is split
    // at ";" and switches the terminator to "^" for the rest of the script.
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto flush = [&] {
        const QString s = current.trimmed();
        current.clear();
        if (s.isEmpty())
            return;
        const auto m = setTerm.match(s);
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        statements << s;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;  // a doubled quote stays inside
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = j < n ? j + 1 : n;
            current += script.mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            // Comments are dropped here, unlike in the parameter scanner. The newline that ends a
            // line comment is still kept as text.
            qsizetype j = script.indexOf(u'\n', i);
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (script.mid(i, terminator.size()) == terminator) {
            flush();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    // Text after the last terminator still counts as a statement.
    flush();
    return statements;
}

void RunSqlScript(TIBDatabase& database, const QString& script)
{
    static const QRegularExpression skipped(
        QStringLiteral("^(SET\\s+SQL\\s+DIALECT|SET\\s+NAMES|CREATE\\s+DATABASE|CONNECT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    TIBTransaction transaction(&database);
    for (const QString& statement : SplitSqlScript(script)) {
        // The patterns are anchored at the start, which works because flush has already trimmed
        // each statement.
        if (skipped.match(statement).hasMatch())
            continue;
        if (commit.match(statement).hasMatch()) {
            // A COMMIT statement is never sent to the server; it commits the transaction object
            // only while that transaction is active.
            if (transaction.InTransaction())
                transaction.Commit();
            continue;
        }
        // If ExecuteImmediate throws, the loop stops and no later statement runs.
        database.ExecuteImmediate(statement, transaction);
        if (transaction.InTransaction())
            transaction.Commit();
    }
}
