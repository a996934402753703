/*
 * Tests which comments the scheduler puts on screen, in which lanes and for how long, by reading
 * the model's active item list without any QML. A report of the media time may start a pass, which
 * takes the comments of a time window and gives each a lane; a timer removes items ten seconds
 * after they appeared. Media time and the scheduler's clock are separate, so report() and
 * time.advance() have to be called in step where a test depends on both. The last test runs on the
 * model's default clock and covers its destruction with work pending.
 */
#include "DanmakuService.h"
#include "FakeSchedulerTime.h"

#include "core/platform/Log.h"
#include "danmaku/DanmakuViewModel.h"
#include "settings/LanguageSettings.h"
#include "support/StartTask.h"

#include <QColor>
#include <QCoreApplication>
#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace orvane {
namespace {

class DanmakuScheduler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::useAsCommentService(server);
        makeModel();
    }
    // A new model; its first pass, at 0, runs at once.
    void makeModel()
    {
        // Replaces the model before it, if there is one. The connection is made ahead of flush()
        // so that a reset during the first pass is counted too.
        model = std::make_unique<DanmakuViewModel>(LanguageSettings::shared(), time.clock());
        QObject::connect(model->activeItems(), &QAbstractItemModel::modelReset, [this] { ++resets; });
        flush();
    }
    // A reset would make a view rebuild its delegates, and running comments would start over.
    void TearDown() override { EXPECT_EQ(resets, 0) << "the item list is only changed row by row"; }

    void flush() { QCoreApplication::sendPostedEvents(model.get(), QEvent::MetaCall); }

    // Loads (time, text) comments as the comments of a new episode.
    void load(const QList<std::pair<QString, QString>>& comments)
    {
        // A new number gives each load its own path on the server, so an earlier answer cannot be
        // served for it.
        const qint64 episode = ++episodes;
        server.on("GET", "/api/v2/comment/" + QByteArray::number(episode),
                  test::jsonAnswer(test::commentsAnswer(comments)));
        ASSERT_TRUE(test::finish(model->loadDanmaku(DanDanAnime{}, DanDanEpisode{episode})));
        ASSERT_EQ(model->comments().size(), comments.size());
    }

    void report(float mediaTime)
    {
        model->updateTime(mediaTime);
        flush();
    }

    QStringList texts() const
    {
        QStringList shown;
        for (const DanmakuItem& item : model->activeItems()->items())
            shown.append(item.comment.content);
        return shown;
    }
    // In the same order as texts(), so the two lists pair up by index.
    QList<int> lanes() const
    {
        QList<int> taken;
        for (const DanmakuItem& item : model->activeItems()->items())
            taken.append(item.lane);
        return taken;
    }

    test::FixtureHttpServer server;
    test::FakeSchedulerTime time;
    std::unique_ptr<DanmakuViewModel> model;
    qint64 episodes = 0;
    int resets = 0;
};

// Half-open range of media time: from belongs to it, to does not.
struct Window
{
    float from;
    float to;
};

TEST_F(DanmakuScheduler, EachPassTakesTheCommentsOfItsWindowAndNoneIsSkippedInForwardPlay)
{
    struct Case
    {
        const char* name;
        QList<float> reports;
        QList<Window> windows;
    };
    // The pass at 0 runs when the model is made: 0.5 is within a second of it.
    // clang-format off
    const Case cases[] = {
        {"the first pass ran at 0", {0.5f, 1.0f}, {{1.0f, 2.0f}}},
        {"whole seconds", {10.0f, 10.5f, 11.0f}, {{10.0f, 11.0f}, {11.0f, 12.0f}}},
        {"reports between seconds", {10.0f, 10.3f, 10.6f, 10.9f, 11.2f}, {{10.0f, 11.0f}, {11.0f, 12.2f}}},
        {"two seconds on is still forward play", {10.0f, 12.0f}, {{10.0f, 11.0f}, {11.0f, 13.0f}}},
        {"a jump over two seconds", {10.0f, 15.0f}, {{10.0f, 11.0f}, {15.0f, 16.0f}}},
        {"a seek back", {100.0f, 20.0f, 20.9f, 21.5f}, {{100.0f, 101.0f}, {20.0f, 21.0f}, {21.0f, 22.5f}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time of the last pass would otherwise carry over from the case before.
        makeModel();
        QList<std::pair<QString, QString>> comments;
        // One comment every tenth of a second from 0 to 110, each with its own text so that the
        // rule on repeats holds none back.
        for (int tenth = 0; tenth <= 1100; ++tenth)
            comments.append({QString::number(float(tenth) / 10), QStringLiteral("c%1").arg(tenth)});
        load(comments);
        for (const float reported : c.reports)
            report(reported);

        QSet<QString> expected;
        for (const auto& [at, text] : comments) {
            const float t = at.toFloat();
            for (const Window& window : c.windows) {
                if (window.from <= t && t < window.to)
                    expected.insert(text);
            }
        }
        const QStringList shown = texts();
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), expected);
        // The sets would hide a comment shown twice; the count does not.
        EXPECT_EQ(shown.size(), expected.size());
    }
}

