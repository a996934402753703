#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvane::test {

// The death tests of a scope run in a new run of the program (gtest's "threadsafe" style),
// a process that has run nothing but this test. The style the scope found comes back after
// it: gtest's flag is the process's, and would carry over to the tests that follow in a
// program running its tests in one process.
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

// gtest prints nothing of a check that fails in a new run of the program: the run's output
// shown by the test is what it wrote to stderr. The failures go there, with where they were.
inline void printFailures()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return;
    const testing::TestResult& result = *test->result();
    for (int i = 0; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.failed())
            std::fprintf(stderr, "%s:%d: Failure\n%s\n", part.file_name() ? part.file_name() : "?",
                         part.line_number(), part.message());
    }
    std::fflush(stderr);
}

// Runs `body` in a new run of the program, holding only this test, and passes when every
// check in it passes there. For a test that needs what a process sets up once and keeps: a
// library the process has mapped, Qt's session bus. Run on their own, as ctest runs them,
// such tests pass either way; in a program running its tests in one process an earlier test
// may have set it up already. What the checks print goes to the run's own output.
template <class Body>
void inANewRun(Body body)
{
    const ThreadsafeDeathTests style;
    EXPECT_EXIT(
        {
            body();
            printFailures();
            std::_Exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
        },
        testing::ExitedWithCode(EXIT_SUCCESS), "");
}

} // namespace orvane::test
