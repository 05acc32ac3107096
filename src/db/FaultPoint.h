#pragma once

#include <QString>
#include <functional>

// A test's way to make the access layer fail on purpose, one statement at a
// time, as a disk or a server can: every statement the layer executes (a
// query's Open or ExecSQL, a transaction's Commit) passes Hit() first. While
// counting, the statements are numbered from 1; when armed, the chosen one
// raises EDatabaseError before it reaches the database. Nothing is counted
// until a test starts it, so a run of the program never meets it.
namespace FaultPoint {

enum class TMode {
    Once,        // only the chosen statement fails
    FromThenOn,  // the chosen statement and every one after it fail
};

// Starts counting from 0; failAt > 0 arms the statement with that number.
void Start(long failAt = 0, TMode mode = TMode::Once);
// Stops counting and disarms; the watcher stays.
void Stop();
// Statements numbered since the last Start.
long Count();
// Statements that failed on purpose since the last Start.
long Failures();
// Told of each numbered statement before it runs (or fails); what the watcher
// runs itself is neither numbered nor failed.
void SetWatcher(std::function<void(long number, const QString& what)> watcher);

namespace Detail {
bool Counting();
void Hit(const QString& what);
}  // namespace Detail

// The layer's one call at each statement entry: describe() names the
// statement and is asked only while counting.
template <typename Describe>
inline void Hit(Describe&& describe)
{
    if (Detail::Counting())
        Detail::Hit(describe());
}

}  // namespace FaultPoint
