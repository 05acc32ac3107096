#include "cli/PasswordInput.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <termios.h>
#include <unistd.h>
#endif

#include "cli/CliOutput.h"
#include "db/DatabaseError.h"
#include "run/PasswordSetting.h"

namespace {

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

bool ReadSecretLine(const QString& prompt, QString& line)
{
    const bool terminal = isatty(fileno(stdin));
    std::string text;
    if (terminal) {
        Print(stderr, prompt);
#ifdef _WIN32
        HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        GetConsoleMode(in, &mode);
        SetConsoleMode(in, mode & ~DWORD(ENABLE_ECHO_INPUT));
        const bool ok = bool(std::getline(std::cin, text));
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
        const bool ok = bool(std::getline(std::cin, text));
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
        gEchoOff = 0;
        std::signal(SIGINT, oldInt);
        std::signal(SIGTERM, oldTerm);
#endif
        if (!ok)
            return false;
    } else if (!std::getline(std::cin, text)) {
        return false;
    }
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    line = QString::fromStdString(text);
    return true;
}

int StorePasswordFromInput()
{
    const bool terminal = isatty(fileno(stdin));
    QString password;
    if (!ReadSecretLine(QStringLiteral("Senha do banco de dados (usuário SYSDBA): "), password)) {
        PrintError(QStringLiteral("nenhuma senha foi lida da entrada padrão."));
        return kBadArguments;
    }
    if (password.isEmpty()) {
        PrintError(QStringLiteral("a senha não pode ser vazia; nada foi guardado."));
        return kBadArguments;
    }
    if (terminal) {
        QString again;
        if (!ReadSecretLine(QStringLiteral("Repita a senha: "), again) || again != password) {
            PrintError(QStringLiteral("as senhas não conferem; nada foi guardado."));
            return kBadArguments;
        }
    }
    try {
        StoreDatabasePassword(password);
    } catch (const std::exception& e) {
        PrintError(ExceptionMessage(e));
        return kRunFailed;
    }
    Print(stdout, QStringLiteral("Senha guardada no chaveiro do sistema. Ela vale para as próximas conversões, "
                                 "a menos que a variável ISC_PASSWORD esteja definida.\n"));
    return kSuccess;
}
