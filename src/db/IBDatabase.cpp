/*
 * Opens and closes Firebird attachments for TIBDatabase through the engine's object API.
 * SetConnected checks a local file and attaches in UTF8 through Connect, then reads the dialect
 * and the declared default character set; it may detach and attach again in a single-byte code
 * page before it stores the attachment. Transactions and queries register as TConnectionObserver.
 * They are told before a detach and on destruction, so they can let go of their handles before the
 * attachment goes. A work counter, raised by NoteWork, lets TableWrites reuse the per-table write
 * counts until more work has run. The free functions create a database file, switch forced writes
 * and tell server names from local paths.
 */
#include "db/IBDatabase.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#include "db/AccessSettings.h"
#include "db/ConnectionObserver.h"
#include "db/DatabaseFileCheck.h"
#include "db/Firebird.h"
#include "db/IBTransaction.h"
#include "db/Platform.h"

using namespace Firebird;

namespace {

// Sent as isc_dpb_config only with names that IsRemoteDatabaseName calls local; a remote name
// keeps the dispatcher's usual providers.
const char kEmbeddedOnly[] = "Providers=Engine12";

// Attaches to (or creates) a database with the DPB items fill() adds after
// user and password. A file of this machine is opened by the embedded engine
// only: no silent fall-back to a local server.
template <typename Fill>
FbRef<IAttachment> Connect(const QString& path, bool create, const QString& user, const QString& password, Fill&& fill)
{
    // Computed once, because it decides both the embedded engine's preparation and whether the
    // config item is appended after fill().
    const bool remote = IsRemoteDatabaseName(path);
    if (!remote)
        Platform::PrepareEmbeddedEngine();
    fb::Status status;
    FbRef<IXpbBuilder> dpb(fb::Util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_password, password.toUtf8().constData());
    // fill() runs after the login items and before the config item, so a caller adds only its own
    // items (character set, dialect, page size, forced writes).
    fill(status, dpb.Get());
    if (!remote)
        dpb->insertString(&status, isc_dpb_config, kEmbeddedOnly);
    FbRef<IProvider> provider(fb::Master()->getDispatcher());
    // Kept in a local so that the pointer handed to the engine stays valid through the call; the
    // name travels as UTF-8.
    const QByteArray file = path.toUtf8();
    // create picks createDatabase (CreateDatabaseFile) over attachDatabase (SetConnected,
    // SetForcedWrites); both get the same DPB buffer and length.
    return FbRef<IAttachment>(create
                                  ? provider->createDatabase(&status, file.constData(), dpb->getBufferLength(&status),
                                                             dpb->getBuffer(&status))
                                  : provider->attachDatabase(&status, file.constData(), dpb->getBufferLength(&status),
                                                             dpb->getBuffer(&status)));
}

// Detaches, or releases the attachment when the server refuses; never throws.
void DetachQuietly(FbRef<IAttachment>& attachment) noexcept
{
    try {
        fb::Status status;
        attachment.Detach(status);
    } catch (...) {
    }
    // Runs whether Detach succeeded or threw, so the FbRef is empty afterwards and Connected()
    // reports false.
    attachment.Reset();
}

// Asks for isc_info_db_sql_dialect and walks the reply: one item byte, a two-byte little-endian
// length read by isc_portable_integer, then that many value bytes. Example: an item followed by
// length bytes 01 00 and a value byte 03 gives len 1 and dialect 3.
int ReadDialect(IAttachment* attachment)
{
    fb::Status status;
    const unsigned char items[] = {isc_info_db_sql_dialect, isc_info_end};
    unsigned char buffer[64] = {};
    attachment->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    // p + 3 keeps the item byte and both length bytes inside the 64-byte buffer; the walk also
    // stops at isc_info_end.
    for (const unsigned char* p = buffer; p + 3 <= buffer + sizeof buffer && *p != isc_info_end;) {
        const unsigned char item = *p++;
        const int len = isc_portable_integer(p, 2);
        p += 2;
        if (item == isc_info_db_sql_dialect)
            return isc_portable_integer(p, short(len));
        p += len;
    }
    // Reached when the reply carries no dialect item; 3 is also the value FDialect holds while
    // detached.
    return 3;
}

// RDB$DATABASE's character set, NONE when the database declares none.
QString ReadDefaultCharacterSet(IAttachment* attachment, int dialect)
{
    fb::Status status;
    FbRef<ITransaction> transaction(attachment->startTransaction(&status, 0, nullptr));
    const char sql[] = "SELECT CAST(RDB$CHARACTER_SET_NAME AS VARCHAR(63)) FROM RDB$DATABASE";
    // Prepared in the dialect that ReadDialect returned; a length of 0 has the engine read the
    // text up to its terminating NUL.
    FbRef<IStatement> statement(attachment->prepare(&status, transaction.Get(), 0, sql, unsigned(dialect),
                                                    IStatement::PREPARE_PREFETCH_METADATA));
    FbRef<IMessageMetadata> row(statement->getOutputMetadata(&status));
    // Sized from the output metadata, so the offsets taken from row below fall inside the buffer.
    std::vector<unsigned char> buffer(row->getMessageLength(&status));
    FbRef<IResultSet> cursor(statement->openCursor(&status, transaction.Get(), nullptr, nullptr, row.Get(), 0));
    QString name;
    if (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
        short null = 0;
        std::memcpy(&null, buffer.data() + row->getNullOffset(&status, 0), sizeof null);
        const unsigned char* value = buffer.data() + row->getOffset(&status, 0);
        // Only a VARYING value is decoded; a null or any other type leaves name empty, and it
        // comes back as NONE.
        if (!null && row->getType(&status, 0) == SQL_VARYING) {
            unsigned short length = 0;
            std::memcpy(&length, value, sizeof length);
            // The prefix counts bytes, and this runs on the first attachment, which speaks UTF8,
            // so fromUtf8 matches the encoding.
            name = QString::fromUtf8(reinterpret_cast<const char*>(value) + sizeof length, length);
        }
    }
    // Closed in dependency order: cursor, then statement, then the transaction they ran in.
    cursor.Close(status);
    statement.Free(status);
    transaction.Commit(status);
    // Drops the trailing blanks the cast keeps from the fixed-width name; case is normalised so
    // that comparisons with "NONE" and code page names hold.
    name = name.trimmed().toUpper();
    return name.isEmpty() ? QStringLiteral("NONE") : name;
}

}  // namespace