TEST_F(DanmakuScheduler, AWindowStartsAtItsTimeAndEndsBeforeOneSecondLater)
{
    load({{"4.999", "before"}, {"5", "at"}, {"5.999", "last"}, {"6", "after"}, {"5.5", "middle"}});
    report(5.0f);
    // In the service's order within the window.
    EXPECT_EQ(texts(), (QStringList{"at", "last", "middle"}));
}

TEST_F(DanmakuScheduler, ARepeatOfACommentOnScreenWaitsTwoSeconds)
{
    load({{"5", "same"},
          {"5.2", "caf\u00e9"},
          {"5.5", "twin"},
          {"5.5", "twin"},
          {"6.9", "same"},
          {"7", "same"},
          {"6.2", "cafe\u0301"}});
    report(5.0f);
    // The twins arrive in the same pass and do not hold each other back.
    EXPECT_EQ(texts(), (QStringList{"same", "caf\u00e9", "twin", "twin"}));
    EXPECT_EQ(lanes(), (QList<int>{0, 1, 2, 3}));
    // This pass covers 6.0 up to 7.5, so both later "same" and the other spelling of the accent
    // are candidates.
    report(6.5f);
    // 6.9 is 1.9 s from the "same" on screen, 7.0 is 2.0 s; the accent written as a
    // combining mark is the same text.
    EXPECT_EQ(texts(), (QStringList{"same", "caf\u00e9", "twin", "twin", "same"}));
    EXPECT_EQ(model->activeItems()->items().last().comment.time, 7.0f);
}

