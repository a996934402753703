#include "engine/ORVXMPVPlayerViewModel.h"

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
// by the first thing that asks it for a handle. Each test runs in its own process, so nothing
// before this one has opened it.
TEST(MPVLibrary, OpensWithTheFirstHandleNotAtStart)
{
    ASSERT_FALSE(libmpvIsMapped());
    EXPECT_FALSE(ORVXMPVPlayerViewModel::buildInVersion().isEmpty());
    EXPECT_TRUE(libmpvIsMapped());
}

} // namespace
} // namespace orvane
