/*
 * Runs SQL for TIBQuery. The text is parsed for :NAME parameters, prepared once per text in
 * FCache, bound to values, and then either executed or opened. An opened result goes into FRows,
 * which holds the rows fetched so far, while FCursor fetches the rest on demand. The query
 * observes both its database and its transaction: a transaction's end cuts a result still fetching
 * short, and a detach also drops the prepared statements. Every path that runs something passes
 * through EnsureReady. Positional values are bound directly, or written into the text as literals,
 * by a process-wide value writer or after a conversion error.
 */
#include "db/IBQuery.h"

#include <algorithm>
#include <cstring>
#include <ibase.h>

#include "db/AccessSettings.h"
#include "db/FaultPoint.h"
#include "db/Firebird.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "db/SqlParams.h"
#include "db/StatementObserver.h"

using namespace Firebird;

namespace {

// Shared by every read of a result whose transaction ended while rows were still to be fetched.
EDatabaseError CutShortError()
{
    return EDatabaseError(QStringLiteral("A transação terminou antes de todas as linhas da consulta serem lidas."));
}

}  // namespace

// FSQL is given SQLChanged as its callback, which closes the result and forgets parameter values
// and names.
TIBQuery::TIBQuery(TIBDatabase* database) : FSQL([this] { SQLChanged(); })
{
    SetDatabase(database);
}

TIBQuery::~TIBQuery()
{
    // Releases statements while the database is still known. After ConnectionDestroyed, FDatabase
    // is null and no RemoveObserver call is made.
    ReleaseStatements();
    UnbindTransaction();
    if (FDatabase)
        FDatabase->RemoveObserver(this);
}

void TIBQuery::SetDatabase(TIBDatabase* database)
{
    if (database == FDatabase)
        return;
    // Close and ReleaseStatements run against the old connection before it is forgotten; the new
    // database's default transaction, possibly null, is then bound.
    Close();
    ReleaseStatements();
    if (FDatabase)
        FDatabase->RemoveObserver(this);
    FDatabase = nullptr;
    UnbindTransaction();
    if (database) {
        database->AddObserver(this);
        FDatabase = database;
        BindTransaction(database->DefaultTransaction());
    }
}

void TIBQuery::SetTransaction(TIBTransaction* transaction)
{
    if (transaction == FTransaction)
        return;
    // Only the open result closes; prepared statements stay in FCache.
    Close();
    BindTransaction(transaction);
}

void TIBQuery::BindTransaction(TIBTransaction* transaction)
{
    // Unbinds first, so the query leaves the old transaction's observer list before joining the
    // new one.
    UnbindTransaction();
    if (transaction) {
        transaction->AddObserver(this);
        FTransaction = transaction;
    }
}

void TIBQuery::UnbindTransaction() noexcept
{
    if (FTransaction)
        FTransaction->RemoveObserver(this);
    FTransaction = nullptr;
}

void TIBQuery::SQLChanged()
{
    Close();
    // Values set with ParamByName go with the old text; names are parsed again on the next
    // ParamByName.
    FParams.clear();
    FParamNames.clear();
    FParamsParsed = false;
}

// Compares in upper case and accepts only names that appear in the text. A TParam is created on
// first use, so setting a name twice reuses the same object. Example: ParamByName("id") on "WHERE
// ID = :ID" creates TParam "ID".
TParam& TIBQuery::ParamByName(const QString& name)
{
    if (!FParamsParsed) {
        FParamNames = ParseNamedParams(FSQL.Text()).Names;
        FParamsParsed = true;
    }
    const QString upper = name.toUpper();
    if (!FParamNames.contains(upper))
        throw EDatabaseError(QStringLiteral("O parâmetro \"%1\" não existe no comando.").arg(name));
    for (auto& p : FParams)
        if (p->Name() == upper)
            return *p;
    FParams.push_back(std::unique_ptr<TParam>(new TParam(upper)));
    return *FParams.back();
}

// One entry per marker, in the statement's order, so a name used twice is bound twice; a name
// never given a value yields nullptr.
std::vector<const TParam::Value*> TIBQuery::ParamValues(const TPreparedStatement& statement) const
{
    std::vector<const TParam::Value*> values;
    values.reserve(size_t(statement.ParamNames().size()));
    for (const QString& name : statement.ParamNames()) {
        const TParam::Value* value = nullptr;
        for (const auto& p : FParams)
            if (p->Name() == name)
                value = &p->Get();
        values.push_back(value);
    }
    return values;
}

