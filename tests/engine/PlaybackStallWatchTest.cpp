// The stall watch on its own, fed by hand: what counts as a stall of a playing stream and
// what ends one.
#include "engine/PlaybackStallWatch.h"
#include "support/LoadScale.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>

using namespace orvane;
using test::waitUntil;

namespace {

// Lets the events run for `time`, which is already stretched with the load: a wait that
// stretches it again ran the checks of "no stall" for most of a minute on a busy machine.
void pass(std::chrono::milliseconds time)
{
    const QDeadlineTimer deadline(time);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

struct Watch
{
    PlaybackStallWatch watch;
    std::atomic<int> stalls = 0;

    Watch()
    {
        watch.setLimit(limit());
        watch.setStalled([this] { ++stalls; });
        watch.begin();
    }

    static std::chrono::milliseconds limit() { return test::scaled(std::chrono::milliseconds(150)); }

    // Runs `tell` every tenth of the limit for twice the limit.
    static void keepTelling(const std::function<void()>& tell)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2 * limit().count()) {
            tell();
            pass(limit() / 10);
        }
    }
};

TEST(PlaybackStallWatch, PicturesThatStopWhilePlayingAreAStallUntilTheNextOne)
{
    Watch w;
    w.watch.setPlaying(true);
    EXPECT_FALSE(w.watch.pictureShown());
    ASSERT_TRUE(waitUntil([&] { return w.stalls == 1; }));
    // A position ends it as well as a picture; the next stall needs a picture to stop again.
    EXPECT_TRUE(w.watch.positionTold());
    EXPECT_FALSE(w.watch.positionTold());
    ASSERT_TRUE(waitUntil([&] { return w.stalls == 2; }));
    EXPECT_TRUE(w.watch.pictureShown());
    ASSERT_TRUE(waitUntil([&] { return w.stalls == 3; }));
    // A pause ends it and is none.
    EXPECT_TRUE(w.watch.setPlaying(false));
    EXPECT_FALSE(w.watch.setPlaying(false));
    pass(2 * Watch::limit());
    EXPECT_EQ(w.stalls, 3);
}

TEST(PlaybackStallWatch, WhatIsNoStall)
{
    const struct
    {
        const char* name;
        std::function<void(PlaybackStallWatch&)> play;
    } cases[] = {
        // A still picture whose position is still told.
        {"positions after one picture",
         [](PlaybackStallWatch& watch) {
             watch.setPlaying(true);
             watch.pictureShown();
             Watch::keepTelling([&] { watch.positionTold(); });
         }},
        // Pictures from the cache while the reading waits.
        {"pictures without positions",
         [](PlaybackStallWatch& watch) {
             watch.setPlaying(true);
             Watch::keepTelling([&] { watch.pictureShown(); });
         }},
        // Sound alone.
        {"positions without a picture",
         [](PlaybackStallWatch& watch) {
             watch.setPlaying(true);
             watch.positionTold();
             pass(2 * Watch::limit());
         }},
        {"held paused after a picture",
         [](PlaybackStallWatch& watch) {
             watch.setPlaying(true);
             watch.pictureShown();
             watch.setPlaying(false);
             pass(2 * Watch::limit());
         }},
        // The load before it moved; this one shows nothing yet.
        {"a new load",
         [](PlaybackStallWatch& watch) {
             watch.setPlaying(true);
             watch.pictureShown();
             watch.begin();
             watch.setPlaying(true);
             pass(2 * Watch::limit());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watch w;
        c.play(w.watch);
        EXPECT_EQ(w.stalls, 0);
    }
}

} // namespace
