#pragma once

#include <chrono>

namespace orvane::test {

// How many times longer than on an idle machine things may take now, at least 1: the load per
// core over the last minute, or ORVANE_TEST_TIME_SCALE when that is larger. ./test sets the
// variable for the tests it runs side by side on each core, which the load average shows only
// a minute after the run starts. Read anew at each call: the load changes while a test runs.
double loadScale();

// A wait's limit on an idle machine, stretched by loadScale().
std::chrono::milliseconds scaled(std::chrono::milliseconds limit);

// The same in whole milliseconds, for Qt's waits that take an int.
int scaledMs(int milliseconds);

} // namespace orvane::test