// Remote only when the name starts with a protocol URL or with "host:", and then only if no local
// file answers to that exact name.
bool IsRemoteDatabaseName(const QString& name)
{
    static const QRegularExpression url(QStringLiteral("^(inet[46]?|xnet|wnet)://"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The first character may not be a slash, backslash or colon, and at least one more non-colon,
    // non-backslash character must come before the colon. So "C:\x.fdb" does not match, while
    // "srv:/data/x.fdb" and "loja:2024/ORIGEM.FDB" do.
    static const QRegularExpression hostPath(QStringLiteral("^[^/\\\\:][^\\\\:]+:"));
    if (!url.match(name).hasMatch() && !hostPath.match(name).hasMatch())
        return false;
    // A name that reaches a file of this machine is that file, a colon in
    // its folder's name or not (loja:2024/ORIGEM.FDB).
    return !QFileInfo::exists(name);
}

// Only the user is preset; with no "password=" line, LoginValue returns an empty password.
TIBDatabase::TIBDatabase()
{
    FParams << QStringLiteral("user_name=SYSDBA");
}

TIBDatabase::~TIBDatabase()
{
    // SetConnected(false) tells the observers ConnectionDetaching before detaching; its errors are
    // swallowed because a destructor must not throw.
    try {
        SetConnected(false);
    } catch (...) {
    }
    // Iterates a copy, since an observer may change FObservers while it is being told.
    for (TConnectionObserver* o : std::vector<TConnectionObserver*>(FObservers))
        o->ConnectionDestroyed();
}

void TIBDatabase::SetDefaultTransaction(TIBTransaction* transaction)
{
    FDefaultTransaction = transaction;
    // The check keeps the two setters from calling each other again once the transaction already
    // names this database.
    if (transaction && transaction->DefaultDatabase() != this)
        transaction->SetDefaultDatabase(this);
}

// Returns the value of the first line whose key before '=' matches name, ignoring case and blanks
// around the key; the value is not trimmed. Example: " User_Name = x" gives " x". A line without
// '=' or starting with it is skipped, and no match gives an empty string.
QString TIBDatabase::LoginValue(const QString& name) const
{
    for (const QString& line : FParams) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void TIBDatabase::SetConnected(bool value)
{
    // Counted even when the state does not change or attaching fails, so TableWrites asks the
    // engine again afterwards.
    NoteWork();
    if (value == Connected())
        return;
    if (value) {
        if (FDatabaseName.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("O caminho do banco de dados não foi informado."));
        // Before the engine opens it: attaching writes to the file, and a
        // pipe would keep it waiting.
        if (!IsRemoteDatabaseName(FDatabaseName)) {
            CheckRegularFile(FDatabaseName);
            CheckWholeFile(FDatabaseName);
        }
        // Turns an engine failure into an EDatabaseError with ExplainOpenFailure's message. It
        // keeps the engine's error code, SQL code and SQLSTATE, so callers can still test them.
        auto attach = [this](const QString& characterSet) {
            try {
                return Connect(FDatabaseName, false, LoginValue(QStringLiteral("user_name")),
                               LoginValue(QStringLiteral("password")), [&](fb::Status& status, IXpbBuilder* dpb) {
                                   dpb->insertString(&status, isc_dpb_lc_ctype, characterSet.toLatin1().constData());
                               });
            } catch (const FbException& e) {
                const EDatabaseError error = fb::ToError(e.getStatus());
                throw EDatabaseError(ExplainOpenFailure(FDatabaseName, error), error.ErrorCode(), error.SqlCode(),
                                     error.SqlState());
            }
        };
        // The first attachment always speaks UTF8; it serves to read the dialect and the declared
        // character set before the final character set is chosen.
        FbRef<IAttachment> attachment = attach(QStringLiteral("UTF8"));
        // Left as constructed when no code page is chosen below.
        TConnectionCharset characterSet;
        // On failure attachment releases itself.
        const int dialect = fb::Guard([&] { return ReadDialect(attachment.Get()); });
        const QString declared = fb::Guard([&] { return ReadDefaultCharacterSet(attachment.Get(), dialect); });
        // The character set of a connection is chosen when it attaches: a
        // database that declares none is attached again in the code page.
        std::optional<TConnectionCharset> codePage;
        // A code page set for NONE databases wins for a NONE database. Otherwise, with
        // FDeclaredCodePage on, the declared name is tried. Example: declared WIN1252 attaches
        // again as WIN1252; a name CodePage cannot speak, such as UTF8, keeps the first
        // attachment.
        if (declared == QLatin1String("NONE") && !FCodePageForNone.isEmpty())
            codePage = TConnectionCharset::CodePage(FCodePageForNone);
        else if (FDeclaredCodePage)
            codePage = TConnectionCharset::CodePage(declared);
        if (codePage) {
            characterSet = *codePage;
            // The UTF8 attachment is dropped before attaching again. If the second attach throws,
            // the object stays detached, because nothing below has run yet.
            DetachQuietly(attachment);
            attachment = attach(characterSet.Name());
        }
        // Stored only after every step has succeeded, so a failed open leaves the detached values
        // as they were.
        FDialect = dialect;
        FDefaultCharacterSet = declared;
        FCharacterSet = characterSet;
        FAttachment = std::move(attachment);
        return;
    }

    // Transactions roll back, queries close their cursors and free their
    // statements, then the attachment itself goes.
    for (TConnectionObserver* o : std::vector<TConnectionObserver*>(FObservers))
        o->ConnectionDetaching();
    // Back to the detached values: dialect 3, an empty default character set and a
    // default-constructed connection character set.
    FDialect = 3;
    FDefaultCharacterSet.clear();
    FCharacterSet = TConnectionCharset();
    // Runs after the observers, so their transactions and statements are gone before the
    // attachment is detached.
    DetachQuietly(FAttachment);
}

// Uses an information request for the ODS version as a probe; the reply's contents are ignored.
bool TIBDatabase::TestConnected()
{
    if (!Connected())
        return false;
    try {
        fb::Status status;
        const unsigned char items[] = {isc_info_ods_version, isc_info_end};
        unsigned char buffer[32];
        FAttachment->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
        return true;
    } catch (const FbException&) {
        try {
            // A failed probe detaches; errors from detaching are swallowed so that the answer is
            // simply false.
            SetConnected(false);
        } catch (...) {
        }
        return false;
    }
}

// A blank name clears the setting. Any other name must be one CodePage accepts, and its canonical
// Name() is stored rather than the caller's spelling.
void TIBDatabase::SetCodePageForNone(const QString& name)
{
    if (name.trimmed().isEmpty()) {
        FCodePageForNone.clear();
        return;
    }
    const std::optional<TConnectionCharset> codePage = TConnectionCharset::CodePage(name);
    if (!codePage)
        throw EDatabaseError(QStringLiteral("O conjunto de caracteres \"%1\" não pode ser usado para gravar o "
                                            "banco de dados. Use %2.")
                                 .arg(name.trimmed(), TConnectionCharset::CodePageList()));
    FCodePageForNone = codePage->Name();
}

void TIBDatabase::CheckConnected() const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("O banco de dados \"%1\" não está conectado.").arg(FDatabaseName));
}

// One information request reads the insert, update and delete counts. Each item's value is a list
// of 6-byte entries: a two-byte relation id and a four-byte count. The three items are summed per
// relation. Example: 5 inserts and 2 updates for relation 128 give 7.
quint64 TIBDatabase::TableWrites(int relationId)
{
    CheckConnected();
    // The stored counts are reused while no NoteWork call has happened since they were read; an
    // empty FWritesWork means they were never read.
    if (!FWritesWork || *FWritesWork != FWork) {
        FWrites = fb::Guard([&] {
            fb::Status status;
            const unsigned char items[] = {isc_info_insert_count, isc_info_update_count, isc_info_delete_count,
                                           isc_info_end};
            // Six bytes per table written: grows until every table's count fits.
            for (size_t size = 1024;; size *= 4) {
                std::vector<unsigned char> buffer(size);
                FAttachment->getInfo(&status, sizeof items, items, unsigned(size), buffer.data());
                std::vector<std::pair<int, quint64>> writes;
                bool truncated = false;
                for (const unsigned char* p = buffer.data(); p < buffer.data() + size && *p != isc_info_end;) {
                    const unsigned char item = *p++;
                    // isc_info_truncated, or a length that reaches past the buffer, means the
                    // reply did not fit; the partial list is discarded and the request repeated
                    // with four times the buffer.
                    if (item == isc_info_truncated || p + 2 > buffer.data() + size) {
                        truncated = true;
                        break;
                    }
                    const int len = isc_portable_integer(p, 2);
                    p += 2;
                    const unsigned char* end = p + len;
                    if (end > buffer.data() + size) {
                        truncated = true;
                        break;
                    }
                    for (; p + 6 <= end; p += 6) {
                        const int relation = int(isc_portable_integer(p, 2));
                        // The unsigned four-byte count is widened to 64 bits, so adding the three
                        // items cannot overflow.
                        const quint64 rows = quint32(isc_portable_integer(p + 2, 4));
                        // A linear search keeps relations in the order they first appear; the same
                        // relation met under another item is added to its entry.
                        auto at = std::find_if(writes.begin(), writes.end(),
                                               [relation](const auto& w) { return w.first == relation; });
                        if (at == writes.end())
                            writes.emplace_back(relation, rows);
                        else
                            at->second += rows;
                    }
                    // Skips any trailing bytes too short for a whole entry.
                    p = end;
                }
                if (!truncated)
                    return writes;
                // The sizes tried are 1024·4^k bytes, up to 16 MiB (1 << 24); a reply still
                // truncated at that size raises instead of growing further.
                if (size >= (size_t(1) << 24))
                    throw EDatabaseError(QStringLiteral("O servidor não informou as gravações por tabela."));
            }
        });
        // Recorded only after a successful read; a throw leaves the old marker, so the next call
        // asks the engine again.
        FWritesWork = FWork;
    }
    for (const auto& [relation, rows] : FWrites)
        if (relation == relationId)
            return rows;
    // A relation the engine does not list has had no rows written.
    return 0;
}

// Opens the connection and starts the transaction when needed, then sends the text, encoded in the
// connection's character set, in the database's dialect.
void TIBDatabase::ExecuteImmediate(const QString& sql, TIBTransaction& transaction)
{
    NoteWork();
    if (!Connected())
        Open();
    if (!transaction.InTransaction())
        transaction.StartTransaction();
    fb::Guard([&] {
        fb::Status status;
        const QByteArray text = FCharacterSet.Encode(sql);
        ITransaction* t = FAttachment->execute(&status, transaction.Handle(), unsigned(text.size()), text.constData(),
                                               unsigned(FDialect), nullptr, nullptr, nullptr, nullptr);
        // A null result from execute means the statement ended the transaction; a text starting
        // with COMMIT counts as a commit, and any other as not.
        if (!t)
            transaction.HandleReleased(sql.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive));
    });
}

