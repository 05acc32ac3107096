/*
 * Counts the fault points statements pass and can make chosen ones fail, for tests. Start arms
 * counting from zero with a failing number and mode, and Stop disarms it. Detail::Hit numbers each
 * point, shows it to the watcher, and raises a simulated EDatabaseError when the number is due.
 * Counting() reads false while the watcher runs, so points passed inside it are not numbered.
 * Count and Failures keep their values after Stop.
 */
#include "db/FaultPoint.h"

#include "db/DatabaseError.h"

namespace FaultPoint {

namespace {

// One thread runs the program's statements; the state needs no lock.
struct TState {
    bool Counting = false;
    bool InWatcher = false;
    long FailAt = 0;
    TMode Mode = TMode::Once;
    long Count = 0;
    long Failures = 0;
    std::function<void(long, const QString&)> Watcher;
};

TState& State()
{
    static TState state;
    return state;
}

}  // namespace

void Start(long failAt, TMode mode)
{
    TState& s = State();
    s.Counting = true;
    s.FailAt = failAt;
    s.Mode = mode;
    s.Count = 0;
    s.Failures = 0;
}

void Stop()
{
    TState& s = State();
    s.Counting = false;
    // FailAt 0 makes the failure test in Hit false for every number.
    s.FailAt = 0;
}

long Count()
{
    return State().Count;
}

long Failures()
{
    return State().Failures;
}

void SetWatcher(std::function<void(long, const QString&)> watcher)
{
    State().Watcher = std::move(watcher);
}

namespace Detail {

bool Counting()
{
    const TState& s = State();
    return s.Counting && !s.InWatcher;
}

void Hit(const QString& what)
{
    TState& s = State();
    const long number = ++s.Count;
    if (s.Watcher) {
        s.InWatcher = true;
        try {
            s.Watcher(number, what);
        } catch (...) {
            // Cleared before rethrowing; otherwise Counting() would read false from then on.
            s.InWatcher = false;
            throw;
        }
        s.InWatcher = false;
    }
    // With FailAt 3 in Once mode, only the third point fails. In FromThenOn mode, the third and
    // every later point fail.
    const bool fails = s.FailAt > 0 && (number == s.FailAt || (s.Mode == TMode::FromThenOn && number > s.FailAt));
    if (!fails)
        return;
    ++s.Failures;
    throw EDatabaseError(
        QStringLiteral("Falha simulada no comando %1 (%2).").arg(number).arg(what.simplified().left(60)));
}

}  // namespace Detail

}  // namespace FaultPoint
