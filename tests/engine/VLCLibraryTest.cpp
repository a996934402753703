#include "RecordingDelegate.h"

#include "engine/ORVXVLCPlayerViewModel.h"
#include "engine/VLCFrameSink.h"
#include "support/ThreadsafeDeathTests.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace orvane {
namespace {

bool libvlcIsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libvlc.so");
}

// A program that links the engine starts without libvlc: the library is opened by the first
// thing that asks it for an instance or its version. A process cannot take the library out
// again, so the checks run where nothing has opened it yet.
TEST(VLCLibrary, OpensWithTheFirstAskNotAtStart)
{
    test::inANewRun([] {
        ASSERT_FALSE(libvlcIsMapped());
        EXPECT_TRUE(ORVXVLCPlayerViewModel::buildInVersion().startsWith("3."));
        EXPECT_TRUE(libvlcIsMapped());
    });
}

// A libvlc that cannot be opened is what a libvlc that cannot start already is to the engine:
// no player, nothing loaded, no version; never a crash.
TEST(VLCLibrary, OneThatCannotBeOpenedLeavesTheEngineWithoutAPlayer)
{
    // The dynamic loader looks in LD_LIBRARY_PATH before the system's folders, and a file there
    // that is no library ends the search: the run below cannot open libvlc.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile notALibrary(folder.filePath(QStringLiteral("libvlc.so.5")));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library\n");
    notALibrary.close();
    const QByteArray savedPath = qgetenv("LD_LIBRARY_PATH");
    const auto restorePath = qScopeGuard([&] {
        if (savedPath.isEmpty())
            qunsetenv("LD_LIBRARY_PATH");
        else
            qputenv("LD_LIBRARY_PATH", savedPath);
    });
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(folder.path()));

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
        EXPECT_FALSE(libvlcIsMapped());
    });
}

} // namespace
} // namespace orvane
