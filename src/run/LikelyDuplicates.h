#pragma once

#include <QString>
#include <QStringList>
#include <set>
#include <utility>
#include <vector>

class TIBDatabase;

// Reference rows a run created whose name another row of the same table
// already has but for letter case, accents and blanks at the ends (a city
// "CAMBUI" created beside "CAMBUí" of the same state, a group "ACOUGUE"
// beside "AçOUGUE"): most likely one thing entered twice, for a person to
// merge in the new system. The lookups compare names exactly, so they cannot
// see these. Keeps the created codes only; the destination is read once per
// table when the run has ended.
class TLikelyDuplicates {
public:
    struct TRow {
        QString Code;
        QString Name;
        bool Created = false;  // by this run
    };
    // Rows of one table whose names fold to the same text.
    struct TGroup {
        QString Table;
        QString Name;        // folded
        QString ScopeLabel;  // what else must be equal: "UF" for cities; empty when nothing
        QString Scope;       // its value, folded
        std::vector<TRow> Rows;
    };
    struct TResult {
        std::vector<TGroup> Groups;
        QStringList Errors;  // tables that could not be read, with the reason
    };

    // A reference row the run created (the journal's event). Tables whose
    // rows have no name to compare (fiscal classifications) are left out.
    void Created(const QString& table, const QString& code);
    bool Any() const { return !FCreated.empty(); }
    // Reads every table the run created rows in, each once, in a transaction
    // of its own; a created row the run's rollback undid is not listed.
    TResult Find(TIBDatabase& destination) const;

    // The name as compared: upper-cased, accents removed, blanks at both ends trimmed.
    static QString Fold(const QString& name);

private:
    std::vector<std::pair<QString, std::set<QString>>> FCreated;  // table, codes; in order of first creation
};
