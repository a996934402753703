/*
 * Checks when a KeepAliveManager pings its peer, retries a failed ping and gives up. Pings go to a
 * scripted link whose answers the test sets, retry waits go to a manual sleeper, and the periodic
 * tick runs on real time. Outcomes are read from the recorded state signals, the link's ping count
 * and the captured log lines. A test calls make() first, then sets up any failing answers before
 * startKeepAlive, because the first ping is sent within that call.
 */
#include "ScriptedPeerLink.h"

#include "core/platform/Log.h"
#include "peer/KeepAliveManager.h"
#include "support/Wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::waitUntil;

const QString stopLine = QStringLiteral("💔 停止保活机制");
// Includes the interval, so it fits runs with the default options; the tests that shorten the
// interval don't look for it.
const QString startLine = QStringLiteral("💓 启动保活机制，间隔: 30.0秒");

// A keep-alive over a scripted client; the interval is long enough never to tick unless a
// test shortens it, and the retry wait ends only when the test wakes it.
struct KeepAliveFixture : ::testing::Test
{
    void make(KeepAliveOptions options = {})
    {
        manager = std::make_unique<KeepAliveManager>(link, options, sleeper.sleeper());
        // Attached before any start, since the first ping can report its state inside
        // startKeepAlive.
        states = std::make_unique<QSignalSpy>(manager.get(), &KeepAliveManager::connectionStateChanged);
    }

    QList<KeepAliveState> stateList() const
    {
        QList<KeepAliveState> list;
        for (const QList<QVariant>& emitted : *states)
            list.append(emitted.at(0).value<KeepAliveState>());
        return list;
    }

    // filter matches substrings, so this counts the entries that contain the text, which need not
    // be a whole entry.
    int lines(const QString& text) const { return static_cast<int>(logs.entries().filter(text).size()); }

    // Declared first and so destroyed last: the manager logs a stop line when it is destroyed,
    // while the capture still exists.
    log::CaptureSink logs;
    std::shared_ptr<test::ScriptedPeerLink> link = std::make_shared<test::ScriptedPeerLink>();
    test::ManualSleeper sleeper;
    std::unique_ptr<KeepAliveManager> manager;
    std::unique_ptr<QSignalSpy> states;
};

TEST_F(KeepAliveFixture, StopWhenNeverStartedOnlyLogs)
{
    make();
    manager->stopKeepAlive();
    EXPECT_EQ(logs.entries().size(), 1);
    EXPECT_EQ(lines(stopLine), 1);
    EXPECT_TRUE(states->isEmpty());
    EXPECT_FALSE(manager->isRunning());
}

TEST_F(KeepAliveFixture, StartingTwiceKeepsOneTimerAndBeatsOncePerStart)
{
    make();
    manager->startKeepAlive();
    manager->startKeepAlive();
    // Each start stops first, even when nothing is running, so two starts give two stop lines as
    // well as two start lines.
    EXPECT_EQ(lines(stopLine), 2);
    EXPECT_EQ(lines(startLine), 2);
    EXPECT_TRUE(manager->isRunning());
    EXPECT_EQ(link->count(QStringLiteral("ping")), 2);
    EXPECT_EQ(stateList(), (QList{KeepAliveState::alive, KeepAliveState::alive}));
    EXPECT_EQ(lines(QStringLiteral("💓 保活消息发送成功")), 2);
}

TEST_F(KeepAliveFixture, WithoutAConnectionRetriesOnceThenTimesOutBeforeTheFirstTick)
{
    make();
    link->reachable = false;
    manager->startKeepAlive();
    EXPECT_EQ(lines(QStringLiteral("⚠️ 保活消息发送失败: 未建立连接")), 1);
    EXPECT_EQ(lines(QStringLiteral("🔄 保活重试 1/1")), 1);
    ASSERT_EQ(sleeper.waits, QList<std::chrono::milliseconds>{1000ms});
    EXPECT_TRUE(states->isEmpty());

    // The second ping fails too. With the single retry used up, the manager reports the time-out
    // and stops itself, which adds a stop line to the one from the start.
    sleeper.wake();
    EXPECT_EQ(link->count(QStringLiteral("ping")), 2);
    EXPECT_EQ(lines(QStringLiteral("❌ 保活超时，连接可能已断开")), 1);
    EXPECT_EQ(stateList(), QList{KeepAliveState::timeout});
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(lines(stopLine), 2);
}

