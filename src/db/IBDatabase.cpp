#include "db/IBDatabase.h"

#include <QRegularExpression>
#include <algorithm>

#include "db/Firebird.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/Platform.h"

using namespace Firebird;

namespace {

const char kEmbeddedOnly[] = "Providers=Engine12";

// The words a shop technician needs when the file is held by another program.
QString Explain(const QString& path, const EDatabaseError& e)
{
    const QString& m = e.Message();
    if (m.contains(QLatin1String("Database already opened with engine instance")))
        return QStringLiteral(
                   "O arquivo \"%1\" está aberto por outro programa (o sistema Vantoro ou um "
                   "servidor Firebird). Feche esse programa e tente de novo.\n%2")
            .arg(path, m);
    return m;
}

// Attaches to (or creates) a database with the DPB items fill() adds after
// user and password. A file of this machine is opened by the embedded engine
// only: no silent fall-back to a local server.
template <typename Fill>
IAttachment* Connect(const QString& path, bool create, const QString& user, const QString& password, Fill&& fill)
{
    const bool remote = IsRemoteDatabaseName(path);
    if (!remote)
        Platform::PrepareEmbeddedEngine();
    fb::Status status;
    IXpbBuilder* dpb = fb::Util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    struct Dispose {
        IXpbBuilder* b;
        ~Dispose() { b->dispose(); }
    } guard{dpb};
    dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_password, password.toUtf8().constData());
    fill(status, dpb);
    if (!remote)
        dpb->insertString(&status, isc_dpb_config, kEmbeddedOnly);
    IProvider* provider = fb::Master()->getDispatcher();
    struct Release {
        IProvider* p;
        ~Release() { p->release(); }
    } providerGuard{provider};
    const QByteArray file = path.toUtf8();
    return create ? provider->createDatabase(&status, file.constData(), dpb->getBufferLength(&status),
                                             dpb->getBuffer(&status))
                  : provider->attachDatabase(&status, file.constData(), dpb->getBufferLength(&status),
                                             dpb->getBuffer(&status));
}

int ReadDialect(IAttachment* attachment)
{
    fb::Status status;
    const unsigned char items[] = {isc_info_db_sql_dialect, isc_info_end};
    unsigned char buffer[64] = {};
    attachment->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    for (const unsigned char* p = buffer; *p != isc_info_end && p < buffer + sizeof buffer;) {
        const unsigned char item = *p++;
        const int len = isc_portable_integer(p, 2);
        p += 2;
        if (item == isc_info_db_sql_dialect)
            return isc_portable_integer(p, short(len));
        p += len;
    }
    return 3;
}

}  // namespace

bool IsRemoteDatabaseName(const QString& name)
{
    static const QRegularExpression url(QStringLiteral("^(inet[46]?|xnet|wnet)://"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hostPath(QStringLiteral("^[^/\\\\:][^\\\\:]+:"));
    return url.match(name).hasMatch() || hostPath.match(name).hasMatch();
}

TIBDatabase::TIBDatabase()
{
    FParams << QStringLiteral("user_name=SYSDBA");
}

TIBDatabase::~TIBDatabase()
{
    try {
        SetConnected(false);
    } catch (...) {
    }
    for (TIBQuery* q : std::vector<TIBQuery*>(FQueries))
        q->DatabaseGone();
    for (TIBTransaction* t : std::vector<TIBTransaction*>(FTransactions))
        t->DatabaseGone();
}

void TIBDatabase::SetDefaultTransaction(TIBTransaction* transaction)
{
    FDefaultTransaction = transaction;
    if (transaction && transaction->DefaultDatabase() != this)
        transaction->SetDefaultDatabase(this);
}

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
    if (value == Connected())
        return;
    if (value) {
        if (FDatabaseName.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("O caminho do banco de dados não foi informado."));
        try {
            FAttachment = Connect(FDatabaseName, false, LoginValue(QStringLiteral("user_name")),
                                  LoginValue(QStringLiteral("password")), [](fb::Status& status, IXpbBuilder* dpb) {
                                      dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
                                  });
        } catch (const FbException& e) {
            const EDatabaseError error = fb::ToError(e.getStatus());
            throw EDatabaseError(Explain(FDatabaseName, error), error.ErrorCode(), error.SqlCode(), error.SqlState());
        }
        try {
            FDialect = fb::Guard([&] { return ReadDialect(FAttachment); });
        } catch (...) {
            FAttachment->release();
            FAttachment = nullptr;
            throw;
        }
        return;
    }

    // Detach: results first, then transactions, then the attachment itself.
    for (TIBQuery* q : std::vector<TIBQuery*>(FQueries))
        q->ReleaseStatements();
    for (TIBTransaction* t : std::vector<TIBTransaction*>(FTransactions))
        if (t->InTransaction()) {
            try {
                t->Rollback();
            } catch (...) {
                t->HandleReleased();
            }
        }
    IAttachment* attachment = FAttachment;
    FAttachment = nullptr;
    FDialect = 3;
    try {
        fb::Status status;
        attachment->detach(&status);
    } catch (const FbException&) {
        attachment->release();
    }
}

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
            SetConnected(false);
        } catch (...) {
        }
        return false;
    }
}

