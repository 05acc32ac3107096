/*
 * Hands out the client library's master and utility interfaces, and turns a failed call's status
 * vector into EDatabaseError. The exception carries the formatted text, the first error code, the
 * SQLCODE and the SQLSTATE. ToValueError first checks for the wrapper around a bound value's
 * conversion failure and, when it finds one, reports only what follows it.
 */
#include "db/Firebird.h"

#include <QString>
#include <cstring>

#include "db/TextCodec.h"

namespace fb {

Firebird::IMaster* Master()
{
    // The interface is fetched once, on first use; a function-local static is initialised safely
    // across threads.
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* Util()
{
    static Firebird::IUtil* util = Master()->getUtilInterface();
    return util;
}

EDatabaseError ToError(Firebird::IStatus* status)
{
    char text[8192];
    Util()->formatStatus(text, sizeof text, status);
    const ISC_STATUS* errors = status->getErrors();
    long code = 0;
    // Without an error vector, every code stays 0 and the state stays empty.
    if (errors && errors[0] == isc_arg_gds)
        code = static_cast<long>(errors[1]);
    const long sqlCode = errors ? isc_sqlcode(errors) : 0;
    char state[FB_SQLSTATE_SIZE] = {};
    if (errors)
        fb_sqlstate(state, errors);
    // Values quoted in the text come in the connection's character set.
    return EDatabaseError(DecodeUntypedText(text, qsizetype(std::strlen(text))).trimmed(), code, sqlCode,
                          QString::fromLatin1(state));
}

EDatabaseError ToValueError(Firebird::IStatus* status)
{
    const ISC_STATUS* errors = status->getErrors();
    // isc_arg_gds isc_dsql_error isc_arg_gds isc_sqlerr isc_arg_number -303, then the conversion's own error.
    if (!errors || errors[0] != isc_arg_gds || errors[1] != isc_dsql_error || errors[2] != isc_arg_gds ||
        errors[3] != isc_sqlerr || errors[4] != isc_arg_number || errors[5] != -303 || errors[6] != isc_arg_gds)
        return ToError(status);
    // Index 6 starts the conversion's own error. A fresh status holds it, so ToError formats that
    // part alone, and the status is disposed before returning.
    Firebird::IStatus* inner = Master()->getStatus();
    inner->setErrors(errors + 6);
    EDatabaseError error = ToError(inner);
    inner->dispose();
    return error;
}

}  // namespace fb
