// From a channel card to a playing stream and back, as the app wires it: the live tab in the
// root page over the real IPTV service and a store of its own, a playlist whose channel is a
// clip served on loopback, the real player page on libmpv (software view, no sound), and the
// shared playback history.

#include "IPTVStoreFixture.h"
#include "RenderTestSupport.h"

#include "core/RunTask.h"
#include "core/platform/Log.h"
#include "iptv/IPTVPlayerIntegration.h"
#include "iptv/IPTVService.h"
#include "iptv/LiveTVPages.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerPage.h"
#include "player/PlayerPageArgs.h"
#include "player/PlayerViewModel.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"
#include "shell/ViewStore.h"
#include "support/BackStage.h"
#include "support/ClipServer.h"
#include "support/FocusProbe.h"
#include "support/QuickItems.h"
#include "support/RestoredPreferences.h"
#include "support/ScreenGrab.h"

#include <QCoreApplication>
#include <QQmlProperty>
#include <QTest>

using namespace orvane;
using namespace std::chrono_literals;
using test::FixtureHttpServer;
using test::waitUntil;

namespace {

class LiveTVPlaybackEndToEnd : public test::IPTVStoreFixture
{
protected:
    void SetUp() override
    {
        IPTVStoreFixture::SetUp();
        test::storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::Metal);
        test::useSilentAudioOutput();
        service = std::make_shared<IPTVService>(*manager);
        ViewStore::shared().setIptvService(service);
        RootTabs::shared().clearPages();
        RouteDestinations::shared().clear();
        registerLiveTVPages(RootTabs::shared(), RouteDestinations::shared());
        RouteDestinations::shared().add(QMetaType::fromType<PlayerPageArgs>(), [](const QVariant& value) {
            return RoutePage{QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Player/PlayerPageView.qml")),
                             {{QStringLiteral("route"), value}}};
        });
        historyBefore = IPTVPlayerIntegration::shared().playbackHistory().size();
    }
    void TearDown() override
    {
        root.reset();
        IPTVPlayerIntegration::shared().endPlayback();
        ViewStore::shared().setIptvService(nullptr);
        RootTabs::shared().clearPages();
        RouteDestinations::shared().clear();
    }

    // The item on top of the live tab's stack once its transition ended.
    QQuickItem* top() const
    {
        QQuickItem* item = nullptr;
        waitUntil([&] {
            QQuickItem* stack = test::findItem(root.get(), QStringLiteral("stack_live"));
            item = stack ? qvariant_cast<QQuickItem*>(QQmlProperty::read(stack, "currentItem")) : nullptr;
            return item && !QQmlProperty::read(stack, "busy").toBool();
        });
        return item;
    }

    // Shows the live tab over a playlist of these M3U entries and waits for its grid of cards;
    // the live page, or null.
    QQuickItem* showChannels(const QByteArray& entries)
    {
        playlists.on("GET", "/live.m3u",
                     FixtureHttpServer::Response::make(200, "#EXTM3U\n" + entries, "audio/x-mpegurl"));
        if (!test::runTask(service->addDataSource("Loopback", playlists.url("/live.m3u").toString())).value)
            return nullptr;
        root =
            test::showOnBackStage(engine, window, {}, "  MobileRootPage { objectName: 'root'; focus: true }");
        QQuickItem* page = root ? top() : nullptr;
        if (!page || page->objectName() != "liveTVPage")
            return nullptr;
        const bool grid =
            waitUntil([&] { return QQmlProperty::read(page, "contentState").toString() == "grid"; }, 30s);
        return grid ? page : nullptr;
    }

    // The card holding the window's focus, if any.
    QQuickItem* focusedCard() const
    {
        QQuickItem* at = window.activeFocusItem();
        while (at && at->objectName() != "channelCard")
            at = at->parentItem();
        return at;
    }

    // A channel that opens and plays nothing, played from its card: the page shows its
    // failure card.
    void playChannelThatPlaysNothing(PlayerPage*& player)
    {
        const QString stream = test::ClipServer::shared().indexAtEndWithoutRanges();
        ASSERT_TRUE(showChannels("#EXTINF:-1 group-title=\"News\",Broken News\n" + stream.toUtf8() + "\n"));
        QTest::keyClick(&window, Qt::Key_Down);
        ASSERT_TRUE(test::focusedIn(window, "channelCard"));
        QTest::keyClick(&window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return (player = qobject_cast<PlayerPage*>(top())) != nullptr; }, 30s));
        QQuickItem* card = test::findItem(player, QStringLiteral("failureCard"));
        ASSERT_TRUE(card);
        ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }, 60s));
    }

    // The history, the stored history and the log keep that channel's session as failed.
    void expectRecordedAsFailed(const log::CaptureSink& logs) const
    {
        const auto& history = IPTVPlayerIntegration::shared().playbackHistory();
        ASSERT_EQ(history.size(), historyBefore + 1);
        EXPECT_EQ(history.last().channel->displayName(), "Broken News");
        EXPECT_EQ(history.last().failure, QStringLiteral("no audio or video data played"));
        const QByteArray stored =
            UserDefaults::standard().data(IPTVPlayerIntegration::historyKey).value_or("");
        EXPECT_TRUE(stored.contains(R"("failure":"no audio or video data played")")) << stored.toStdString();
        EXPECT_TRUE(logs.contains("❌ IPTV Error - End IPTV playback [Broken News - Duration: "));
        EXPECT_TRUE(logs.contains("no audio or video data played"));
        EXPECT_FALSE(logs.contains("✅ IPTV Success - End IPTV playback"));
    }

    test::RestoredPreferences preferences;
    std::shared_ptr<IPTVService> service;
    FixtureHttpServer playlists;
    qsizetype historyBefore = 0;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
};

} // namespace

