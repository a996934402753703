// The engine-event delegate: what each event writes, the periodic position saves and the
// hand-over from the engine's thread.
#include "PlayerFixture.h"

#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "danmaku/DanmakuViewModel.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "player/PlayerDelegate.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "server/PlayerTrackingService.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <atomic>
#include <thread>

using namespace orvane;
using test::PlayerFixture;
using test::PositionStore;
using test::track;
using test::trackingFor;
using test::waitUntil;

namespace {

using E = PlayEventType;

// A page as it stands after its appear handler: view model, tracking of one item, danmaku,
// and a position store of the test's own.
struct DelegateFixture : PlayerFixture, PositionStore
{
    // Base classes are constructed before members, so the position store already exists when the
    // delegate is built on it. The delegate is held by shared_ptr because the last test watches it
    // through a weak_ptr.
    std::shared_ptr<PlayerDelegate> delegate = std::make_shared<PlayerDelegate>(positions);
    std::shared_ptr<PlayerTrackingService> tracking = trackingFor("item-1");

    DelegateFixture()
    {
        // An hour, longer than the 600 s and 2999 s positions sent in the tests below. The
        // duration test overwrites it.
        viewModel->mediaPlaybackState()->setDuration(3600);
        delegate->setViewModel(viewModel);
        delegate->setTracking(tracking);
        // The danmaku view model is handed over separately, although it belongs to the same
        // player; the delegate passes it the time of each numeric position event.
        delegate->setDanmakuViewModel(viewModel->danmakuViewModel());
    }

    void send(E type, const QVariantMap& data = {})
    {
        delegate->onPlayEvent(quint64(type), data);
        // onPlayEvent queues its work for the GUI thread. Delivering the queue here lets a test
        // check the result as soon as send returns.
        QCoreApplication::sendPostedEvents();
    }

    // This hides the base function of the same name in order to add a default item. The qualified
    // call is needed, as an unqualified one would call itself without end.
    std::optional<double> saved(const QString& item = "item-1") const { return PositionStore::saved(item); }

    PlayerPlaybackState& playback() { return *viewModel->playbackState(); }
    PlayerMediaPlaybackState& mediaPlayback() { return *viewModel->mediaPlaybackState(); }
};

TEST(PlayerDelegate, SavesEveryTenSecondsOfPlay)
{
    DelegateFixture f;
    // The mark starts at 0. Times 3 and 9.9 are less than 10 s away from it, 10 is saved and
    // becomes the new mark, 19.9 is 9.9 s past that, and 20 is saved again.
    const struct
    {
        double time;
        std::optional<double> saved;
    } steps[] = {{3, std::nullopt}, {9.9, std::nullopt}, {10, 10}, {19.9, 10}, {20, 20}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.time);
        f.send(E::progress, {{"time", step.time}});
        EXPECT_EQ(f.saved(), step.saved);
        EXPECT_EQ(f.mediaPlayback().progress(), step.time);
        // The danmaku time is a float and 9.9 has no exact float, so the expected value needs the
        // same cast to compare equal. Both times move with each event, whether or not a position
        // is saved.
        EXPECT_EQ(f.viewModel->danmakuViewModel()->currentTime(), float(step.time));
    }
    EXPECT_EQ(f.delegate->lastSavedPosition(), 20);
}

TEST(PlayerDelegate, KeepsSavingAfterASeekBack)
{
    DelegateFixture f;
    f.send(E::progress, {{"time", 600.0}});
    EXPECT_EQ(f.saved(), 600);
    // The distance to the mark counts in both directions: 100 lies 500 s before 600, so it is
    // saved at once. If just forward distance counted, nothing more would be stored until 610.
    f.send(E::progress, {{"time", 100.0}});
    EXPECT_EQ(f.saved(), 100);
    // Five seconds from the new mark at 100, hence no save; 110 completes the ten.
    f.send(E::progress, {{"time", 105.0}});
    EXPECT_EQ(f.saved(), 100);
    f.send(E::progress, {{"time", 110.0}});
    EXPECT_EQ(f.saved(), 110);
}

