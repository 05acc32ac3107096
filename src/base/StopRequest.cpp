/*
 * Turns the stored cause into the run's stop messages: Reason picks the wording by signal number,
 * Message builds the sentence around it, and Check throws it.
 */
#include "base/StopRequest.h"

#include <csignal>

QString TStopRequest::Reason() const
{
    const int cause = FCause.load();
    if (cause == SIGINT)
        return QStringLiteral("a pedido do usuário (Ctrl+C)");
    if (cause == SIGTERM)
        return QStringLiteral("a pedido do usuário ou do sistema (sinal SIGTERM)");
    // Any other signal gives its number, e.g. cause 1 gives "(sinal 1)"; kUser is negative and
    // falls through.
    if (cause > 0)
        return QStringLiteral("a pedido do usuário (sinal %1)").arg(cause);
    return QStringLiteral("a pedido do usuário");
}

QString TStopRequest::Message(const QString& where) const
{
    return QStringLiteral("A conversão foi interrompida ") + Reason() + where + u'.';
}

void TStopRequest::Check() const
{
    if (Requested())
        throw EStopRequested(Message());
}