// The transaction is found before the connection opens, and the connection opens before the
// transaction starts.
void TIBQuery::EnsureReady()
{
    if (!FDatabase)
        throw EDatabaseError(QStringLiteral("A consulta não está ligada a um banco de dados."));
    if (!FTransaction)
        BindTransaction(FDatabase->DefaultTransaction());
    if (!FTransaction)
        throw EDatabaseError(QStringLiteral("A consulta não tem transação."));
    if (!FDatabase->Connected())
        FDatabase->Open();
    if (!FTransaction->InTransaction())
        FTransaction->StartTransaction();
}

// Cached by the exact text, so a text differing only in spacing is prepared again. parsed.Text is
// what the server sees, and parsed.Names maps its markers back to names; a text with no names is
// marked positional.
TPreparedStatement& TIBQuery::PrepareCurrent()
{
    const QString text = FSQL.Text();
    if (TPreparedStatement* cached = FCache.Find(text))
        return *cached;
    if (text.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("O comando SQL está vazio."));
    const TParsedSql parsed = ParseNamedParams(text);
    auto statement = std::make_unique<TPreparedStatement>(
        text, parsed.Names, FDatabase->PrepareStatement(FTransaction->Handle(), parsed.Text), parsed.Names.isEmpty());
    return FCache.Add(std::move(statement), FCurrent);
}

// For values given as a list by position; a text with :NAME markers must take its values through
// ParamByName.
TPreparedStatement& TIBQuery::PreparePositional()
{
    TPreparedStatement& p = PrepareCurrent();
    if (!p.Positional())
        throw EDatabaseError(QStringLiteral("O comando usa parâmetros com nome; dê seus valores com ParamByName."));
    return p;
}

void TIBQuery::Prepare()
{
    EnsureReady();
    PrepareCurrent();
}

void TIBQuery::Open()
{
    // The message is built only when the fault point asks for it.
    FaultPoint::Hit([this] { return QStringLiteral("Open: ") + FSQL.Text(); });
    OpenHere();
}

void TIBQuery::Open(TReadResult read)
{
    FaultPoint::Hit([this] { return QStringLiteral("Open: ") + FSQL.Text(); });
    Close();
    EnsureReady();
    // Reuses rows a previous TakeResult handed out only when both the text and the transaction's
    // Generation() match; otherwise the statement runs again. Close and EnsureReady run in either
    // case.
    if (read.Statement == FSQL.Text() && read.Transaction == FTransaction->Generation())
        TakeRows(std::move(read.Rows));
    else
        OpenHere();
}

std::optional<TReadResult> TIBQuery::TakeResult()
{
    // Only a result for which ReadToEnd() succeeds, in a started transaction, can be taken. The
    // rows are moved out and the query closed, and the text and generation let Open(TReadResult)
    // check that they still apply.
    if (!ReadToEnd() || !FTransaction || !FTransaction->InTransaction())
        return std::nullopt;
    TReadResult read{FSQL.Text(), FTransaction->Generation(), std::move(FRows)};
    Close();
    return read;
}

// Rebuilds the fields from the stored columns as OpenPrepared does from a statement; FCursor stays
// empty, so no further rows are fetched.
void TIBQuery::TakeRows(TRowBuffer rows)
{
    FRows = std::move(rows);
    FState = TState::Open;
    FTransactionEnded = false;
    const TFieldSource& source = *this;
    for (size_t i = 0; i < FRows.Columns().size(); ++i)
        FFields.emplace_back(source, int(i), FRows.Columns()[i].Name);
    SelectRow(FRows.Count() > 0 ? 0 : -1);
}

void TIBQuery::OpenHere()
{
    Close();
    EnsureReady();
    TPreparedStatement& p = PrepareCurrent();
    // A statement without output columns is refused before binding, so nothing runs.
    if (p.Columns().empty())
        throw EDatabaseError(QStringLiteral("O comando não devolve linhas; use ExecSQL."));
    CheckNamed(p);
    p.Bind(ParamValues(p), FDatabase->CharacterSet());
    OpenPrepared(p);
}

void TIBQuery::Open(const TStatementValues& values)
{
    FaultPoint::Hit([this] { return QStringLiteral("Open: ") + FSQL.Text(); });
    Close();
    EnsureReady();
    // With a value writer installed, the values are written into the text and that text is
    // prepared; otherwise they are bound by position.
    if (ValueWriter()) {
        RunWritten(values, true);
        return;
    }
    TPreparedStatement& p = PreparePositional();
    if (p.Columns().empty())
        throw EDatabaseError(QStringLiteral("O comando não devolve linhas; use ExecSQL."));
    RunPositional(p, values, true);
}