TEST(PlayerDelegate, AnotherItemStartsItsOwnCount)
{
    DelegateFixture f;
    f.send(E::progress, {{"time", 600.0}});
    // A different item resets the mark. With the old mark at 600, the position 595 would be 5 s
    // away and would not be saved for the new item.
    f.delegate->setTracking(trackingFor("item-2"));
    f.send(E::progress, {{"time", 595.0}});
    EXPECT_EQ(f.saved("item-2"), 595);
    f.send(E::progress, {{"time", 600.0}});
    EXPECT_EQ(f.saved("item-2"), 595);
    EXPECT_EQ(f.saved("item-1"), 600);
}

TEST(PlayerDelegate, ProgressWithoutANumericTimeOnlyClearsLoading)
{
    // No time at all, a time given as text, and a payload with another key. The text "12" is not
    // converted to a number.
    for (const QVariantMap& data : {QVariantMap(), QVariantMap{{"time", "12"}}, QVariantMap{{"state", 1}}}) {
        DelegateFixture f;
        // A value other than the initial 0, so a progress wrongly reset to 0 would be noticed.
        f.mediaPlayback().setProgress(7);
        QSignalSpy loading(&f.playback(), &PlayerPlaybackState::isLoadingChanged);
        f.send(E::progress, data);
        EXPECT_FALSE(f.playback().isLoading());
        EXPECT_EQ(f.mediaPlayback().progress(), 7);
        // A run of position events announces the end of loading once.
        f.send(E::progress, {{"time", 8}});
        // The first event turns loading from true to false. The second finds it already false, and
        // the signal must not be sent again.
        EXPECT_EQ(loading.count(), 1);
    }
}

