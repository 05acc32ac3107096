#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "db/Column.h"
#include "db/FbRef.h"
#include "db/InputMessage.h"
#include "db/Param.h"

// One statement prepared on a connection: its named parameters, the
// description of its result and the input message of its last run.
class TPreparedStatement {
public:
    // Takes over a freshly prepared statement; paramNames has one name per
    // "?", or none at all for a statement written with "?" markers whose
    // values come in order (positional).
    TPreparedStatement(const QString& text, const QStringList& paramNames, FbRef<Firebird::IStatement> statement,
                       bool positional = false);
    // Frees the statement; never throws.
    ~TPreparedStatement();
    TPreparedStatement(const TPreparedStatement&) = delete;
    TPreparedStatement& operator=(const TPreparedStatement&) = delete;

    // The cache's key: the text as the query holds it (with ":NAME"), or the
    // marked text of a shape whose literals are bound.
    const QString& Text() const { return FText; }
    const QStringList& ParamNames() const { return FParamNames; }
    bool Positional() const { return FPositional; }
    const std::vector<TColumnDesc>& Columns() const { return FColumns; }
    // The parameters as the server describes them (offsets are of its own message).
    const std::vector<TColumnDesc>& Inputs() const { return FInputs; }
    bool IsSelect() const;
    // COMMIT or ROLLBACK written as a statement.
    bool EndsTransaction() const;
    // A COMMIT statement.
    bool Commits() const;

    // Lays out the values for the next run, one per "?" (nullptr for NULL),
    // text in the connection's character set. A text with a capacity given
    // travels in a field of that many bytes, so that texts of any length share
    // one message description.
    void Bind(const std::vector<const TParam::Value*>& values, const TConnectionCharset& charset,
              const std::vector<unsigned>* textCapacities = nullptr);
    // The same for a positional statement: its values in the order of its markers.
    // parameterWords: a refused value is reported under the server's lines
    // for a parameter (TIBQuery::SetParameterWords).
    void Bind(const TStatementValues& values, const TConnectionCharset& charset, bool parameterWords);
    FbRef<Firebird::IResultSet> OpenCursor(Firebird::ITransaction* transaction);
    unsigned OutputLength() const { return FOutputLength; }
    // Runs the statement, the single row of its result (if any) going to
    // output (OutputLength() bytes). Returns what the client library hands back:
    // nullptr when the statement ended the transaction and released it.
    Firebird::ITransaction* Execute(Firebird::ITransaction* transaction, unsigned char* output);

private:
    QString FText;
    QStringList FParamNames;
    bool FPositional = false;
    bool FParameterWords = false;  // of the values last bound
    FbRef<Firebird::IStatement> FStatement;
    unsigned FType = 0;
    FbRef<Firebird::IMessageMetadata> FInput;
    FbRef<Firebird::IMessageMetadata> FOutput;
    unsigned FOutputLength = 0;
    std::vector<TColumnDesc> FColumns;
    std::vector<TColumnDesc> FInputs;
    TInputMessage FMessage;
};
