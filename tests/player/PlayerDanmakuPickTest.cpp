// An episode picked in the danmaku sheet, loaded through the overlay's actions, against a
// local server in the comment service's place.
#include "core/platform/Log.h"
#include "danmaku/DanmakuViewModel.h"
#include "player/PlayerEventActions.h"
#include "player/PlayerViewModel.h"
#include "settings/OtherSettings.h"
#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace orvane {
namespace {

const QByteArray oneComment = R"({"count":1,"comments":[{"cid":1,"p":"1,1,16777215,u","m":"hello"}]})";

test::HttpResponse commentsAnswer()
{
    return test::HttpResponse::make(200, oneComment, "application/json");
}

class PlayerDanmakuPick : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OtherSettings::shared().setDanmakuBaseAddress(server.url().toString());
        actions.setViewModel(player.get());
    }

    void pick() { actions.selectDanmaku({{"animeId", 1}, {"animeTitle", "Orbit"}}, {{"episodeId", 3}}); }

    test::FixtureHttpServer server;
    std::shared_ptr<PlayerViewModel> player = std::make_shared<PlayerViewModel>();
    PlayerEventActions actions;
    log::CaptureSink log;
};

TEST_F(PlayerDanmakuPick, AnOpenPlayerStoresThePickAndSaysSo)
{
    server.on("GET", "/api/v2/comment/3", commentsAnswer());
    pick();
    ASSERT_TRUE(test::waitUntil([&] { return log.contains(QStringLiteral("已加载弹幕: Orbit - 第3集")); }));
    ASSERT_EQ(player->danmakuViewModel()->comments().size(), 1);
    EXPECT_EQ(player->danmakuViewModel()->comments().first().content, "hello");
}

TEST_F(PlayerDanmakuPick, APlayerClosedMidDownloadLetsItsSchedulerGoAndLogsNothing)
{
    test::HeldAnswer held(commentsAnswer());
    server.on("GET", "/api/v2/comment/3", held.handler());
    pick();
    ASSERT_TRUE(server.waitForRequests(1));
    const QPointer<DanmakuViewModel> scheduler(player->danmakuViewModel().get());

    player.reset();
    // The pick under way does not keep the closed player's scheduler.
    EXPECT_TRUE(scheduler.isNull());
    held.release();
    // Its request was ended: the connection is gone once the server has let go of it.
    ASSERT_TRUE(test::waitUntil([&] { return server.openConnections() == 0; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(log.contains(QStringLiteral("已加载弹幕")));
    EXPECT_FALSE(log.contains(QStringLiteral("danmaku comments")));
}

} // namespace
} // namespace orvane
