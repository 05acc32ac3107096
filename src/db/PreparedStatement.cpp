/*
 * Wraps one prepared Firebird statement. The constructor asks the statement for its type and its
 * input and output metadata, and copies each field's description into FInputs and FColumns. Bind
 * lays the parameter values out in FMessage, either by name or by position. OpenCursor and Execute
 * then pass FMessage's metadata and buffer to the server. A positional statement runs under
 * fb::GuardValues unless the last positional Bind set the parameter-words flag; every other
 * statement runs under fb::Guard.
 */
#include "db/PreparedStatement.h"

#include "db/Firebird.h"

using namespace Firebird;

TPreparedStatement::TPreparedStatement(const QString& text, const QStringList& paramNames, FbRef<IStatement> statement,
                                       bool positional)
    : FText(text), FParamNames(paramNames), FPositional(positional), FStatement(std::move(statement))
{
    fb::Guard([&] {
        fb::Status status;
        FType = FStatement->getType(&status);
        FInput.Reset(FStatement->getInputMetadata(&status));
        FOutput.Reset(FStatement->getOutputMetadata(&status));
        // A named statement needs exactly one name per input. With 3 markers but 2 names, some "?"
        // carried no name, and the statement is refused.
        if (!FPositional && FInput->getCount(&status) != unsigned(FParamNames.size()))
            throw EDatabaseError(QStringLiteral("O comando mistura parâmetros com nome e sem nome (\"?\")."));
        auto describe = [&](IMessageMetadata* m, unsigned i, TColumnDesc& c) {
            c.Name = QString::fromUtf8(m->getAlias(&status, i));
            c.Type = m->getType(&status, i);
            c.SubType = m->getSubType(&status, i);
            c.Length = m->getLength(&status, i);
            c.CharSet = m->getCharSet(&status, i);
            c.Scale = m->getScale(&status, i);
            c.Offset = m->getOffset(&status, i);
            c.NullOffset = m->getNullOffset(&status, i);
        };
        FInputs.resize(FInput->getCount(&status));
        for (unsigned i = 0; i < FInputs.size(); ++i)
            describe(FInput.Get(), i, FInputs[i]);
        const unsigned n = FOutput->getCount(&status);
        // Execute writes a row in FOutput's layout into output, so the caller's buffer must hold
        // this many bytes.
        FOutputLength = FOutput->getMessageLength(&status);
        FColumns.resize(n);
        for (unsigned i = 0; i < n; ++i)
            describe(FOutput.Get(), i, FColumns[i]);
    });
}

TPreparedStatement::~TPreparedStatement()
{
    // Free takes a status, and a destructor must not throw, so any error from it is swallowed
    // here.
    try {
        fb::Status status;
        FStatement.Free(status);
    } catch (...) {
        // FStatement still holds it and releases it
    }
}

bool TPreparedStatement::IsSelect() const
{
    // Both a plain SELECT and a SELECT FOR UPDATE return rows through a cursor.
    return FType == isc_info_sql_stmt_select || FType == isc_info_sql_stmt_select_for_upd;
}

bool TPreparedStatement::EndsTransaction() const
{
    return FType == isc_info_sql_stmt_commit || FType == isc_info_sql_stmt_rollback;
}

bool TPreparedStatement::Commits() const
{
    return FType == isc_info_sql_stmt_commit;
}

void TPreparedStatement::Bind(const std::vector<const TParam::Value*>& values, const TConnectionCharset& charset,
                              const std::vector<unsigned>* textCapacities)
{
    FMessage.Fill(FInput.Get(), FParamNames, values, charset, textCapacities);
}

void TPreparedStatement::Bind(const TStatementValues& values, const TConnectionCharset& charset, bool parameterWords)
{
    // Kept for OpenCursor and Execute, which read it to choose the guard. The named Bind leaves it
    // as it is, but it only counts for a positional statement.
    FParameterWords = parameterWords;
    FMessage.Fill(FInput.Get(), FInputs, values, charset);
}

FbRef<IResultSet> TPreparedStatement::OpenCursor(ITransaction* transaction)
{
    if (FPositional && !FParameterWords)
        return fb::GuardValues([&] {
            fb::Status status;
            return FbRef<IResultSet>(
                FStatement->openCursor(&status, transaction, FMessage.Metadata(), FMessage.Data(), FOutput.Get(), 0));
        });
    return fb::Guard([&] {
        fb::Status status;
        return FbRef<IResultSet>(
            FStatement->openCursor(&status, transaction, FMessage.Metadata(), FMessage.Data(), FOutput.Get(), 0));
    });
}

ITransaction* TPreparedStatement::Execute(ITransaction* transaction, unsigned char* output)
{
    auto execute = [&] {
        fb::Status status;
        // A statement without output columns gets null metadata and a null buffer, so output may
        // be null then.
        const bool hasOutput = !FColumns.empty();
        return FStatement->execute(&status, transaction, FMessage.Metadata(), FMessage.Data(),
                                   hasOutput ? FOutput.Get() : nullptr, hasOutput ? output : nullptr);
    };
    return FPositional && !FParameterWords ? fb::GuardValues(execute) : fb::Guard(execute);
}
