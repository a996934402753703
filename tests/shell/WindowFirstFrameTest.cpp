// The window's first frame handed on to the GUI thread: at the next exposure once the render
// thread has synchronised it, else when its notice arrives; never before the frame is taken.

#include "shell/WindowFirstFrame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QExposeEvent>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace orvane;

namespace {

void expose(QQuickWindow& window)
{
    QExposeEvent event{QRegion(0, 0, 10, 10)};
    QCoreApplication::sendEvent(&window, &event);
}

// What the window goes through, in order, without a frame really drawn: the render thread's
// signal is sent here, so its queued notice waits for the event loop, as it does in the app.
struct Case
{
    const char* name;
    bool exposedBeforeSync;
    bool synced;
    bool exposedAfterSync;
    // Passed before the event loop ran again.
    bool passedAtOnce;
    // Passed once the event loop has delivered what is queued.
    bool passedLater;
};

const Case cases[] = {
    {"an exposure before the first frame is synchronised passes nothing", true, false, false, false, false},
    {"the exposure after the synchronised frame passes at once", true, true, true, true, true},
    {"without a second exposure the render thread's notice passes", false, true, false, false, true},
};

} // namespace

TEST(WindowFirstFrame, PassesOnceTheFirstFrameIsTakenAtTheNextExposureOrNotice)
{
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        QQuickWindow window;
        WindowFirstFrame first;
        first.setWindow(&window);
        QSignalSpy passed(&first, &WindowFirstFrame::passedChanged);
        ASSERT_FALSE(first.passed());

        if (step.exposedBeforeSync)
            expose(window);
        if (step.synced)
            Q_EMIT window.afterSynchronizing();
        if (step.exposedAfterSync)
            expose(window);
        EXPECT_EQ(first.passed(), step.passedAtOnce);

        // The queued notice, when there is one, is delivered here.
        QCoreApplication::processEvents();
        EXPECT_EQ(first.passed(), step.passedLater);
        EXPECT_EQ(passed.count(), step.passedLater ? 1 : 0);
        if (!step.passedLater)
            continue;

        // Later frames and exposures change nothing.
        Q_EMIT window.afterSynchronizing();
        expose(window);
        QCoreApplication::processEvents();
        EXPECT_EQ(passed.count(), 1);
    }
}

// The window last given is the one watched.
TEST(WindowFirstFrame, FollowsTheWindowItIsGiven)
{
    QQuickWindow early;
    QQuickWindow late;
    WindowFirstFrame first;
    first.setWindow(&early);
    first.setWindow(&late);
    Q_EMIT early.afterSynchronizing();
    expose(early);
    QCoreApplication::processEvents();
    EXPECT_FALSE(first.passed());

    Q_EMIT late.afterSynchronizing();
    expose(late);
    EXPECT_TRUE(first.passed());
}