void TIBQuery::RunPositional(TPreparedStatement& p, const TStatementValues& values, bool open)
{
    // FParameterWords goes to Bind and also turns off the literal retry below.
    ++AccessCounters().RunBound;
    p.Bind(values, FDatabase->CharacterSet(), FParameterWords);
    try {
        if (open)
            OpenPrepared(p);
        else
            ExecPrepared(p);
    } catch (const EDatabaseError& e) {
        // A value the server could not convert to its parameter's type (a
        // text longer than the column it is compared with or stored in): the
        // statement runs once more with its values written in as literals, so
        // that a condition finds what the literal finds and a refusal is the
        // literal's, word for word (the lengths it names are those of the
        // literal, not of the field a value came in). A failed statement
        // leaves nothing behind.
        if (FParameterWords || (e.ErrorCode() != isc_arith_except && e.ErrorCode() != isc_convert_error &&
                                e.ErrorCode() != isc_transliteration_failed))
            throw;
        // Gives up and rethrows when the values cannot be written into the text.
        const std::optional<QString> written = WriteLiteralsIn(FSQL.Text(), values.Literals());
        if (!written)
            throw;
        // Discards whatever the failed attempt opened before the literal text is prepared and run.
        Close();
        ++AccessCounters().RunAsWritten;
        TPreparedStatement& asWritten = PrepareText(*written);
        if (open)
            OpenPrepared(asWritten);
        else
            ExecPrepared(asWritten);
    }
}

TIBQuery::TValueWriter& TIBQuery::ValueWriter()
{
    // A function-local static: one writer for every query in the process, default-constructed, so
    // it tests false until SetValueWriter.
    static TValueWriter writer;
    return writer;
}

void TIBQuery::SetValueWriter(TValueWriter writer)
{
    ValueWriter() = std::move(writer);
}

void TIBQuery::RunWritten(const TStatementValues& values, bool open)
{
    // The writer's text goes straight to the server, with no parsing of named parameters.
    TPreparedStatement& written = PrepareText(ValueWriter()(FSQL.Text(), values));
    if (open && written.Columns().empty())
        throw EDatabaseError(QStringLiteral("O comando não devolve linhas; use ExecSQL."));
    if (open)
        OpenPrepared(written);
    else
        ExecPrepared(written);
}

TPreparedStatement& TIBQuery::PrepareText(const QString& text)
{
    // The control-character prefix keeps written texts apart from the raw SQL keys of
    // PrepareCurrent. They are prepared with no parameter names and marked positional.
    const QString key = QChar(2) + text;
    if (TPreparedStatement* cached = FCache.Find(key))
        return *cached;
    return FCache.Add(std::make_unique<TPreparedStatement>(
                          key, QStringList(), FDatabase->PrepareStatement(FTransaction->Handle(), text), true),
                      FCurrent);
}

void TIBQuery::OpenPrepared(TPreparedStatement& p)
{
    // A select gets a cursor and a message buffer for fetching. Any other statement runs once, and
    // its single output row goes straight into FRows.
    FDatabase->NoteWork();
    FRows.Start(p.Columns(), FDatabase->Settings().RowMemoryBytes);
    if (p.IsSelect()) {
        FCursor = p.OpenCursor(FTransaction->Handle());
        FMessage.assign(p.OutputLength(), 0);
    } else {  // a procedure or a statement with RETURNING: one row
        std::vector<unsigned char> out(p.OutputLength());
        if (!p.Execute(FTransaction->Handle(), out.data()))
            FTransaction->HandleReleased(p.Commits());
        FRows.Append(out.data());
    }
    FCurrent = &p;
    FState = TState::Open;
    FTransactionEnded = false;
    const TFieldSource& source = *this;
    for (size_t i = 0; i < p.Columns().size(); ++i)
        FFields.emplace_back(source, int(i), p.Columns()[i].Name);
    // Fetches one row so that a non-empty select starts on its first row. An empty result selects
    // nothing, and Eof stays true from the Close that preceded this.
    if (FRows.Count() == 0)
        FetchRow();
    if (FRows.Count() > 0)
        SelectRow(0);
}

