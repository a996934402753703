#include "components/FirstFrameWatch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSignalSpy>

#include <thread>

using namespace orvane;

// The window is never shown: the only synchronisations are the ones the test reports, the way
// the render loop reports them (from its own thread, or from the GUI thread without one).
class FirstFrameWatchTest : public testing::Test
{
protected:
    void synchronised() { Q_EMIT window.afterSynchronizing(); }
    void synchronisedOnAnotherThread()
    {
        std::thread renderer([this] { synchronised(); });
        renderer.join();
    }
    static void settle() { QCoreApplication::processEvents(); }

    QQuickWindow window;
};

TEST_F(FirstFrameWatchTest, OnlyAFrameSynchronisedAfterArmingInTheWindowCounts)
{
    FirstFrameWatch watch;
    watch.setArmed(false);
    QSignalSpy drawn(&watch, &FirstFrameWatch::drawnChanged);

    // Outside a window, then in one but not armed: frames drawn meanwhile are not its own.
    synchronised();
    watch.setParentItem(window.contentItem());
    synchronised();
    settle();
    watch.setArmed(true);
    settle();
    EXPECT_FALSE(watch.drawn());

    // The next frame counts, reported from the render thread; the change comes on the GUI thread.
    synchronisedOnAnotherThread();
    EXPECT_FALSE(watch.drawn()) << "marked only once the GUI thread takes the report";
    settle();
    EXPECT_TRUE(watch.drawn());
    EXPECT_EQ(drawn.count(), 1);

    // Once drawn, for good.
    watch.setArmed(false);
    watch.setArmed(true);
    synchronised();
    settle();
    EXPECT_TRUE(watch.drawn());
    EXPECT_EQ(drawn.count(), 1);
}

TEST_F(FirstFrameWatchTest, DisarmedBeforeTheReportArrivesStaysUndrawn)
{
    FirstFrameWatch watch;
    watch.setParentItem(window.contentItem());
    synchronisedOnAnotherThread();
    watch.setArmed(false);
    settle();
    EXPECT_FALSE(watch.drawn());
}
