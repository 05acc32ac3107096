/*
 * Reads a password line from standard input, prompted and hidden on a terminal, confirms it there
 * by a second read, and stores it in the system keyring, turning each failure into an exit status.
 */
#include "cli/PasswordInput.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "cli/CliOutput.h"
#include "db/DatabaseError.h"
#include "db/Platform.h"
#include "run/PasswordSetting.h"

bool ReadSecretLine(const QString& prompt, QString& line)
{
    const bool terminal = Platform::IsTerminal(stdin);
    std::string text;
    if (terminal) {
        Print(stderr, prompt);
        if (!Platform::ReadLineUnechoed(text))
            return false;
    } else if (!std::getline(std::cin, text)) {
        return false;
    }
    // std::getline keeps the carriage return of a CRLF line end; it is dropped so that it does not
    // become part of the password.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    line = QString::fromStdString(text);
    return true;
}

int StorePasswordFromInput()
{
    const bool terminal = Platform::IsTerminal(stdin);
    QString password;
    if (!ReadSecretLine(QStringLiteral("Senha do banco de dados (usuário SYSDBA): "), password)) {
        PrintError(QStringLiteral("nenhuma senha foi lida da entrada padrão."));
        return kBadArguments;
    }
    if (password.isEmpty()) {
        PrintError(QStringLiteral("a senha não pode ser vazia; nada foi guardado."));
        return kBadArguments;
    }
    // Only a terminal is asked twice; piped input supplies a single line.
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
        // A keyring failure is a failed run (1), while problems with the input are argument errors
        // (2).
        return kRunFailed;
    }
    Print(stdout, QStringLiteral("Senha guardada no chaveiro do sistema. Ela vale para as próximas conversões, "
                                 "a menos que a variável ISC_PASSWORD esteja definida.\n"));
    return kSuccess;
}
