#pragma once

#include <firebird/Interface.h>

#include "db/DatabaseError.h"

// Process-wide entry points of the Firebird client library and the one place
// where its status vectors become exceptions of ours.
namespace fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// Builds the exception for a failed call: the server's full text, all lines.
EDatabaseError ToError(Firebird::IStatus* status);

// A status wrapper for one call sequence; every failing call throws
// Firebird::FbException, which the callers turn into EDatabaseError with Guard().
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status() : Firebird::ThrowStatusWrapper(Master()->getStatus()) {}
    ~Status() { dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
};

// Runs fn and turns a client library exception into EDatabaseError.
template <typename Fn>
auto Guard(Fn&& fn) -> decltype(fn())
{
    try {
        return fn();
    } catch (const Firebird::FbException& e) {
        throw ToError(e.getStatus());
    }
}

}  // namespace fb