FbRef<ITransaction> TIBDatabase::StartTransactionHandle()
{
    CheckConnected();
    NoteWork();
    return fb::Guard([&] {
        fb::Status status;
        // An empty parameter block gives the engine's default transaction parameters.
        return FbRef<ITransaction>(FAttachment->startTransaction(&status, 0, nullptr));
    });
}

FbRef<IStatement> TIBDatabase::PrepareStatement(ITransaction* transaction, const QByteArray& text)
{
    CheckConnected();
    // Counted before the server call, so a prepare that fails is counted too.
    ++AccessCounters().Prepared;
    return fb::Guard([&] {
        fb::Status status;
        // With its length: a NUL inside a literal stays in it.
        return FbRef<IStatement>(FAttachment->prepare(&status, transaction, unsigned(text.size()), text.constData(),
                                                      unsigned(FDialect), IStatement::PREPARE_PREFETCH_METADATA));
    });
}

FbRef<IStatement> TIBDatabase::PrepareStatement(ITransaction* transaction, const QString& text)
{
    CheckConnected();
    // Encodes the text only; counting and preparing happen in the byte overload.
    return PrepareStatement(transaction, FCharacterSet.Encode(text));
}

FbRef<IBlob> TIBDatabase::OpenBlob(ITransaction* transaction, const ISC_QUAD& id)
{
    CheckConnected();
    return fb::Guard([&] {
        fb::Status status;
        // Copied because openBlob takes a pointer to a modifiable id.
        ISC_QUAD blobId = id;
        return FbRef<IBlob>(FAttachment->openBlob(&status, transaction, &blobId, 0, nullptr));
    });
}