void TIBQuery::ExecSQL()
{
    FaultPoint::Hit([this] { return QStringLiteral("ExecSQL: ") + FSQL.Text(); });
    Close();
    EnsureReady();
    TPreparedStatement& p = PrepareCurrent();
    CheckNamed(p);
    const std::vector<const TParam::Value*> values = ParamValues(p);
    p.Bind(values, FDatabase->CharacterSet());
    ExecPrepared(p);
    // Reached only after ExecPrepared returned, so a failed statement is never reported to the
    // observer.
    if (TStatementObserver* observer = FDatabase->StatementObserver())
        observer->StatementRan(FSQL.Text(), p.ParamNames(), values);
}

void TIBQuery::ExecSQL(const TStatementValues& values)
{
    FaultPoint::Hit([this] { return QStringLiteral("ExecSQL: ") + FSQL.Text(); });
    Close();
    EnsureReady();
    if (ValueWriter())
        RunWritten(values, false);
    else
        RunPositional(PreparePositional(), values, false);
    if (TStatementObserver* observer = FDatabase->StatementObserver())
        observer->StatementRan(FSQL.Text(), values);
}

void TIBQuery::CheckNamed(const TPreparedStatement& p)
{
    // The named paths cannot fill "?" markers: a positional statement with inputs has no names to
    // take values from.
    if (p.Positional() && !p.Inputs().empty())
        throw EDatabaseError(QStringLiteral("O comando usa parâmetros sem nome (\"?\"); use \":NOME\"."));
}

// A select run here opens its cursor and closes it at once, reading no rows. For a statement that
// ends the transaction, the transaction is told before it runs.
void TIBQuery::ExecPrepared(TPreparedStatement& p)
{
    FDatabase->NoteWork();
    if (p.IsSelect()) {
        FbRef<IResultSet> rs = p.OpenCursor(FTransaction->Handle());
        fb::Guard([&] {
            fb::Status status;
            rs.Close(status);
        });
        return;
    }
    if (p.EndsTransaction())
        FTransaction->StatementEnding();
    std::vector<unsigned char> out(p.OutputLength());
    if (!p.Execute(FTransaction->Handle(), out.data()))
        FTransaction->HandleReleased(p.Commits());
}

// Each fetched row is appended, so FRows holds every row read so far; at the end of the result the
// cursor is closed and false returned.
bool TIBQuery::FetchRow()
{
    if (!FCursor)
        return false;
    FDatabase->NoteWork();
    const int r = fb::Guard([&] {
        fb::Status status;
        return FCursor->fetchNext(&status, FMessage.data());
    });
    if (r == IStatus::RESULT_OK) {
        FRows.Append(FMessage.data());
        return true;
    }
    CloseCursor();
    return false;
}

void TIBQuery::SelectRow(long row)
{
    FRows.Select(row);
    // -1 selects no row and sets Eof.
    FEof = row < 0;
}

void TIBQuery::CheckReadable() const
{
    if (FState == TState::CutShort)
        throw CutShortError();
    if (FState == TState::Closed)
        throw EDatabaseError(QStringLiteral("A consulta não está aberta."));
}

void TIBQuery::First()
{
    CheckReadable();
    SelectRow(FRows.Count() > 0 ? 0 : -1);
}

void TIBQuery::Last()
{
    CheckReadable();
    // Fetches every remaining row before selecting the last one.
    while (FetchRow()) {
    }
    if (FRows.Count() > 0)
        SelectRow(FRows.Count() - 1);
    FEof = true;  // as after moving to the last row of a data set: the next Next() stays there
}

void TIBQuery::Next()
{
    CheckReadable();
    // Moves within the rows already held and fetches one more only past them. At the end, the
    // current row stays and Eof becomes true.
    const long next = FRows.Current() + 1;
    if (next < FRows.Count() || FetchRow()) {
        SelectRow(next);
        return;
    }
    FEof = true;
}

bool TIBQuery::Eof() const
{
    // A cut-short result is not Eof, so a loop testing Eof goes on to Next, which throws
    // CutShortError.
    return FState == TState::Closed || (FState == TState::Open && FEof);
}

void TIBQuery::CloseCursor() noexcept
{
    // Close errors are swallowed and the handle is reset either way, so this can run on noexcept
    // paths.
    try {
        fb::Status status;
        FCursor.Close(status);
    } catch (...) {
    }
    FCursor.Reset();
}

