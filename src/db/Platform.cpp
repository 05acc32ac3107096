#include "db/Platform.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <system_error>

#ifdef _WIN32
#define NOMINMAX
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace Platform {

namespace {

#ifndef _WIN32
bool LockFilesWritable(const QString& folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        if (::access(QFile::encodeName(folder + u'/' + name).constData(), R_OK | W_OK) != 0)
            return false;
    return true;
}

bool Writable(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return true;  // the engine will create it for us
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

QString OwnLockFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QString base;
    if (!runtime.isEmpty() && Writable(QString::fromLocal8Bit(runtime)))
        base = QString::fromLocal8Bit(runtime) + QStringLiteral("/firebird");
    else
        base = QStringLiteral("/tmp/firebird-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(base).constData(), 0700);
    return base;
}
#endif

std::filesystem::path NativePath(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The flag of the TStopSignals alive, if any.
std::atomic<std::atomic<int>*> gStopFlag{nullptr};
static_assert(std::atomic<std::atomic<int>*>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void StopSignalHandler(int signal)
{
    std::atomic<int>* flag = gStopFlag.load();
    int none = 0;
    if (flag && flag->compare_exchange_strong(none, signal))
        return;
        // Asked again, or after the run: the signal does what it always does.
#ifndef _WIN32
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
#else
    std::signal(signal, SIG_DFL);
    std::raise(signal);
#endif
}

// The Firebird client catches SIGINT and SIGTERM itself and shuts every
// attachment down ("connection shutdown"); a handler of the program that
// was there before it is called too. While a stop is awaited, its shutdown
// is refused: the run stops at its next row and rolls back instead.
int RefuseShutdownOnSignal(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal && gStopFlag.load() ? 1 : 0;
}

#ifndef _WIN32
struct sigaction gEarlier[2];
const int kStopSignals[2] = {SIGINT, SIGTERM};
#else
void (*gEarlier[2])(int);
const int kStopSignals[2] = {SIGINT, SIGBREAK};
#endif

#ifndef _WIN32
struct termios gSavedTerminal;
volatile std::sig_atomic_t gEchoOff = 0;

void RestoreTerminalAndExit(int sig)
{
    if (gEchoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

}  // namespace

bool IsTerminal(std::FILE* stream)
{
#ifdef _WIN32
    return ::_isatty(::_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) != 0;
#endif
}

bool ReadLineUnechoed(std::string& line)
{
#ifdef _WIN32
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    GetConsoleMode(in, &mode);
    SetConsoleMode(in, mode & ~DWORD(ENABLE_ECHO_INPUT));
    const bool ok = bool(std::getline(std::cin, line));
    SetConsoleMode(in, mode);
#else
    ::tcgetattr(STDIN_FILENO, &gSavedTerminal);
    struct termios quiet = gSavedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    auto oldInt = std::signal(SIGINT, RestoreTerminalAndExit);
    auto oldTerm = std::signal(SIGTERM, RestoreTerminalAndExit);
    gEchoOff = 1;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    const bool ok = bool(std::getline(std::cin, line));
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
    gEchoOff = 0;
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
#endif
    return ok;
}

bool LockFolderUsable(const QString& folder)
{
#ifndef _WIN32
    return Writable(folder) && LockFilesWritable(folder);
#else
    Q_UNUSED(folder);
    return true;
#endif
}

void PrepareEmbeddedEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
#ifndef _WIN32
        if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            return;
        if (!LockFolderUsable(QStringLiteral("/tmp/firebird")))
            qputenv("FIREBIRD_LOCK", QFile::encodeName(OwnLockFolder()));
#endif
    });
}

QString EmbeddedLockFolder()
{
    const QByteArray env = qgetenv("FIREBIRD_LOCK");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
#ifdef _WIN32
    return QDir::tempPath() + QStringLiteral("/firebird");
#else
    return QStringLiteral("/tmp/firebird");
#endif
}

bool CreateNewFile(QFile& file, const QString& path, QString& error)
{
    const QFileInfo there(path);
    if (there.isDir() && !there.isSymLink()) {
        error = QStringLiteral("\"%1\" é uma pasta.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // A link is removed itself, never what it points at; so is a second
    // name of another file, whose contents stay as they were.
    if ((there.exists() || there.isSymLink()) && !QFile::remove(path)) {
        error = QStringLiteral("\"%1\" não pôde ser substituído: %2")
                    .arg(QDir::toNativeSeparators(path), QFile(path).errorString());
        return false;
    }
    file.setFileName(path);
    // Created only if nothing stands at the name (O_EXCL): whatever another
    // program put there meanwhile, a link included, makes it fail.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        error =
            QStringLiteral("\"%1\" não pôde ser criado: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool RenameOver(const QString& from, const QString& to, QString& error)
{
    // rename() replaces the name itself: a link there goes, its target stays.
    std::error_code failure;
    std::filesystem::rename(NativePath(from), NativePath(to), failure);
    if (!failure)
        return true;
    error = QString::fromLocal8Bit(failure.message().c_str());
    return false;
}

bool ReserveSpace(QFile& file, qint64 bytes)
{
#if defined(__linux__)
    return ::fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes)) == 0;
#else
    Q_UNUSED(file);
    Q_UNUSED(bytes);
    return false;
#endif
}

TStopSignals::TStopSignals(std::atomic<int>& flag)
{
    static std::once_flag once;
    std::call_once(once, [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, RefuseShutdownOnSignal, fb_shut_confirmation, nullptr);
    });
    gStopFlag.store(&flag);
    for (int i = 0; i < 2; ++i) {
#ifndef _WIN32
        struct sigaction stop {};
        stop.sa_handler = StopSignalHandler;
        sigemptyset(&stop.sa_mask);
        stop.sa_flags = SA_RESTART;
        ::sigaction(kStopSignals[i], &stop, &gEarlier[i]);
#else
        gEarlier[i] = std::signal(kStopSignals[i], StopSignalHandler);
#endif
    }
}

TStopSignals::~TStopSignals()
{
    for (int i = 0; i < 2; ++i) {
#ifndef _WIN32
        ::sigaction(kStopSignals[i], &gEarlier[i], nullptr);
#else
        std::signal(kStopSignals[i], gEarlier[i]);
#endif
    }
    gStopFlag.store(nullptr);
}

TEngineLockResult LockAsTheEngineDoes(int handle)
{
#ifndef _WIN32
    if (handle >= 0 && ::flock(handle, LOCK_EX | LOCK_NB) == 0)
        return TEngineLockResult::Held;
    return handle >= 0 && errno == EWOULDBLOCK ? TEngineLockResult::Busy : TEngineLockResult::Unsupported;
#else
    // The engine opens its files without sharing there: a file another
    // program has open could not have been opened at all.
    (void)handle;
    return TEngineLockResult::Unsupported;
#endif
}

void UnlockAsTheEngineDoes(int handle)
{
#ifndef _WIN32
    ::flock(handle, LOCK_UN);
#else
    (void)handle;
#endif
}

}  // namespace Platform
