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

// The same for a failed run of a statement whose values came bound: a value
// the server cannot convert to its parameter's type is reported under "Dynamic
// SQL Error, SQL error code = -303"; that wrapper goes, so that the error is
// the one the same value written in as a literal gives.
EDatabaseError ToValueError(Firebird::IStatus* status);

// Runs fn and turns a client library exception into ToValueError's.
template <typename Fn>
auto GuardValues(Fn&& fn) -> decltype(fn());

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

template <typename Fn>
auto GuardValues(Fn&& fn) -> decltype(fn())
{
    try {
        return fn();
    } catch (const Firebird::FbException& e) {
        throw ToValueError(e.getStatus());
    }
}

}  // namespace fb
