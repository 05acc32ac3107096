/*
 * Gives a connection its login: user SYSDBA, with the ISC_PASSWORD value when that variable is set
 * (even to an empty value), else the built-in default.
 */
#include "PasswordSetting.h"

#include "IBDatabase.h"

namespace {
const char kDefaultPassword[] = "plumcider";
}

QString DatabasePassword()
{
    if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        return qEnvironmentVariable("ISC_PASSWORD");
    return QString::fromLatin1(kDefaultPassword);
}

void ApplyLogin(TIBDatabase& database)
{
    QStringList& params = database.Params();
    params.clear();
    params << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=") + DatabasePassword();
}
