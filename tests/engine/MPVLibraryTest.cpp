#include "engine/ORVXMPVPlayerViewModel.h"
#include "support/ThreadsafeDeathTests.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>

namespace orvane {
namespace {

bool libmpvIsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libmpv.so");
}

// A program that links the engine starts without libmpv's codec stack: the library is opened
// by the first thing that asks it for a handle. The checks run in a new run of the program,
// where nothing has opened it: a program running its tests in one process may have opened it
// in an earlier test, and a process cannot take the library out again.
TEST(MPVLibrary, OpensWithTheFirstHandleNotAtStart)
{
    const test::ThreadsafeDeathTests style;
    EXPECT_EXIT(
        {
            EXPECT_FALSE(libmpvIsMapped());
            EXPECT_FALSE(ORVXMPVPlayerViewModel::buildInVersion().isEmpty());
            EXPECT_TRUE(libmpvIsMapped());
            std::_Exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace orvane
