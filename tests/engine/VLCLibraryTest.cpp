#include "RecordingDelegate.h"

#include "engine/ORVXVLCPlayerViewModel.h"
#include "engine/VLCFrameSink.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/UnopenableLibrary.h"

#include <gtest/gtest.h>


namespace orvane {
namespace {

// A program that links the engine starts without libvlc: the library is opened by the first
// thing that asks it for an instance or its version. A process cannot take the library out
// again, so the checks run where nothing has opened it yet.
TEST(VLCLibrary, OpensWithTheFirstAskNotAtStart)
{
    test::inANewRun([] {
        ASSERT_FALSE(test::libraryIsMapped("libvlc.so"));
        EXPECT_TRUE(ORVXVLCPlayerViewModel::buildInVersion().startsWith("3."));
        EXPECT_TRUE(test::libraryIsMapped("libvlc.so"));
    });
}

// A libvlc that cannot be opened is what a libvlc that cannot start already is to the engine:
// no player, nothing loaded, no version; never a crash.
TEST(VLCLibrary, OneThatCannotBeOpenedLeavesTheEngineWithoutAPlayer)
{
    const test::UnopenableLibrary unopenable("libvlc.so.5");

    test::inANewRun([] {
        const auto delegate = std::make_shared<test::RecordingDelegate>();
        const auto engine = ORVXVLCPlayerViewModel::initWithLayer(std::make_shared<VLCFrameSink>(),
                                                                  {QStringLiteral("--aout=dummy")});
        engine->setDelegate(delegate);
        engine->loadVideo(QStringLiteral("http://127.0.0.1:9/a.mp4"));
        engine->play();

        EXPECT_FALSE(engine->hasPlayer());
        EXPECT_EQ(engine->mediaItem(), nullptr);
        EXPECT_FALSE(engine->isPlaying());
        EXPECT_TRUE(delegate->events().isEmpty());
        EXPECT_TRUE(ORVXVLCPlayerViewModel::buildInVersion().isEmpty());
        EXPECT_FALSE(test::libraryIsMapped("libvlc.so"));
    });
}

} // namespace
} // namespace orvane
