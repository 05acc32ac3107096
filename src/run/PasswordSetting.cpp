#include "run/PasswordSetting.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include "db/DatabaseError.h"
#include "db/IBDatabase.h"

namespace {

// The value a new installation uses; a setting, not a secret of ours.
const char kDefaultPassword[] = "plumcider";

const char kKeyringService[] = "Conversor Lavrantino";
const char kKeyringKey[] = "senha-banco-de-dados";

// Reading must never hold up a conversion; storing may wait for the user to
// unlock the keyring.
constexpr int kReadTimeoutMs = 3000;
constexpr int kWriteTimeoutMs = 120000;

// On Linux every keyring (Secret Service, KWallet) is reached over the
// session bus; without one there is nobody to ask.
bool KeyringServiceReachable(QString* why)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return true;
    if (why)
        *why = QStringLiteral(
            "não há sessão D-Bus (DBUS_SESSION_BUS_ADDRESS não está definida), "
            "como numa sessão SSH ou num servidor sem área de trabalho");
    return false;
#else
    Q_UNUSED(why);
    return true;
#endif
}

// Runs a keyring job to its end or until the time is up. The job is left to
// delete itself: a backend may still call it back after a time-out.
bool RunJob(QKeychain::Job* job, int timeoutMs)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(kKeyringKey));
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    return finished;
}

// The stored password, or the empty text when there is none (or no keyring).
QString ReadKeyring()
{
    if (!KeyringServiceReachable(nullptr))
        return {};
    auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kKeyringService));
    QString result;
    QPointer<QKeychain::ReadPasswordJob> guard(job);
    QObject::connect(job, &QKeychain::Job::finished, job, [&result](QKeychain::Job* j) {
        if (j->error() == QKeychain::NoError)
            result = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
    });
    if (!RunJob(job, kReadTimeoutMs) && guard)
        QObject::disconnect(job, &QKeychain::Job::finished, job, nullptr);
    return result;
}

}  // namespace

QString DatabasePassword()
{
    if (!qEnvironmentVariableIsEmpty("ISC_PASSWORD"))
        return qEnvironmentVariable("ISC_PASSWORD");
    // Asked once, and only once the program has its application object.
    static bool asked = false;
    static QString stored;
    if (!asked && QCoreApplication::instance()) {
        asked = true;
        stored = ReadKeyring();
    }
    if (!stored.isEmpty())
        return stored;
    return QString::fromLatin1(kDefaultPassword);
}

void ApplyLogin(TIBDatabase& database)
{
    QStringList& params = database.Params();
    params.clear();
    params << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=") + DatabasePassword();
}

void StoreDatabasePassword(const QString& password)
{
    const QString naoGuardada = QStringLiteral("A senha não foi guardada no chaveiro do sistema: ");
    QString why;
    if (!QCoreApplication::instance())
        throw Exception(naoGuardada + QStringLiteral("o programa não iniciou o acesso ao chaveiro."));
    if (!KeyringServiceReachable(&why))
        throw Exception(naoGuardada + why + QStringLiteral(". Use a variável de ambiente ISC_PASSWORD."));

    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kKeyringService));
    job->setTextData(password);
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QObject::connect(job, &QKeychain::Job::finished, job, [&](QKeychain::Job* j) {
        error = j->error();
        errorText = j->errorString();
    });
    if (!RunJob(job, kWriteTimeoutMs)) {
        QObject::disconnect(job, &QKeychain::Job::finished, job, nullptr);
        throw Exception(naoGuardada + QStringLiteral("o chaveiro não respondeu."));
    }
    if (error == QKeychain::NoBackendAvailable)
        throw Exception(naoGuardada + QStringLiteral("nenhum serviço de chaveiro está em execução (%1). "
                                                     "Use a variável de ambiente ISC_PASSWORD.")
                                          .arg(errorText));
    if (error != QKeychain::NoError)
        throw Exception(naoGuardada + errorText +
                        QStringLiteral(". Verifique se um serviço de chaveiro (GNOME Keyring, KWallet) está em "
                                       "execução e desbloqueado, ou use a variável de ambiente ISC_PASSWORD."));
}