void TIBDatabase::CheckConnected() const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("O banco de dados \"%1\" não está conectado.").arg(FDatabaseName));
}

void TIBDatabase::ExecuteImmediate(const QString& sql, TIBTransaction& transaction)
{
    if (!Connected())
        Open();
    if (!transaction.InTransaction())
        transaction.StartTransaction();
    fb::Guard([&] {
        fb::Status status;
        const QByteArray text = sql.toUtf8();
        ITransaction* t = FAttachment->execute(&status, transaction.Handle(), unsigned(text.size()), text.constData(),
                                               unsigned(FDialect), nullptr, nullptr, nullptr, nullptr);
        if (!t)
            transaction.HandleReleased();
    });
}

void TIBDatabase::AttachQuery(TIBQuery* q)
{
    FQueries.push_back(q);
}

void TIBDatabase::DetachQuery(TIBQuery* q)
{
    FQueries.erase(std::remove(FQueries.begin(), FQueries.end(), q), FQueries.end());
}

void TIBDatabase::AttachTransaction(TIBTransaction* t)
{
    FTransactions.push_back(t);
}

void TIBDatabase::DetachTransaction(TIBTransaction* t)
{
    FTransactions.erase(std::remove(FTransactions.begin(), FTransactions.end(), t), FTransactions.end());
    if (FDefaultTransaction == t)
        FDefaultTransaction = nullptr;
    for (TIBQuery* q : FQueries)
        if (q->Transaction() == t)
            q->SetTransaction(nullptr);
}

void TIBDatabase::TransactionEnding(TIBTransaction* t)
{
    for (TIBQuery* q : FQueries)
        if (q->Transaction() == t)
            q->TransactionEnding();
}

void CreateDatabaseFile(const QString& path, const TCreateDatabaseOptions& options)
{
    fb::Guard([&] {
        IAttachment* att =
            Connect(path, true, options.User, options.Password, [&](fb::Status& status, IXpbBuilder* dpb) {
                dpb->insertInt(&status, isc_dpb_sql_dialect, options.Dialect);
                dpb->insertString(&status, isc_dpb_set_db_charset, options.CharacterSet.toUtf8().constData());
                dpb->insertInt(&status, isc_dpb_page_size, options.PageSize);
                dpb->insertInt(&status, isc_dpb_force_write, options.ForcedWrites ? 1 : 0);
            });
        fb::Status status;
        att->detach(&status);
    });
}

void SetForcedWrites(const QString& path, const QString& user, const QString& password, bool on)
{
    fb::Guard([&] {
        IAttachment* att = Connect(path, false, user, password, [&](fb::Status& status, IXpbBuilder* dpb) {
            dpb->insertInt(&status, isc_dpb_force_write, on ? 1 : 0);
        });
        fb::Status status;
        att->detach(&status);
    });
}
