#include "engine/ORVXMPVPlayerViewModel.h"
#include "support/ThreadsafeDeathTests.h"

#include <gtest/gtest.h>

#include <QFile>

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
// by the first thing that asks it for a handle. A process cannot take the library out again,
// so the checks run where nothing has opened it yet.
TEST(MPVLibrary, OpensWithTheFirstHandleNotAtStart)
{
    test::inANewRun([] {
        ASSERT_FALSE(libmpvIsMapped());
        EXPECT_FALSE(ORVXMPVPlayerViewModel::buildInVersion().isEmpty());
        EXPECT_TRUE(libmpvIsMapped());
    });
}

} // namespace
} // namespace orvane