TEST(PlayerDelegate, PauseChanges)
{
    struct Case
    {
        const char* name;
        QVariantMap data;
        bool playingBefore;
        bool playingAfter;
        bool reportedPaused;
        std::optional<double> saved;
    };
    // The state may arrive as a number or as a Boolean. Without it the playing flag is left alone
    // and the report still says not paused. A time in the event is saved at once, without waiting
    // for ten seconds to pass.
    const Case cases[] = {
        {"paused", {{"state", 1}}, true, false, true, std::nullopt},
        {"paused with a time", {{"state", 1}, {"time", 42.0}}, true, false, true, 42},
        {"paused as a Boolean", {{"state", true}}, true, false, true, std::nullopt},
        {"resumed", {{"state", 0}}, false, true, false, std::nullopt},
        {"resumed as a Boolean, with a time", {{"state", false}, {"time", 43.0}}, false, true, false, 43},
        {"no state", {}, true, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DelegateFixture f;
        // Gives the player a current position but stays below the first save at 10 s, so a saved
        // value found later must come from the pause event.
        f.send(E::progress, {{"time", 5.5}});
        f.playback().setIsPlaying(c.playingBefore);
        f.send(E::pauseChanged, c.data);
        EXPECT_EQ(f.playback().isPlaying(), c.playingAfter);
        ASSERT_TRUE(f.tracking->playbackData());
        EXPECT_EQ(f.tracking->playbackData()->IsPaused, c.reportedPaused);
        // A resumed report carries the current position.
        if (!c.reportedPaused) {
            // The position 5.5 is reported as 5 whole seconds. The row that resumes with a time of
            // 43 expects 5 as well: that time is saved but does not become the current position.
            EXPECT_EQ(f.tracking->playbackData()->PositionTicks, quint64(5 * ticksPerSecond));
        }
        EXPECT_EQ(f.saved(), c.saved);
        // Saving on a pause change does not move the mark, so the ten-second count of the position
        // events goes on from where it was.
        EXPECT_EQ(f.delegate->lastSavedPosition(), 0);
    }
}

TEST(PlayerDelegate, Buffering)
{
    struct Case
    {
        const char* name;
        QVariantMap data;
        bool loading;
    };
    // Loading ends for an explicit 0 or false. A missing state, or one that is no flag such as
    // "no", counts as buffering.
    const Case cases[] = {
        {"state 1", {{"state", 1}}, true},
        {"state true", {{"state", true}}, true},
        {"no state", {{"other", 0}}, true},
        {"empty payload", {}, true},
        {"state that is no flag", {{"state", "no"}}, true},
        {"state 0", {{"state", 0}}, false},
        {"state false", {{"state", false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DelegateFixture f;
        // Loading is true at the start. This event clears it first, so a true value afterwards is
        // the work of the buffering event.
        f.send(E::progress, {{"time", 1.0}});
        f.send(E::buffering, c.data);
        EXPECT_EQ(f.playback().isLoading(), c.loading);
        // A position event ends loading even when no event announced the end of buffering.
        f.send(E::progress, {{"time", 2.0}});
        EXPECT_FALSE(f.playback().isLoading());
    }
}

TEST(PlayerDelegate, Duration)
{
    struct Case
    {
        const char* name;
        QVariantMap data;
        bool hasEngine;
        double duration;
    };
    // A numeric time in the event wins, otherwise the engine is asked and answers 77. With
    // neither, the fixture's 3600 is replaced by 0 and not kept.
    const Case cases[] = {
        {"from the event", {{"time", 120.5}}, true, 120.5},
        {"from the engine", {}, true, 77},
        {"time that is no number", {{"time", "12"}}, true, 77},
        {"neither", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DelegateFixture f;
        f.engine->reportedDuration = 77;
        f.engine->audioList = {track("no", 2), track("1", 2)};
        if (!c.hasEngine)
            f.viewModel->setPlayer(nullptr);
        // A stale entry that has to disappear: the duration event also reloads the tracks, and
        // this engine lists no subtitles.
        f.viewModel->mediaState()->setSubtitles({track("old", 3)});
        f.send(E::duration, c.data);
        EXPECT_EQ(f.mediaPlayback().duration(), c.duration);
        EXPECT_EQ(f.viewModel->settingsState()->volume(), 1.0f);
        EXPECT_TRUE(f.viewModel->mediaState()->subtitles().isEmpty());
        EXPECT_EQ(f.viewModel->mediaState()->audios().size(), c.hasEngine ? 2 : 0);
    }
}

TEST(PlayerDelegate, SeekableRangesAreReadAgain)
{
    DelegateFixture f;
    f.engine->ranges = {{0, 30}};
    // The payload carries no ranges. The event is a signal to read them from the engine again.
    f.send(E::seekableRangesChanged, {{"state", 1}});
    EXPECT_EQ(f.mediaPlayback().seekableRanges(), f.engine->ranges);
}

TEST(PlayerDelegate, EndOfFile)
{
    DelegateFixture f;
    QStringList failures;
    f.delegate->setFailureHandler([&](const QString& error) { failures.append(error); });

    // An end without an error text changes nothing here: loading stays as it was and the failure
    // handler is not called.
    f.send(E::ended, {{"state", 1}});
    // The type 9 is ignored together with its payload, so its time of 5 must not show up as
    // progress.
    f.send(E(9), {{"time", 5.0}});
    EXPECT_TRUE(f.playback().isLoading());
    EXPECT_EQ(f.mediaPlayback().progress(), 0);
    EXPECT_TRUE(failures.isEmpty());

    f.send(E::ended, {{"state", 1}, {"error", "loading failed"}});
    EXPECT_FALSE(f.playback().isLoading());
    EXPECT_EQ(failures, QStringList{"loading failed"});
}

TEST(PlayerDelegate, BeforeThePageIsReady)
{
    PositionStore store;
    auto delegate = std::make_shared<PlayerDelegate>(store.positions);
    // The payload holds a time, a state and an error at once, so each type finds the fields it
    // reads and still has to cope with no view model, tracking or failure handler being set.
    for (quint64 type = 0; type <= 5; ++type)
        delegate->onPlayEvent(type, {{"time", 12.0}, {"state", 1}, {"error", "x"}});
    QCoreApplication::sendPostedEvents();
    // The mark still moves although nothing could be saved.
    EXPECT_EQ(delegate->lastSavedPosition(), 12);
    EXPECT_TRUE(store.positions.inProgressMediaIds().isEmpty());
}

TEST(PlayerDelegate, PlainURLFeedsTheStateButSavesNothing)
{
    DelegateFixture f;
    // Without tracking there is no item to store a position under, while the view model and the
    // danmaku keep following the time.
    f.delegate->setTracking(nullptr);
    f.send(E::progress, {{"time", 30.0}});
    EXPECT_EQ(f.mediaPlayback().progress(), 30);
    EXPECT_EQ(f.viewModel->danmakuViewModel()->currentTime(), 30.0f);
    EXPECT_TRUE(f.positions.inProgressMediaIds().isEmpty());
    // A direct call passes by the ten-second count and must still store nothing.
    f.delegate->savePosition(31);
    EXPECT_TRUE(f.positions.inProgressMediaIds().isEmpty());
}

TEST(PlayerDelegate, ABurstFromTheEngineThreadArrivesInOrder)
{
    DelegateFixture f;
    QList<double> seen;
    // The state starts at progress 0 and the first event sends 0 as well. The signal has to come
    // for that one too, or the wait for 3000 values would fail.
    QObject::connect(&f.mediaPlayback(), &PlayerMediaPlaybackState::progressChanged,
                     [&] { seen.append(f.mediaPlayback().progress()); });
    constexpr int count = 3000;
    // The thread keeps its own strong hold on the delegate, so the delegate cannot go away during
    // the burst.
    std::thread engine([delegate = f.delegate] {
        for (int i = 0; i < count; ++i)
            delegate->onPlayEvent(quint64(E::progress), {{"time", double(i)}});
    });
    engine.join();
    ASSERT_TRUE(waitUntil([&] { return seen.size() == count; }));
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(seen[i], i);
    // Saves fall on 10, 20 and so on up to 2990; the last event, 2999, is 9 s past that mark.
    EXPECT_EQ(f.delegate->lastSavedPosition(), 2990);
}

// The page lets its delegate go while the engine still sends: what is queued is dropped and
// whatever the delegate held is let go on the GUI thread.
TEST(PlayerDelegate, DroppedMidBurst)
{
    DelegateFixture f;
    // Written on the GUI thread and read by the engine thread, hence atomic, as is sent in the
    // other direction.
    std::atomic<int> handled = 0;
    QObject::connect(&f.mediaPlayback(), &PlayerMediaPlaybackState::progressChanged, [&] { ++handled; });
    std::weak_ptr<PlayerDelegate> weak = f.delegate;
    std::atomic<int> sent = 0;
    std::thread engine([&] {
        // As the libmpv engine does: a weak hold, taken strong for each call. It keeps a few
        // hundred events ahead of the GUI thread.
        while (const std::shared_ptr<PlayerDelegate> delegate = weak.lock()) {
            // Holds the sender at about 300 unhandled events, so the queue cannot grow without
            // limit while there is still work in flight when the delegate is dropped.
            if (sent - handled > 300) {
                std::this_thread::yield();
                continue;
            }
            delegate->onPlayEvent(quint64(E::progress), {{"time", double(++sent)}});
        }
    });
    ASSERT_TRUE(waitUntil([&] { return handled > 1000; }));
    // The thread may hold the last strong reference at this moment, in which case the delegate's
    // end begins on the engine thread and not here.
    f.delegate.reset();
    // The thread stops by itself once lock() finds the delegate gone. Joining first means that no
    // new event can be queued after this line.
    engine.join();
    QCoreApplication::sendPostedEvents();
    const double last = f.mediaPlayback().progress();
    // Events still queued when the delegate went were dropped, so the progress may lie below the
    // last time sent, but never above it.
    EXPECT_LE(last, sent.load());
    QCoreApplication::sendPostedEvents();
    // A second delivery changes nothing, so no late event reached the state after the delegate was
    // gone.
    EXPECT_EQ(f.mediaPlayback().progress(), last);
    EXPECT_TRUE(weak.expired());
    // What the delegate held was let go; the view model is the page's alone again.
    EXPECT_EQ(f.viewModel.use_count(), 1);
}

} // namespace
