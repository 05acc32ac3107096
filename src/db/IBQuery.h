#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <variant>
#include <vector>

#include "db/FormatSettings.h"

class TIBDatabase;
class TIBTransaction;
class TIBQuery;

// One column of the query's current row.
class TField {
public:
    const QString& FieldName() const { return FName; }
    bool IsNull() const;
    // The regional text: empty for NULL, decimal comma, dates dd/mm/yyyy with
    // the time of day when there is one.
    QString AsString() const;
    // 0 for NULL; a text that is not a number raises EConvertError.
    qint64 AsInteger() const;
    double AsFloat() const;
    TDateTime AsDate() const;

private:
    friend class TIBQuery;
    TField(const TIBQuery* query, int index, const QString& name) : FQuery(query), FIndex(index), FName(name) {}
    const TIBQuery* FQuery;
    int FIndex;
    QString FName;
};

// The value of a named parameter; every "?" that carries its name gets it.
class TParam {
public:
    const QString& Name() const { return FName; }
    void SetAsString(const QString& value) { FValue = value; }
    void SetAsInteger(qint64 value) { FValue = value; }
    void SetAsFloat(double value) { FValue = value; }
    void SetAsDate(TDateTime value) { FValue = DateValue{value}; }
    void Clear() { FValue = std::monostate{}; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(FValue); }

    struct DateValue {
        TDateTime Value;
    };
    using Value = std::variant<std::monostate, QString, qint64, double, DateValue>;
    const Value& Get() const { return FValue; }

private:
    friend class TIBQuery;
    explicit TParam(const QString& name) : FName(name) {}
    QString FName;
    Value FValue;
};

// The statement text, set whole or line by line; any change closes the query.
class TSQLStrings {
public:
    void Clear();
    void Add(const QString& line);
    void SetText(const QString& text);
    QString Text() const { return FLines.join(u'\n'); }
    int Count() const { return int(FLines.size()); }

private:
    friend class TIBQuery;
    explicit TSQLStrings(TIBQuery& owner) : FOwner(owner) {}
    TIBQuery& FOwner;
    QStringList FLines;
};

// A statement on a connection, with named parameters and a result that can be
// walked front to back, rewound and counted.
class TIBQuery {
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
    void Open();     // a statement with a result
    void ExecSQL();  // any statement; a COMMIT ends the transaction
    void Close();    // drops the result; the prepared statement is kept
    bool Active() const { return FOpen; }
    // Checks the statement against the database without running it.
    void Prepare();

    void First();
    void Last();
    void Next();
    bool Eof() const;
    // Rows fetched so far: all of them after Last().
    int RecordCount() const { return int(FRowStart.size()); }
    bool IsEmpty() const;

    int FieldCount() const { return int(FFields.size()); }
    const TField& Fields(int i) const { return FFields.at(size_t(i)); }
    const TField& FieldByName(const QString& name) const;  // raises when absent
    const TField* FindField(const QString& name) const;    // nullptr when absent

    struct Prepared;
    struct Column {
        QString Name;
        unsigned Type = 0;
        int SubType = 0;
        unsigned Length = 0;
        unsigned CharSet = 0;
        int Scale = 0;
        unsigned Offset = 0;
        unsigned NullOffset = 0;
    };
    struct Slot {
        size_t Offset = 0;
        unsigned Length = 0;
        bool Null = true;
    };

private:
    friend class TField;
    friend class TSQLStrings;
    friend class TIBDatabase;

    void SQLChanged();
    void EnsureReady();
    Prepared& PrepareCurrent();
    void BuildInput(Prepared& p, std::vector<unsigned char>& buffer);
    bool FetchRow();
    void FetchAll();
    void StoreRow(const unsigned char* msg);
    void MakeFields();
    void Position(long row);
    void CloseCursor();
    void ReleaseStatements();
    void TransactionEnding();
    void DatabaseGone();
    QString FieldText(int index) const;
    QByteArray BlobBytes(int index) const;
    const Column& ColumnOf(int index) const;
    const Slot& SlotOf(int index) const;

    TIBDatabase* FDatabase = nullptr;
    TIBTransaction* FTransaction = nullptr;
    TSQLStrings FSQL;
    std::vector<std::unique_ptr<TParam>> FParams;
    QStringList FParamNames;  // per "?" of the current text
    bool FParamsParsed = false;
    std::vector<std::unique_ptr<Prepared>> FCache;  // most recently used last
    Prepared* FCurrent = nullptr;  // statement of the open result
    bool FOpen = false;
    struct Cursor;
    std::unique_ptr<Cursor> FCursor;
    bool FCursorEndedEarly = false;  // the transaction ended before the last row
    std::vector<unsigned char> FRows;  // packed rows
    std::vector<size_t> FRowStart;
    long FRow = -1;  // current row, -1 when none
    std::vector<Slot> FSlots;
    std::vector<TField> FFields;
    bool FEof = true;
};