void TIBDatabase::AddObserver(TConnectionObserver* observer)
{
    // No duplicate check: an observer added twice is told twice, and RemoveObserver removes every
    // copy.
    FObservers.push_back(observer);
}

void TIBDatabase::RemoveObserver(TConnectionObserver* observer) noexcept
{
    FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), observer), FObservers.end());
}

void CreateDatabaseFile(const QString& path, const TCreateDatabaseOptions& options)
{
    // Creates the file through Connect with create set, putting dialect, default character set,
    // page size and forced writes in the DPB, then detaches at once.
    fb::Guard([&] {
        FbRef<IAttachment> att =
            Connect(path, true, options.User, options.Password, [&](fb::Status& status, IXpbBuilder* dpb) {
                dpb->insertInt(&status, isc_dpb_sql_dialect, options.Dialect);
                dpb->insertString(&status, isc_dpb_set_db_charset, options.CharacterSet.toUtf8().constData());
                dpb->insertInt(&status, isc_dpb_page_size, options.PageSize);
                dpb->insertInt(&status, isc_dpb_force_write, options.ForcedWrites ? 1 : 0);
            });
        fb::Status status;
        att.Detach(status);
    });
}

void SetForcedWrites(const QString& path, const QString& user, const QString& password, bool on)
{
    fb::Guard([&] {
        // Forced writes go in the DPB of an ordinary attach, which is detached again right away.
        FbRef<IAttachment> att = Connect(path, false, user, password, [&](fb::Status& status, IXpbBuilder* dpb) {
            dpb->insertInt(&status, isc_dpb_force_write, on ? 1 : 0);
        });
        fb::Status status;
        att.Detach(status);
    });
}
