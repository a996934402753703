#pragma once

#include <chrono>

namespace orvane::test {

// ctest ends a test that outlasts its limit without a word: a wait still running then loses
// the message that says what the test was waiting for. The test programs learn their limit
// from ctest's command line (--orvane-time-limit=SECONDS) and every wait gives up a margin
// before it, so the failure is told and the test ends on its own.

// Takes --orvane-time-limit=SECONDS out of the arguments; without it waits have no limit.
void takeTestTimeLimit(int& argc, char** argv);

// Marks the start of a test: its limit counts from here.
void markTestStart();

// How long a wait may still run in this test; the maximum when no limit was given.
std::chrono::milliseconds timeLeftForWaits();

} // namespace orvane::test