TEST_F(KeepAliveFixture, ASuccessfulRetryResetsTheCountSoTheNextFailureGetsItsRetryToo)
{
    make({20ms, 1s});
    // In order: the start's ping fails, its retry succeeds, the next tick fails and its retry
    // succeeds. Pings past the end of a script succeed while the link is reachable.
    link->pingScript = {false, true, false, true};
    manager->startKeepAlive();
    ASSERT_EQ(sleeper.waiting, 1);
    sleeper.wake();
    EXPECT_EQ(stateList(), QList{KeepAliveState::alive});
    EXPECT_TRUE(manager->isRunning());

    // The next tick fails once more: one retry again, not a time-out.
    ASSERT_TRUE(waitUntil([&] { return sleeper.waiting == 1; }));
    // Both lines read 1/1: had the count not been reset, this failure would have ended in a
    // time-out.
    EXPECT_EQ(lines(QStringLiteral("🔄 保活重试 1/1")), 2);
    sleeper.wake();
    // Retries can account for two of the reports; the third needs a further tick, which shows that
    // the timer still runs.
    EXPECT_TRUE(waitUntil([&] { return states->size() >= 3; }));
    EXPECT_FALSE(stateList().contains(KeepAliveState::timeout));
    EXPECT_TRUE(manager->isRunning());
}

TEST_F(KeepAliveFixture, AReachablePeerIsReportedAliveOnEveryTick)
{
    make({10ms, 1s});
    manager->startKeepAlive();
    ASSERT_TRUE(waitUntil([&] { return states->size() >= 3; }));
    EXPECT_EQ(stateList().count(KeepAliveState::alive), states->size());
    manager->stopKeepAlive();
    const int pings = link->count(QStringLiteral("ping"));
    // The condition is never met, so this just runs the event loop for 100 ms, ten intervals in
    // which a surviving timer would have pinged.
    waitUntil([] { return false; }, 100ms);
    EXPECT_EQ(link->count(QStringLiteral("ping")), pings);
}

TEST_F(KeepAliveFixture, ARetryOfAStoppedRunIsDropped)
{
    // The old run's retry ends after a new run started: it neither beats nor reports, so a
    // late time-out cannot mark the newly connected peer failed.
    make();
    link->pingScript = {false};
    manager->startKeepAlive();
    ASSERT_EQ(sleeper.waiting, 1);
    // Stopping doesn't end the old run's wait in the sleeper; it is still there to be woken after
    // the new run has begun.
    manager->stopKeepAlive();
    manager->startKeepAlive();
    EXPECT_EQ(stateList(), QList<KeepAliveState>{KeepAliveState::alive});

    sleeper.wake();
    EXPECT_EQ(stateList(), QList<KeepAliveState>{KeepAliveState::alive});
    // One ping from each start; a retry by the old run would have made it three.
    EXPECT_EQ(link->count(QStringLiteral("ping")), 2);
    EXPECT_TRUE(manager->isRunning());
    EXPECT_EQ(lines(QStringLiteral("❌ 保活超时，连接可能已断开")), 0);
}

TEST_F(KeepAliveFixture, DestroyedWhileWaitingToRetry)
{
    make();
    link->reachable = false;
    manager->startKeepAlive();
    ASSERT_EQ(sleeper.waiting, 1);
    // The start has already logged a stop line; clearing leaves just the one from destruction to
    // count.
    logs.clear();
    states.reset();
    manager.reset();
    EXPECT_EQ(lines(stopLine), 1);
    // Ends a wait whose manager is gone. The fixture still holds the link, so the count can show
    // that no second ping was sent.
    sleeper.wake();
    EXPECT_EQ(link->count(QStringLiteral("ping")), 1);
}

} // namespace
} // namespace orvane