void TIBQuery::Close()
{
    // Resets what a result owns, but leaves FCache, the parameter values and FTransactionEnded as
    // they are.
    CloseCursor();
    FMessage.clear();
    FRows.Clear();
    FFields.clear();
    FEof = true;
    FState = TState::Closed;
    FCurrent = nullptr;
}

void TIBQuery::CutShort() noexcept
{
    // A result read to its end keeps its rows; one still fetching has lost the
    // rest, and the rows it has are no longer read (RecordCount and IsEmpty
    // still tell how many there were).
    if (!FCursor)
        return;
    CloseCursor();
    FState = TState::CutShort;
    FCurrent = nullptr;
}

void TIBQuery::ReleaseStatements() noexcept
{
    CutShort();
    FCurrent = nullptr;
    // The cache is cleared after CutShort has closed the cursor, which came from one of the cached
    // statements.
    FCache.Clear();
}

// A result still fetching loses its remaining rows; one already read to its end keeps them.
void TIBQuery::TransactionEnding() noexcept
{
    CutShort();
    FTransactionEnded = true;
}

void TIBQuery::TransactionDestroyed() noexcept
{
    CutShort();
    FTransactionEnded = true;
    // Cleared without RemoveObserver, as the transaction is going away.
    FTransaction = nullptr;
}

void TIBQuery::ConnectionDetaching() noexcept
{
    ReleaseStatements();
}

void TIBQuery::ConnectionDestroyed() noexcept
{
    ReleaseStatements();
    UnbindTransaction();
    // Nulled so that the destructor does not call RemoveObserver on a destroyed database.
    FDatabase = nullptr;
}

const TField* TIBQuery::FindField(const QString& name) const
{
    // Case-insensitive, and the first match wins, so of two columns with the same name the earlier
    // one is found.
    for (const auto& f : FFields)
        if (f.FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const TField& TIBQuery::FieldByName(const QString& name) const
{
    if (const TField* f = FindField(name))
        return *f;
    throw EDatabaseError(QStringLiteral("O campo \"%1\" não existe no resultado da consulta.").arg(name));
}

const TColumnDesc& TIBQuery::FieldColumn(int index) const
{
    return FRows.Columns().at(size_t(index));
}

bool TIBQuery::FieldIsNull(int index) const
{
    if (FState == TState::CutShort)
        throw CutShortError();
    return FRows.Value(size_t(index)).Null;
}

TColumnValue TIBQuery::FieldValue(int index, QByteArray& storage) const
{
    if (FState == TState::CutShort)
        throw CutShortError();
    // A blob column holds an id. Its contents are read into storage and the returned value points
    // into it, so it stays valid only while storage lives unchanged.
    TColumnValue value = FRows.Value(size_t(index));
    if (!value.Null && FieldColumn(index).Type == SQL_BLOB) {
        storage = BlobContents(index, value);
        value.Data = reinterpret_cast<const unsigned char*>(storage.constData());
        value.Size = unsigned(storage.size());
    }
    return value;
}

QByteArray TIBQuery::BlobContents(int index, const TColumnValue& id) const
{
    // Checked before the id, so a result read after its transaction ended says so instead of
    // giving an engine error.
    if (!FTransaction || !FTransaction->InTransaction() || !FDatabase || !FDatabase->Connected())
        throw EDatabaseError(QStringLiteral("O texto longo do campo \"%1\" não pode ser lido: a transação terminou.")
                                 .arg(FieldColumn(index).Name));
    ISC_QUAD blobId;
    // The column value must be exactly one ISC_QUAD (8 bytes) to be copied as an id.
    if (id.Size != sizeof blobId)
        throw EDatabaseError(
            QStringLiteral("O campo \"%1\" não traz a identificação do texto longo.").arg(FieldColumn(index).Name));
    std::memcpy(&blobId, id.Data, sizeof blobId);
    FbRef<IBlob> blob = FDatabase->OpenBlob(FTransaction->Handle(), blobId);
    return fb::Guard([&] {
        fb::Status status;
        QByteArray out;
        // Read in 16 KiB pieces until RESULT_NO_DATA; the blob is closed after the last piece.
        char buffer[16384];
        for (;;) {
            unsigned got = 0;
            if (blob->getSegment(&status, sizeof buffer, buffer, &got) == IStatus::RESULT_NO_DATA)
                break;
            out.append(buffer, qsizetype(got));  // a whole segment or, when longer than the buffer, part of one
        }
        blob.Close(status);
        return out;
    });
}
