#include "components/FirstFrameWatch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QExposeEvent>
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

// The window's first exposures come in pairs: the second one's frame must already hold what
// the first one's report starts, so the report is taken before the window's next frame, after
// what was queued before it (the pictures decoded meanwhile, say), as it would be taken after a
// frame drawn in between.
TEST_F(FirstFrameWatchTest, AReportNotYetTakenIsTakenBeforeTheWindowsNextFrame)
{
    for (const QEvent::Type next : {QEvent::UpdateRequest, QEvent::Expose}) {
        SCOPED_TRACE(int(next));
        QQuickWindow window;
        FirstFrameWatch watch;
        watch.setParentItem(window.contentItem());
        QSignalSpy drawn(&watch, &FirstFrameWatch::drawnChanged);
        const auto askForAFrame = [&] {
            if (next == QEvent::Expose) {
                QExposeEvent expose(QRegion(0, 0, 10, 10));
                QCoreApplication::sendEvent(&window, &expose);
            } else {
                QEvent update(next);
                QCoreApplication::sendEvent(&window, &update);
            }
        };

        // Nothing reported yet: a frame asked for does not mark it.
        askForAFrame();
        EXPECT_FALSE(watch.drawn());

        bool queuedFirst = false;
        QMetaObject::invokeMethod(
            &window, [&] { queuedFirst = true; }, Qt::QueuedConnection);
        bool queuedBeforeTheReport = false;
        QObject::connect(&watch, &FirstFrameWatch::drawnChanged, &window,
                         [&] { queuedBeforeTheReport = queuedFirst; });
        std::thread renderer([&] { Q_EMIT window.afterSynchronizing(); });
        renderer.join();
        askForAFrame();
        EXPECT_TRUE(watch.drawn()) << "taken before the next frame, not after it";
        EXPECT_TRUE(queuedBeforeTheReport) << "what was queued before the report went first";
        settle();
        EXPECT_EQ(drawn.count(), 1) << "the queued report finds it drawn already";
    }
}

// What was queued before the window's next frame may take the watch's page down: the window's
// frame then goes on without it.
TEST_F(FirstFrameWatchTest, AWatchTakenDownByWhatWasQueuedLeavesTheWindowsFrameAlone)
{
    QQuickWindow window;
    auto* watch = new FirstFrameWatch;
    watch->setParentItem(window.contentItem());
    QMetaObject::invokeMethod(
        &window, [&] { delete watch; }, Qt::QueuedConnection);
    std::thread renderer([&] { Q_EMIT window.afterSynchronizing(); });
    renderer.join();

    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &update);
    settle();
    SUCCEED() << "no use of the watch after it was deleted";
}
