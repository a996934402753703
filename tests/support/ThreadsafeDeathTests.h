#pragma once

#include <gtest/gtest.h>

#include <string>

namespace orvane::test {

// The death tests of a scope run in a new run of the program (gtest's "threadsafe" style);
// the style the scope found comes back after it. A forked copy of a process that has run
// other tests before (a program running its tests in one process) holds their threads and
// shared instances, which an exit in the copy tears down half made.
class ThreadsafeDeathTests
{
public:
    ThreadsafeDeathTests()
        : saved_(GTEST_FLAG_GET(death_test_style))
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    ~ThreadsafeDeathTests() { GTEST_FLAG_SET(death_test_style, saved_); }
    ThreadsafeDeathTests(const ThreadsafeDeathTests&) = delete;
    ThreadsafeDeathTests& operator=(const ThreadsafeDeathTests&) = delete;

private:
    std::string saved_;
};

} // namespace orvane::test
