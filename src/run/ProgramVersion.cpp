/*
 * Hands back the version and git description that the build bakes in as macros, and joins them
 * into one name line, adding the git part only when the description has text.
 */
#include "run/ProgramVersion.h"

#include "ProgramSource.h"

QString ProgramVersion()
{
    return QStringLiteral(CONVERSOR_VERSION);
}

QString ProgramSourceDescription()
{
    return QStringLiteral(CONVERSOR_GIT_DESCRIPTION);
}

QString ProgramNameAndVersion()
{
    QString s = QStringLiteral("Conversor Lavrantino ") + ProgramVersion();
    if (!ProgramSourceDescription().isEmpty())
        s += QStringLiteral(" (git ") + ProgramSourceDescription() + u')';
    return s;
}
