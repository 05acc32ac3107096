#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "db/Column.h"
#include "db/ConnectionObserver.h"
#include "db/FbRef.h"
#include "db/Field.h"
#include "db/FieldSource.h"
#include "db/FormatSettings.h"
#include "db/Param.h"
#include "db/RowBuffer.h"
#include "db/SQLStrings.h"
#include "db/StatementCache.h"
#include "db/StatementValues.h"
#include "db/TransactionObserver.h"

class TIBDatabase;
class TIBTransaction;

// The rows of a result read to its end, taken from the query that read them
// (TIBQuery::TakeResult), for a later query of the same statement in the same
// transaction to read instead of the database (TIBQuery::Open(TReadResult)).
struct TReadResult {
    QString Statement;
    quint64 Transaction = 0;  // the generation of the transaction they were read in
    TRowBuffer Rows;
};

// A statement on a connection, with named parameters and a result that can be
// walked front to back, rewound and counted.
class TIBQuery : private TTransactionObserver, private TConnectionObserver, private TFieldSource {
public:
    explicit TIBQuery(TIBDatabase* database = nullptr);
    ~TIBQuery();
    TIBQuery(const TIBQuery&) = delete;
    TIBQuery& operator=(const TIBQuery&) = delete;

    // Binding a connection also binds its default transaction.
    void SetDatabase(TIBDatabase* database);
    TIBDatabase* Database() const { return FDatabase; }
    void SetTransaction(TIBTransaction* transaction);
    TIBTransaction* Transaction() const { return FTransaction; }

    TSQLStrings& SQL() { return FSQL; }
    const TSQLStrings& SQL() const { return FSQL; }
    // Matched without regard to case; a name the statement lacks raises.
    TParam& ParamByName(const QString& name);

    // Both attach the connection and start the transaction when either is not active.
    void Open();  // a statement with a result
    // As Open, or, when read is of this statement and of this query's
    // transaction, still the one it was read in, with read's rows: they are
    // then this query's, and nothing is asked of the database.
    void Open(TReadResult read);
    // The rows of a result read to its end in the transaction still running,
    // taken out of the query, which is closed then; nothing for any other
    // result (the query stays as it was).
    std::optional<TReadResult> TakeResult();
    void ExecSQL();  // any statement; a COMMIT ends the transaction
    // The same for a text written with "?" markers and no named parameter:
    // values gives one value per marker, in order, each bound as the server
    // reads a value of its kind (TInputMessage). The text is prepared once
    // and the prepared statement kept, whatever the values.
    void Open(const TStatementValues& values);
    void ExecSQL(const TStatementValues& values);
    // How the server's refusal of a bound value is worded: by default the
    // refusal itself ("string right truncation", "conversion error from
    // string"), as the same value written into the text gets it; with
    // parameter words, under the server's "Dynamic SQL Error" lines for a
    // parameter, as the statements that always named their parameters say it.
    void SetParameterWords(bool on) { FParameterWords = on; }

    // Tests only: every statement of "?" markers runs as the text writer
    // makes of it and its values, prepared as it stands (the values written
    // into the text), while one is set; the oracle the bound values are
    // compared with.
    using TValueWriter = std::function<QString(const QString& text, const TStatementValues& values)>;
    static void SetValueWriter(TValueWriter writer);
    void Close();  // drops the result; the prepared statement is kept
    bool Active() const { return FState != TState::Closed; }
    // Open, every row fetched, in the transaction still running.
    bool ReadToEnd() const { return FState == TState::Open && !FCursor && !FTransactionEnded; }
    // Checks the statement against the database without running it.
    void Prepare();

    // When the transaction ends (or the connection detaches) before the last
    // row was fetched, the result is cut short: moving and reading raise
    // until Close or Open, and Eof stays false so that no loop mistakes it
    // for the end of the rows.
    void First();
    void Last();
    void Next();
    bool Eof() const;
    // Rows fetched so far: all of them after Last().
    int RecordCount() const { return int(FRows.Count()); }
    bool IsEmpty() const { return FRows.Count() == 0; }

    int FieldCount() const { return int(FFields.size()); }
    const TField& Fields(int i) const { return FFields.at(size_t(i)); }
    const TField& FieldByName(const QString& name) const;  // raises when absent
    const TField* FindField(const QString& name) const;    // nullptr when absent

private:
    enum class TState { Closed, Open, CutShort };

    void SQLChanged();
    void BindTransaction(TIBTransaction* transaction);
    void UnbindTransaction() noexcept;
    void EnsureReady();
    // The current text, prepared once; a text that names no parameter is
    // positional (its "?" markers take values in order).
    TPreparedStatement& PrepareCurrent();
    TPreparedStatement& PreparePositional();
    void RunPositional(TPreparedStatement& p, const TStatementValues& values, bool open);
    // The text the test's writer made of the statement and its values, prepared as it stands.
    void RunWritten(const TStatementValues& values, bool open);
    static TValueWriter& ValueWriter();
    // A text with nothing to bind, prepared once while it stays in the cache.
    TPreparedStatement& PrepareText(const QString& text);
    // A positional statement run without its values.
    static void CheckNamed(const TPreparedStatement& p);
    void OpenHere();
    void OpenPrepared(TPreparedStatement& p);
    void TakeRows(TRowBuffer rows);
    void ExecPrepared(TPreparedStatement& p);
    std::vector<const TParam::Value*> ParamValues(const TPreparedStatement& statement) const;
    bool FetchRow();
    void SelectRow(long row);
    void CheckReadable() const;
    void CloseCursor() noexcept;
    void CutShort() noexcept;
    void ReleaseStatements() noexcept;
    QByteArray BlobContents(int index, const TColumnValue& id) const;

    void TransactionEnding() noexcept override;
    void TransactionDestroyed() noexcept override;
    void ConnectionDetaching() noexcept override;
    void ConnectionDestroyed() noexcept override;
    const TColumnDesc& FieldColumn(int index) const override;
    bool FieldIsNull(int index) const override;
    TColumnValue FieldValue(int index, QByteArray& storage) const override;

    TIBDatabase* FDatabase = nullptr;
    TIBTransaction* FTransaction = nullptr;
    TSQLStrings FSQL;
    std::vector<std::unique_ptr<TParam>> FParams;
    QStringList FParamNames;  // per "?" of the current text
    bool FParamsParsed = false;
    bool FParameterWords = false;
    TStatementCache FCache;
    TPreparedStatement* FCurrent = nullptr;  // statement of the open result
    FbRef<Firebird::IResultSet> FCursor;
    std::vector<unsigned char> FMessage;  // the cursor's output message
    TRowBuffer FRows;
    std::vector<TField> FFields;
    TState FState = TState::Closed;
    bool FEof = true;
    bool FTransactionEnded = false;  // since the result was opened
};