TEST_F(DanmakuScheduler, ItemsLeaveAfterTenSecondsAndFreeOnlyTheLanesTheyMarked)
{
    // Fifteen comments fill the fifteen lanes, one more finds them all taken, eight come once they
    // are free, and the last shows which lanes are still marked.
    QList<std::pair<QString, QString>> comments;
    for (int i = 0; i < 15; ++i)
        comments.append({"10.5", QStringLiteral("first%1").arg(i)});
    comments.append({QStringLiteral("11.5"), QStringLiteral("sixteenth")});
    for (int i = 0; i < 8; ++i)
        comments.append({"12.5", QStringLiteral("third%1").arg(i)});
    comments.append({QStringLiteral("13.5"), QStringLiteral("fourth")});
    load(comments);

    report(10.0f);
    ASSERT_EQ(model->activeItems()->count(), 15);
    EXPECT_EQ(lanes(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    ASSERT_EQ(time.dueAt(), time.now + 10.0);

    time.advance(5);
    report(11.0f);
    // Every lane is busy: a random one, left unmarked.
    EXPECT_EQ(time.randomDraws, 1);
    EXPECT_EQ(lanes().last(), 7);

    time.advance(5);
    EXPECT_EQ(texts(), QStringList{"sixteenth"});
    // The sixteenth appeared five seconds after the others, so it has five left.
    EXPECT_EQ(time.dueAt(), time.now + 5.0);

    time.advance(1);
    report(12.0f);
    // Lane 7 is in use twice, since the sixteenth never marked it.
    EXPECT_EQ(lanes(), (QList<int>{7, 0, 1, 2, 3, 4, 5, 6, 7}));

    // The sixteenth leaves; lane 7 stays with the item that marked it.
    time.advance(4);
    EXPECT_EQ(model->activeItems()->count(), 8);
    report(13.0f);
    // Had the sixteenth freed lane 7 on leaving, this would be 7.
    EXPECT_EQ(lanes().last(), 8);
    EXPECT_EQ(time.randomDraws, 1);
}

TEST_F(DanmakuScheduler, AnItemAPassTookOffIsNotRemovedAgainByTheTimer)
{
    load({{"10.5", "old"}, {"21.5", "new"}, {"22.5", "newer"}});
    report(10.0f);
    ASSERT_EQ(lanes(), QList<int>{0});

    // The pass finds "old" past its ten seconds before the timer has run.
    time.advanceHoldingTimer(10.5);
    report(21.0f);
    EXPECT_EQ(texts(), QStringList{"new"});
    EXPECT_EQ(lanes(), QList<int>{0});
    // A timer going off early takes nothing and is armed again.
    time.fireTimer();
    EXPECT_EQ(texts(), QStringList{"new"});
    EXPECT_EQ(time.dueAt(), time.now + 10.0);

    report(22.0f);
    // Freeing the lane of "old" a second time would have given lane 0, still held by "new", to
    // "newer".
    EXPECT_EQ(lanes(), (QList<int>{0, 1}));
}

TEST_F(DanmakuScheduler, AFreedLaneGoesToTheNextCommentLowestFirst)
{
    load({{"10.5", "a"}, {"11.5", "b"}, {"12.5", "c"}, {"23.5", "d"}});
    report(10.0f);
    time.advance(1);
    report(11.0f);
    time.advance(1);
    report(12.0f);
    EXPECT_EQ(lanes(), (QList<int>{0, 1, 2}));
    time.advance(8.5); // "a" has left, lane 0 is free
    // At 10.5 s "a" is gone, while "b" is at 9.5 s and "c" at 8.5 s.
    EXPECT_EQ(texts(), (QStringList{"b", "c"}));
    report(23.0f);
    EXPECT_EQ(lanes(), (QList<int>{1, 2, 0}));
}

// In plain forward play, a report at 11.5 after a pass at 10.0 would reach back to 11.0 and show
// the comment at 11.2. After hiding, the window is 11.5 up to 12.5, so what went by meanwhile is
// not caught up.
TEST_F(DanmakuScheduler, HiddenCommentsLeaveAndTheFirstPassAfterStartsAtItsReport)
{
    load({{"10.5", "shown"}, {"11.2", "missed while hidden"}, {"11.6", "after"}});
    report(10.0f);
    ASSERT_EQ(texts(), QStringList{"shown"});

    model->toggleVisibility();
    EXPECT_FALSE(model->isVisible());
    report(10.5f);
    EXPECT_EQ(model->activeItems()->count(), 0);
    EXPECT_FALSE(time.dueAt());

    model->toggleVisibility();
    report(10.8f); // within a second of the last pass
    EXPECT_EQ(model->activeItems()->count(), 0);
    report(11.5f);
    EXPECT_EQ(texts(), QStringList{"after"});
    EXPECT_EQ(lanes(), QList<int>{0});
}

TEST_F(DanmakuScheduler, ItemsOfTheLastEpisodeScrollOnAfterALoad)
{
    load({{"10.5", "episode one"}});
    report(10.0f);
    ASSERT_EQ(texts(), QStringList{"episode one"});

    // Loading replaces the comments to come but not the items on screen, which keep their lanes;
    // the new comment therefore gets lane 1.
    load({{"11.5", "episode two"}});
    EXPECT_EQ(texts(), QStringList{"episode one"});
    report(11.0f);
    EXPECT_EQ(texts(), (QStringList{"episode one", "episode two"}));
    EXPECT_EQ(lanes(), (QList<int>{0, 1}));
}

TEST_F(DanmakuScheduler, TheItemListSaysWhatEachItemShows)
{
    server.on("GET", "/api/v2/comment/9",
              test::jsonAnswer(R"({"count":1,"comments":[{"cid":1,"p":"10.5,5,16711935,u","m":"彈幕"}]})"));
    ASSERT_TRUE(test::finish(model->loadDanmaku(DanDanAnime{}, DanDanEpisode{9})));
    report(10.0f);
    const DanmakuItemModel& items = *model->activeItems();
    ASSERT_EQ(items.rowCount(), 1);
    const QModelIndex row = items.index(0);
    const QHash<int, QByteArray> roles = items.roleNames();
    EXPECT_EQ(items.data(row, roles.key("text")).toString(), "彈幕");
    // 16711935 is 0xff00ff.
    EXPECT_EQ(items.data(row, roles.key("color")).value<QColor>(), QColor(255, 0, 255));
    EXPECT_EQ(items.data(row, roles.key("lane")).toInt(), 0);
    EXPECT_FALSE(QUuid::fromString(items.data(row, roles.key("id")).toString()).isNull());
    // The start is on the scheduler's clock, not the comment's media time of 10.5.
    EXPECT_EQ(items.at(0).startTime, time.now);
    EXPECT_EQ(items.at(0).comment.type, ORVXCommentPosition::top);
}

TEST(DanmakuViewModel, ADroppedModelLeavesItsPendingWorkUndone)
{
    test::FixtureHttpServer server;
    test::useAsCommentService(server);
    test::HeldAnswer held(test::jsonAnswer(test::commentsAnswer({{"0.5", "late"}})));
    server.on("GET", "/api/v2/comment/1", test::jsonAnswer(test::commentsAnswer({{"0.5", "a"}})));
    server.on("GET", "/api/v2/comment/2", held.handler());

    auto model = std::make_unique<DanmakuViewModel>(LanguageSettings::shared());
    ASSERT_TRUE(test::finish(model->loadDanmaku(DanDanAnime{}, DanDanEpisode{1})));
    // Going to 1.0 and back makes 0.0 a seek back, whose window of 0 up to 1 holds the comment at
    // 0.5. A report of 0.0 alone would be within a second of the first pass.
    model->updateTime(1.0f);
    model->updateTime(0.0f);
    ASSERT_TRUE(test::waitUntil([&] { return model->activeItems()->count() == 1; }));

    log::CaptureSink log;
    const std::shared_ptr<bool> loaded = test::start(model->loadDanmaku(DanDanAnime{}, DanDanEpisode{2}));
    ASSERT_TRUE(server.waitForRequests(2));
    model->updateTime(5.0f); // a queued pass
    model.reset();           // with a removal timer armed too
    held.release();
    // The load has to finish even with its model gone, or whoever awaits it would wait for ever.
    ASSERT_TRUE(test::waitUntil([&] { return *loaded; }));
    // Gives calls left in the queue the chance to run, and to log, before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.entries().isEmpty());
}

} // namespace
} // namespace orvane
