#include "db/Firebird.h"

#include <QString>
#include <cstring>

#include "db/TextCodec.h"

namespace fb {

Firebird::IMaster* Master()
{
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

}  // namespace fb