TEST_F(LiveTVPlaybackEndToEnd, ACardPlaysItsChannelOnThePlayerPageAndBackReturnsToIt)
{
    const QString stream = test::ClipServer::shared().smallVideo();
    ASSERT_TRUE(showChannels("#EXTINF:-1 group-title=\"News\",Clip News\n" + stream.toUtf8() +
                             "\n#EXTINF:-1 group-title=\"News\",Other News\n"
                             "http://127.0.0.1:9/other.ts\n"));

    // The tab bar keeps the remote while the page loads; Down hands it to the grid's first
    // card, "Clip News" in name order.
    ASSERT_TRUE(test::focusedIn(window, "tabBar"));
    QTest::keyClick(&window, Qt::Key_Down);
    ASSERT_TRUE(test::focusedIn(window, "channelCard"));
    QQuickItem* card = focusedCard();
    ASSERT_TRUE(card);
    ASSERT_EQ(QQmlProperty::read(card, "name").toString(), "Clip News");
    test::grabScreen(window, "live-e2e-card");

    QTest::keyClick(&window, Qt::Key_Return);
    PlayerPage* player = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (player = qobject_cast<PlayerPage*>(top())) != nullptr; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return player->viewModel()->mediaPlaybackState()->progress() > 0; }, 60s));
    ASSERT_TRUE(IPTVPlayerIntegration::shared().currentPlaybackSession());
    EXPECT_EQ(IPTVPlayerIntegration::shared().currentPlaybackSession()->channel->streamUrl, stream);
    test::grabScreen(window, "live-e2e-playing");

    // Back closes the page, which ends the session into the stored history.
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return top() && top()->objectName() == "liveTVPage"; }, 30s));
    ASSERT_TRUE(waitUntil([] { return !IPTVPlayerIntegration::shared().currentPlaybackSession(); }));
    const auto& history = IPTVPlayerIntegration::shared().playbackHistory();
    ASSERT_EQ(history.size(), historyBefore + 1);
    EXPECT_EQ(history.last().channel->displayName(), "Clip News");
    EXPECT_EQ(history.last().channel->streamUrl, stream);
    ASSERT_TRUE(history.last().endTime);
    EXPECT_GE(*history.last().endTime, history.last().startTime);
    const QByteArray stored = UserDefaults::standard().data(IPTVPlayerIntegration::historyKey).value_or("");
    EXPECT_TRUE(stored.contains("\"channelName\":\"Clip News\"")) << stored.toStdString();

    // The focus is back on the card it left from.
    ASSERT_TRUE(test::focusedIn(window, "channelCard"));
    QQuickItem* focused = focusedCard();
    ASSERT_TRUE(focused);
    EXPECT_EQ(QQmlProperty::read(focused, "name").toString(), "Clip News");
    test::grabScreen(window, "live-e2e-back");
}

// A channel that opens and plays nothing: the player page tells why, and the history and the
// log keep the session as failed.
TEST_F(LiveTVPlaybackEndToEnd, AChannelThatPlaysNothingShowsTheFailureAndIsRecordedAsFailed)
{
    log::CaptureSink logs;
    PlayerPage* player = nullptr;
    playChannelThatPlaysNothing(player);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(test::findItem(player, QStringLiteral("failureReason"))->property("text").toString(),
              QCoreApplication::translate("PlaybackFailureText",
                                          "The video holds no sound or picture the player can play."));
    test::grabScreen(window, "live-e2e-failure");

    // The card's Back leaves, which ends the session as failed.
    ASSERT_TRUE(waitUntil([&] { return test::focusedIn(window, "failureBack"); }));
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return top() && top()->objectName() == "liveTVPage"; }, 30s));
    ASSERT_TRUE(waitUntil([] { return !IPTVPlayerIntegration::shared().currentPlaybackSession(); }));
    expectRecordedAsFailed(logs);
}

// The app quits while the card is up: the session the quit closes is still a failed one.
TEST_F(LiveTVPlaybackEndToEnd, AQuitUnderTheFailureCardRecordsTheSessionAsFailed)
{
    log::CaptureSink logs;
    PlayerPage* player = nullptr;
    playChannelThatPlaysNothing(player);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    EXPECT_FALSE(IPTVPlayerIntegration::shared().currentPlaybackSession());
    expectRecordedAsFailed(logs);
}
