// Shared parts of the timer tests: a clock the tests can hold still, the debug
// output they can read, and a wxWidgets event loop they can run for a while.
#ifndef PLATFORM_TIMERS_TEST_H
#define PLATFORM_TIMERS_TEST_H

#include <functional>
#include <string>

namespace timers_test {

// The clock of the time manager: the real time unless held.
void holdClock(long long millis);
void advanceClock(long long millis);
void releaseClock();
long long clockNow();

void clearDebugLog();
// Whether a line holding the text was written since the log was cleared.
bool debugLogHas(std::wstring const& text);

// Runs a wxWidgets event loop until done() or the time limit; returns done().
bool runLoopUntil(std::function<bool()> const& done, int limitMillis);

} // namespace timers_test

#endif
