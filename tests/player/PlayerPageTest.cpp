// The whole player page as the router opens it, on the real libmpv engine (software
// render path, no sound output) and the real media-server client, against a loopback
// server that answers playback information, episodes and playback reports and streams an
// ffmpeg clip.
#include "ClosingNavigator.h"
#include "PageWindow.h"
#include "PlayerFixture.h"
#include "PlayerStage.h"

#include "RenderTestSupport.h"

#include "core/platform/Log.h"
#include "danmaku/DanmakuService.h"

#include "core/registry/BeanContainer.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "model/ORVXMediaUserData.h"
#include "model/SiteModel.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerDelegate.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPage.h"
#include "player/PlayerPageController.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerViewModel.h"
#include "player/TabBarVisibility.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "server/PlayerTrackingService.h"
#include "server/ServerApiCompat.h"
#include "settings/AppearancesSettings.h"
#include "support/ClipServer.h"
#include "support/FixtureHttpServer.h"
#include "support/RestoredPreferences.h"
#include "support/ScreenGrab.h"
#include "support/TestMedia.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace orvane;
using test::FixtureHttpServer;
using test::waitUntil;

namespace {

constexpr auto pagePlayTimeout = std::chrono::seconds(60);

class PageTabBarRecorder final : public TabBarVisibility
{
public:
    std::optional<bool> visible;
    void setVisible(bool value) override { visible = value; }
};

QByteArray episodeJson(const char* id, const char* name)
{
    return QByteArray(R"({"Id":")") + id + R"(","Name":")" + name +
           R"(","Type":"Episode","SeriesName":"Demo Series","SeriesId":"s1","SeasonId":"se1",)"
           R"("UserData":{"PlaybackPositionTicks":0,"IsFavorite":false,"Played":false}})";
}

// An Emby server on 127.0.0.1 with one series of three episodes; "ep-2" streams the clip,
// "ep-404" a stream the server does not have, "ep-noindex" an mp4 with its index at the end
// that the server answers whole to every request, which opens and cannot be played.
struct EmbyServer
{
    FixtureHttpServer server;
    // While false, playback information waits (at most a minute) before it is answered.
    std::atomic<bool> answerPlayback = true;

    EmbyServer()
    {
        server.serveFile("/stream/ep-2.mkv", test::TestMedia::multiTrackVideo(), "video/x-matroska");
        QFile indexAtEnd(test::TestMedia::indexAtEndVideo());
        EXPECT_TRUE(indexAtEnd.open(QIODevice::ReadOnly));
        server.on("GET", "/stream/ep-noindex.mkv",
                  FixtureHttpServer::Response::make(200, indexAtEnd.readAll(), "video/mp4"));
        for (const char* id : {"ep-2", "ep-404", "ep-noindex"}) {
            const QByteArray stream =
                server.url(QStringLiteral("/stream/%1.mkv").arg(id)).toString().toUtf8() +
                "?Static=true&api_key=t0k";
            const auto answer = FixtureHttpServer::Response::json(
                R"({"PlaySessionId":"ps-1","MediaSources":[{"Id":"src-)" + QByteArray(id) +
                R"(","Container":"mkv","DirectStreamUrl":")" + stream + R"(",
                   "SupportsDirectPlay":true,"MediaStreams":[]}]})");
            server.on("POST", QByteArray("/emby/Items/") + id + "/PlaybackInfo", [this, answer](const auto&) {
                for (int wait = 0; wait < 6000 && !answerPlayback; ++wait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return answer;
            });
        }
        server.on("GET", "/emby/Shows/s1/Episodes",
                  FixtureHttpServer::Response::json(
                      "{\"Items\":[" + episodeJson("ep-1", "One") + "," + episodeJson("ep-2", "Two") + "," +
                      episodeJson("ep-3", "Three") + "],\"TotalRecordCount\":3}"));
        for (const char* report :
             {"/emby/Sessions/Playing", "/emby/Sessions/Playing/Progress", "/emby/Sessions/Playing/Stopped"})
            server.on("POST", report, FixtureHttpServer::Response::make(204));
    }

    QString address() const { return server.url().toString().chopped(1); }
    QString stream(const char* id) const
    {
        return server.url(QStringLiteral("/stream/%1.mkv").arg(id)).toString() + "?Static=true&api_key=t0k";
    }
    qsizetype reports(const char* path) const { return server.requestsTo(QByteArray("/emby") + path).size(); }
};

// What the media launcher pushes for an episode the viewer stopped at `resume` seconds.
PlayerPageArgs launchArgs(const EmbyServer& emby, const char* id, qint64 resume)
{
    ORVXMediaModel media;
    media.id = QString::fromLatin1(id);
    media.title = QStringLiteral("Two");
    media.seriesName = QStringLiteral("Demo Series");
    media.seriesId = QStringLiteral("s1");
    media.seasonId = QStringLiteral("se1");
    ORVXMediaUserData userData;
    userData.playbackPositionTicks = resume;
    media.userData = userData;
    auto playback = std::make_shared<ORVXEmbyPlaybackModel>();
    ORVXEmbyMediaSource source;
    source.ID = QStringLiteral("src-") + id;
    source.directStreamUrl = emby.stream(id);
    playback->mediaSources = QList{source};
    playback->sessionId = QStringLiteral("ps-1");
    auto tracking = std::make_shared<ORVXMediaPlaybackTrackingData>();
    tracking->mediaId = media.id;
    tracking->media = media;
    tracking->ref = playback;
    return PlayerPageArgs(emby.stream(id), tracking, double(resume));
}

using test::PageWindow;

// The remote on the page's window: where it is, and keys that wait for what they open.
struct PageRemote
{
    PageWindow& shown;

    // The remote is on the item or on something inside it.
    bool isOn(const char* name) const
    {
        QQuickItem* item = shown.item(QString::fromLatin1(name));
        QQuickItem* on = shown.window.activeFocusItem();
        return item && on && (item == on || item->isAncestorOf(on));
    }
    bool focused(const char* name) const
    {
        return waitUntil([&] { return isOn(name); });
    }
    bool gone(const char* name) const
    {
        return waitUntil([&] { return shown.item(QString::fromLatin1(name)) == nullptr; });
    }
    // The remote's Enter on a button of the bar, or on the item it is on.
    bool enter(const char* on, const char* opens) const
    {
        if (on) {
            QQuickItem* item = shown.item(QString::fromLatin1(on));
            if (!item)
                return false;
            item->forceActiveFocus();
        }
        QTest::keyClick(&shown.window, Qt::Key_Return);
        return focused(opens);
    }
    bool downTo(const char* name) const
    {
        for (int i = 0; i < 40 && !isOn(name); ++i)
            QTest::keyClick(&shown.window, Qt::Key_Down);
        return focused(name);
    }
    // The track panel opened from the bar, once it has put the remote on the track in use:
    // a key before that would race the panel for the remote.
    bool openTrackPanel() const
    {
        return enter("tracksButton", "trackFlick") && waitUntil([&] {
                   QQuickItem* flick = shown.item(QStringLiteral("trackFlick"));
                   QQuickItem* on = shown.window.activeFocusItem();
                   return flick && on && flick != on && flick->isAncestorOf(on);
               });
    }
};

// A layer the viewer opened: the item it shows while it is on top, and the item the remote
// is on once it closed.
struct OpenLayer
{
    const char* shows;
    const char* focusAfter;
};

// What the viewer can have open over the playing video, from the bottom up, and the keys
// that open it.
struct LayerCase
{
    const char* name;
    std::function<bool(const PageRemote&)> open;
    QList<OpenLayer> layers;
};

QList<LayerCase> openLayerCases()
{
    return {
        {"track panel",
         [](const PageRemote& remote) { return remote.openTrackPanel(); },
         {{"trackFlick", "tracksButton"}}},
        {"playlist panel",
         [](const PageRemote& remote) { return remote.enter("playlistButton", "playlist"); },
         {{"playlist", "playlistButton"}}},
        {"options menu",
         [](const PageRemote& remote) { return remote.enter("optionsButton", "menuEntries"); },
         {{"playerContextMenu", "optionsButton"}}},
        // The speeds are the menu's first entry.
        {"speed list of the options menu",
         [](const PageRemote& remote) {
             return remote.enter("optionsButton", "menuEntries") && remote.enter(nullptr, "submenu-speed");
         },
         {{"playerContextMenu", "optionsButton"}, {"submenu-speed", "menuEntries"}}},
        {"comment search over the track panel",
         [](const PageRemote& remote) {
             return remote.openTrackPanel() && remote.downTo("danmakuSearchRow") &&
                    remote.enter(nullptr, "searchInput");
         },
         {{"trackFlick", "tracksButton"}, {"danmakuSearchView", "danmakuSearchRow"}}},
    };
}

class PlayerPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::Metal);
        test::useSilentAudioOutput();
        facade = makeServerApiCompat(SiteModel::SiteType::emby,
                                     {{"url", emby.address()}, {"uid", "u1"}, {"token", "t0k"}});
        BeanContainer::shared().setBean<IApiCompat>(facade);
        TabBarVisibility::installShared(&tabBar);
    }
    // Reports still on their way hold the client; it must go while the application runs.
    void TearDown() override
    {
        BeanContainer::shared().removeBean<IApiCompat>(facade.get());
        EXPECT_TRUE(waitUntil([&] { return facade.use_count() == 1; }));
        // The places these plays stored, gone as they were before.
        for (const char* item : {"ep-1", "ep-2", "ep-404", "ep-noindex"})
            TVPlaybackPositionManager::shared().clearPosition(QString::fromLatin1(item));
    }

    // The page plays `id`: its answer taken and its first position told.
    static bool playing(const PageWindow& shown, const QString& id)
    {
        const std::shared_ptr<PlayerTrackingService> tracking = shown.page->controller()->tracking();
        const std::optional<ORVXEmbyPlaybackData> data = tracking ? tracking->playbackData() : std::nullopt;
        return data && data->ItemId == id && shown.page->controller()->delegate()->playbackConfirmed();
    }

    // The first episode streams the long clip as the second does.
    void serveTheFirstEpisode()
    {
        ASSERT_TRUE(
            emby.server.serveFile("/stream/ep-1.mkv", test::TestMedia::longVideo(), "video/x-matroska"));
        emby.server.on("POST", "/emby/Items/ep-1/PlaybackInfo",
                       FixtureHttpServer::Response::json(
                           R"({"PlaySessionId":"ps-1","MediaSources":[{"Id":"src-ep-1","Container":"mkv",)"
                           R"("DirectStreamUrl":")" +
                           emby.stream("ep-1").toUtf8() +
                           R"(","SupportsDirectPlay":true,"MediaStreams":[]}]})"));
    }

    // The bar style, the player and the hidden tab bar setting of earlier tests of the same
    // process are not this test's.
    test::RestoredPreferences preferences;
    EmbyServer emby;
    std::shared_ptr<IApiCompat> facade;
    PageTabBarRecorder tabBar;
};

} // namespace

TEST_F(PlayerPageTest, PlaysAServerItemFromItsPositionAndReportsStoppedWhenClosed)
{
    // A video played to its end keeps no position (and offers the next episode). On a loaded
    // machine the engine's reports can reach the page seconds after the engine made them, so
    // this play has a minute of video, and it is paused at the first position the page hears.
    ASSERT_TRUE(emby.server.serveFile("/stream/ep-2.mkv", test::TestMedia::longVideo(), "video/x-matroska"));
    for (const auto style : {ControlBarStyle::OrvaneStyle, ControlBarStyle::AppleStyle}) {
        const bool apple = style == ControlBarStyle::AppleStyle;
        SCOPED_TRACE(apple ? "Apple-style bar" : "classic bar");
        AppearancesSettings::shared().setControlBarStyle(style);
        emby.server.clearRequests();
        PageWindow shown(launchArgs(emby, "ep-2", 2), PageWindow::AtFirstPosition::pauses);
        ASSERT_TRUE(shown.page);
        EXPECT_EQ(tabBar.visible, std::optional(false));
        // The page plays the address the launcher handed it from the resume point: the first
        // position the engine tells is there, not at the beginning.
        ASSERT_TRUE(
            waitUntil([&] { return shown.firstProgress && !shown.viewModel().playbackState()->isLoading(); },
                      pagePlayTimeout));
        EXPECT_GE(*shown.firstProgress, 1.9);
        ASSERT_TRUE(waitUntil([&] { return !shown.viewModel().playbackState()->isPlaying(); }));
        // The season's episodes come in their own answer, which a loaded machine may not have
        // read yet.
        EXPECT_TRUE(waitUntil([&] { return shown.viewModel().mediaState()->playlist().size() == 3; }));
        ASSERT_TRUE(waitUntil([&] { return !shown.danmakuSearches.isEmpty(); }));
        EXPECT_EQ(shown.danmakuSearches, (QList<std::pair<QString, int>>{{"Demo Series", 1}}));
        // One press, one play session: the answer the launcher had is not asked for again,
        // and the stream is opened once.
        EXPECT_TRUE(emby.server.requestsTo("/emby/Items/ep-2/PlaybackInfo").isEmpty());
        // The start report leaves at the first position the engine confirms; on a loaded
        // machine it may still be on its way.
        EXPECT_TRUE(waitUntil([&] { return emby.reports("/Sessions/Playing") >= 1; }));
        EXPECT_EQ(emby.reports("/Sessions/Playing"), 1);
        EXPECT_NE(shown.item(apple ? "appleStyleBar" : "classicStyleBar"), nullptr);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* play = shown.item("playPauseButton");
            return play && play->hasActiveFocus();
        }));
        test::grabScreen(shown.window, apple ? "player-page-apple-style-bar" : "player-page-classic-bar");

        const double progress = shown.viewModel().mediaPlaybackState()->progress();
        // A keyboard's Escape and a remote's Back key both leave the page.
        QTest::keyClick(&shown.window, apple ? Qt::Key_Back : Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return shown.page.isNull(); }));
        ASSERT_TRUE(waitUntil([&] { return emby.reports("/Sessions/Playing/Stopped") == 1; }));
        EXPECT_EQ(tabBar.visible, std::optional(true));
        const auto saved = TVPlaybackPositionManager::shared().getPosition(QStringLiteral("ep-2"));
        ASSERT_TRUE(saved);
        EXPECT_GE(saved->position, progress);
    }
}

TEST_F(PlayerPageTest, OnOpenGLTheVideoIsDrawnUnderThePageAndShowsThroughIt)
{
    // libmpv draws into the window before the scene; the page must then leave its own
    // black fill out, or it would cover the picture.
    test::storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::OpenGL);
    PageWindow shown(launchArgs(emby, "ep-2", 0));
    ASSERT_TRUE(shown.page);
    if (shown.window.rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
        GTEST_SKIP() << "the libmpv view that draws into the window needs OpenGL";
    ASSERT_TRUE(waitUntil([&] { return shown.page->videoUnderScene(); }, pagePlayTimeout));
    QImage screen;
    const QRectF all(QPointF(0, 0), QSizeF(shown.window.size()));
    EXPECT_TRUE(waitUntil(
        [&] {
            screen = shown.window.grabWindow();
            return test::missingColourBars(screen, all).isEmpty();
        },
        pagePlayTimeout))
        << test::missingColourBars(screen, all).join(u' ').toStdString();
    // Paused, with the control bar over it: every frame the window draws still has the
    // picture, not only those that bring a new one. The clip's moving grey square may stand
    // over one bar of the still picture; a black or stale frame misses several.
    shown.page->callbacks()->pause();
    ASSERT_TRUE(waitUntil([&] { return !shown.viewModel().playbackState()->isPlaying(); }));
    for (int frame = 0; frame < 3; ++frame) {
        screen = shown.window.grabWindow();
        const QStringList missing = test::missingColourBars(screen, all);
        EXPECT_LE(missing.size(), 1) << frame << ": " << missing.join(u' ').toStdString();
    }
    test::grabScreen(shown.window, "player-page-video-under-the-scene");
}

TEST_F(PlayerPageTest, AStreamThatCannotBeOpenedEndsInTheErrorCardAndKeepsThePlace)
{
    struct Case
    {
        const char* id;
        const char* reason;
    };
    const Case cases[] = {
        // libmpv's "loading failed", said as a sentence.
        {"ep-404", "The video could not be loaded."},
        // Opens, and ends before anything played.
        {"ep-noindex", "The video holds no sound or picture the player can play."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        const QByteArray stream = QByteArray("/stream/") + c.id + ".mkv";
        emby.server.clearRequests();
        TVPlaybackPositionManager::shared().savePosition(id, 53, 300);
        PageWindow shown(launchArgs(emby, c.id, 53));
        ASSERT_TRUE(shown.page);
        QQuickItem* card = shown.item(QStringLiteral("failureCard"));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(
            waitUntil([&] { return card->isVisible() && !shown.viewModel().playbackState()->isLoading(); },
                      pagePlayTimeout));
        // The card alone: no control bar.
        EXPECT_EQ(shown.item(QStringLiteral("failureReason"))->property("text").toString(),
                  QCoreApplication::translate("PlaybackFailureText", c.reason));
        EXPECT_FALSE(shown.item(QStringLiteral("controlLayer"))->isVisible());
        EXPECT_FALSE(shown.item(QStringLiteral("eventLayer"))->isVisible());
        QQuickItem* back = shown.item(QStringLiteral("failureBack"));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(waitUntil([&] { return back->hasActiveFocus(); }));
        EXPECT_EQ(emby.server.requestsTo(stream).size(), 1);
        test::grabScreen(shown.window, QStringLiteral("player-page-error-%1").arg(id));

        QTest::keyClick(&shown.window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return shown.page.isNull(); }));
        // Nothing played: the server hears nothing and the stored place stays.
        waitUntil([] { return false; }, std::chrono::seconds(1)); // lets late reports arrive
        EXPECT_EQ(emby.reports("/Sessions/Playing"), 0);
        EXPECT_EQ(emby.reports("/Sessions/Playing/Progress"), 0);
        EXPECT_EQ(emby.reports("/Sessions/Playing/Stopped"), 0);
        const auto saved = TVPlaybackPositionManager::shared().getPosition(id);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->position, 53);
    }
}

TEST_F(PlayerPageTest, PlaylistPanelShowsTheSeason)
{
    // The key walk below is the classic bar's.
    AppearancesSettings::shared().setControlBarStyle(ControlBarStyle::OrvaneStyle);
    PageWindow shown(launchArgs(emby, "ep-2", 0));
    ASSERT_TRUE(shown.page);
    ASSERT_TRUE(waitUntil([&] { return shown.viewModel().mediaState()->playlist().size() == 3; }));
    // The clip lasts five seconds: paused, it does not end (and offer the next episode) while
    // the keys below walk the bar.
    ASSERT_TRUE(
        waitUntil([&] { return shown.viewModel().mediaPlaybackState()->progress() > 0; }, pagePlayTimeout));
    shown.page->callbacks()->pause();
    // Each key goes once the one before has moved the focus: on a loaded machine the bar
    // may still be coming up when the first key would arrive.
    const auto focusedOn = [&](const char* name) {
        return waitUntil([&] {
            QQuickItem* item = shown.item(QString::fromLatin1(name));
            return item && item->hasActiveFocus();
        });
    };
    ASSERT_TRUE(focusedOn("playPauseButton"));
    for (const char* next : {"seekForwardButton", "optionsButton", "playlistButton"}) {
        QTest::keyClick(&shown.window, Qt::Key_Right);
        ASSERT_TRUE(focusedOn(next)) << next;
    }
    QTest::keyClick(&shown.window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown.item(QStringLiteral("playlist")) != nullptr; }));
    QQuickItem* list = shown.item(QStringLiteral("playlist"));
    ASSERT_TRUE(waitUntil([&] { return list->property("count").toInt() == 3; }));
    // The entry that plays is framed in red.
    QList<QQuickItem*> borders;
    ASSERT_TRUE(waitUntil([&] {
        borders = test::itemsNamed(list, QStringLiteral("selectionBorder"));
        return borders.size() == 3;
    }));
    int framed = 0;
    for (QQuickItem* border : borders)
        framed += border->property("border").value<QObject*>()->property("color").value<QColor>() == Qt::red;
    EXPECT_EQ(framed, 1);
    test::grabScreen(shown.window, "player-page-playlist");
    QTest::keyClick(&shown.window, Qt::Key_Escape); // closes the panel, not the page
    EXPECT_TRUE(waitUntil([&] { return shown.item(QStringLiteral("playlist")) == nullptr; }));
    EXPECT_FALSE(shown.page.isNull());
}

// Back on the remote and Escape on a keyboard are one key: each closes the layer on top and
// nothing under it, the play goes on, and the remote is back where the layer was opened from.
TEST_F(PlayerPageTest, BackAndEscapeCloseOnlyTheLayerOnTop)
{
    ASSERT_TRUE(emby.server.serveFile("/stream/ep-2.mkv", test::TestMedia::longVideo(), "video/x-matroska"));
    AppearancesSettings::shared().setControlBarStyle(ControlBarStyle::OrvaneStyle);
    PageWindow shown(launchArgs(emby, "ep-2", 0), PageWindow::AtFirstPosition::pauses);
    ASSERT_TRUE(shown.page);
    ASSERT_TRUE(waitUntil([&] { return shown.firstProgress.has_value(); }, pagePlayTimeout));
    ASSERT_TRUE(waitUntil([&] { return shown.viewModel().mediaState()->playlist().size() == 3; }));
    const PageRemote remote{shown};
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        for (const LayerCase& c : openLayerCases()) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Back ? ", Back" : ", Escape"));
            ASSERT_TRUE(c.open(remote));
            // A side panel slides in: the picture once it is in place.
            if (shown.viewModel().uiState()->showingSidePanel()) {
                QQuickItem* column = shown.item(QStringLiteral("panelColumn"));
                EXPECT_TRUE(waitUntil([&] { return column && column->x() == 1920 - 80 - column->width(); }));
            }
            if (key == Qt::Key_Back)
                test::grabScreen(shown.window, QStringLiteral("player-page-layer-%1")
                                                   .arg(QString::fromLatin1(c.name).replace(u' ', u'-')));
            for (auto layer = c.layers.crbegin(); layer != c.layers.crend(); ++layer) {
                SCOPED_TRACE(layer->shows);
                ASSERT_NE(shown.item(QString::fromLatin1(layer->shows)), nullptr);
                QTest::keyClick(&shown.window, key);
                ASSERT_FALSE(shown.page.isNull()) << "the page went";
                EXPECT_TRUE(remote.gone(layer->shows));
                // The layers under it stay.
                for (auto under = std::next(layer); under != c.layers.crend(); ++under)
                    EXPECT_NE(shown.item(QString::fromLatin1(under->shows)), nullptr) << under->shows;
                EXPECT_TRUE(remote.focused(layer->focusAfter)) << layer->focusAfter;
            }
            EXPECT_FALSE(shown.viewModel().uiState()->showingSidePanel());
        }
    }
    // The play went on throughout: nothing ended it.
    EXPECT_FALSE(shown.page.isNull());
    EXPECT_EQ(emby.reports("/Sessions/Playing/Stopped"), 0);
}

// An episode that ends while the viewer has layers open: the next episode's card waits under
// them, its countdown still, and each key closes one of them, the remote on what is then on
// top; once the last has closed the card shows with the remote on it. Nothing starts the
// next episode meanwhile, and the key on the card turns it down and leaves the page.
TEST_F(PlayerPageTest, TheNextEpisodeCardWaitsForTheLayersOpenWhenAnEpisodeEnds)
{
    ASSERT_TRUE(emby.server.serveFile("/stream/ep-2.mkv", test::TestMedia::longVideo(), "video/x-matroska"));
    // The page moves between the first two episodes after each end, so that each round ends
    // an episode with one after it.
    ASSERT_NO_FATAL_FAILURE(serveTheFirstEpisode());
    AppearancesSettings::shared().setControlBarStyle(ControlBarStyle::OrvaneStyle);
    PageWindow shown(launchArgs(emby, "ep-2", 0), PageWindow::AtFirstPosition::pauses);
    ASSERT_TRUE(shown.page);
    ASSERT_TRUE(waitUntil([&] { return shown.firstProgress.has_value(); }, pagePlayTimeout));
    ASSERT_TRUE(waitUntil([&] { return shown.viewModel().mediaState()->playlist().size() == 3; }));
    const PageRemote remote{shown};
    QQuickItem* card = shown.item(QStringLiteral("nextEpisodeCard"));
    ASSERT_NE(card, nullptr);
    const auto plays = [&](const QString& id) { return playing(shown, id); };
    QString current = QStringLiteral("ep-2");
    const auto requested = [&] {
        return emby.server.requestsTo("/emby/Items/ep-1/PlaybackInfo").size() +
               emby.server.requestsTo("/emby/Items/ep-2/PlaybackInfo").size() +
               emby.server.requestsTo("/emby/Items/ep-3/PlaybackInfo").size();
    };

    QObject* countdown = card->findChild<QObject*>(QStringLiteral("nextEpisodeTimer"));
    ASSERT_NE(countdown, nullptr);
    const QList<LayerCase> cases = openLayerCases();
    const std::vector<Qt::Key> keys{Qt::Key_Escape, Qt::Key_Back};
    for (const Qt::Key key : keys) {
        for (const LayerCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Back ? ", Back" : ", Escape"));
            ASSERT_TRUE(waitUntil([&] { return plays(current); }, pagePlayTimeout));
            shown.page->callbacks()->pause();
            ASSERT_TRUE(c.open(remote));
            const qsizetype stops = emby.reports("/Sessions/Playing/Stopped");
            const qsizetype asked = requested();
            shown.page->controller()->delegate()->onPlayEvent(4, {});
            // The episode that ended is reported stopped at its end, whatever is open.
            ASSERT_TRUE(waitUntil([&] { return emby.reports("/Sessions/Playing/Stopped") == stops + 1; }));
            // The sheet over the panel, as the viewer saw it, and the card after it.
            const bool pictured = key == Qt::Key_Back && &c == &cases.back();
            const QString grab = QStringLiteral("player-page-ended-under-comment-search");
            for (auto layer = c.layers.crbegin(); layer != c.layers.crend(); ++layer) {
                SCOPED_TRACE(layer->shows);
                QQuickItem* top = shown.item(QString::fromLatin1(layer->shows));
                ASSERT_NE(top, nullptr);
                EXPECT_TRUE(top->isVisible());
                EXPECT_TRUE(remote.focused(layer->shows));
                EXPECT_FALSE(card->isVisible());
                EXPECT_FALSE(countdown->property("running").toBool());
                if (pictured && layer == c.layers.crbegin())
                    test::grabScreen(shown.window, grab);
                QTest::keyClick(&shown.window, key);
                ASSERT_FALSE(shown.page.isNull()) << "the page went";
                EXPECT_TRUE(remote.gone(layer->shows));
                // The layers under it stay, the remote back where this one was opened from.
                for (auto under = std::next(layer); under != c.layers.crend(); ++under)
                    EXPECT_NE(shown.item(QString::fromLatin1(under->shows)), nullptr) << under->shows;
                if (std::next(layer) != c.layers.crend())
                    EXPECT_TRUE(remote.focused(layer->focusAfter)) << layer->focusAfter;
            }
            // Nothing over it now: the card, its countdown running, the remote on it.
            EXPECT_TRUE(waitUntil([&] { return card->isVisible(); }));
            EXPECT_TRUE(remote.focused("nextEpisodeCancel"));
            EXPECT_TRUE(countdown->property("running").toBool());
            if (pictured)
                test::grabScreen(shown.window, grab + QStringLiteral("-card"));
            EXPECT_EQ(requested(), asked) << "the next episode was asked for";
            EXPECT_EQ(emby.reports("/Sessions/Playing/Stopped"), stops + 1);

            if (key == keys.back() && &c == &cases.back()) {
                // One key on the card turns the next episode down: the page goes, nothing more
                // asked for or reported.
                QTest::keyClick(&shown.window, key);
                EXPECT_TRUE(waitUntil([&] { return shown.page.isNull(); }));
                EXPECT_EQ(requested(), asked);
                EXPECT_EQ(emby.reports("/Sessions/Playing/Stopped"), stops + 1);
                break;
            }
            // The page moves on to the other episode: the card goes with the offer, the remote
            // back on the bar. The ended one's stored place would start it at its end.
            TVPlaybackPositionManager::shared().clearPosition(current);
            const ORVXMediaModel other =
                shown.viewModel().mediaState()->playlist().at(current == QStringLiteral("ep-2") ? 0 : 1);
            current = other.id.value_or(QString());
            shown.viewModel().mediaState()->setMedia(other);
            EXPECT_TRUE(waitUntil([&] { return !card->isVisible(); }));
            EXPECT_TRUE(remote.focused("controlLayer"));
        }
    }
}

// The next episode cannot start, and the viewer opened the comment search while it loaded: the
// waiting sign does not show under the sheet, and the failure card waits until the sheet and
// the panel have closed, one key each, then holds the remote; its Back leaves the page.
TEST_F(PlayerPageTest, TheFailureCardWaitsForTheCommentSearchOpenWhileTheNextEpisodeLoads)
{
    emby.answerPlayback = false;
    emby.server.on("POST", "/emby/Items/ep-3/PlaybackInfo", [this](const auto&) {
        for (int wait = 0; wait < 6000 && !emby.answerPlayback; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return FixtureHttpServer::Response::make(503);
    });
    ASSERT_TRUE(emby.server.serveFile("/stream/ep-2.mkv", test::TestMedia::longVideo(), "video/x-matroska"));
    AppearancesSettings::shared().setControlBarStyle(ControlBarStyle::OrvaneStyle);
    PageWindow shown(launchArgs(emby, "ep-2", 0), PageWindow::AtFirstPosition::pauses);
    ASSERT_TRUE(shown.page);
    ASSERT_TRUE(waitUntil([&] { return shown.firstProgress.has_value(); }, pagePlayTimeout));
    ASSERT_TRUE(waitUntil([&] { return shown.viewModel().mediaState()->playlist().size() == 3; }));
    const PageRemote remote{shown};
    shown.page->controller()->delegate()->onPlayEvent(4, {});
    ASSERT_TRUE(remote.focused("nextEpisodeCancel"));
    // The countdown runs out: the next episode's playback information is awaited.
    shown.page->playNextEpisode();
    ASSERT_TRUE(remote.focused("controlLayer"));
    QQuickItem* loading = shown.item(QStringLiteral("loadingView"));
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(waitUntil([&] { return loading->property("active").toBool(); }));
    EXPECT_TRUE(loading->isVisible());

    ASSERT_TRUE(remote.openTrackPanel());
    // Beside the panel the sign still shows; under the sheet it waits.
    EXPECT_TRUE(loading->isVisible());
    ASSERT_TRUE(remote.downTo("danmakuSearchRow") && remote.enter(nullptr, "searchInput"));
    EXPECT_FALSE(loading->isVisible());
    emby.answerPlayback = true;
    ASSERT_TRUE(waitUntil([&] { return shown.page->showingFailure(); }));
    QQuickItem* failure = shown.item(QStringLiteral("failureCard"));
    ASSERT_NE(failure, nullptr);
    EXPECT_FALSE(failure->isVisible());
    EXPECT_TRUE(remote.isOn("danmakuSearchView"));
    test::grabScreen(shown.window, "player-page-failed-under-comment-search");

    QTest::keyClick(&shown.window, Qt::Key_Escape);
    EXPECT_TRUE(remote.gone("danmakuSearchView"));
    EXPECT_TRUE(remote.focused("danmakuSearchRow"));
    EXPECT_FALSE(failure->isVisible());
    QTest::keyClick(&shown.window, Qt::Key_Back);
    EXPECT_TRUE(remote.gone("trackFlick"));
    EXPECT_TRUE(waitUntil([&] { return failure->isVisible(); }));
    EXPECT_TRUE(remote.focused("failureBack"));
    test::grabScreen(shown.window, "player-page-failed-under-comment-search-card");
    ASSERT_FALSE(shown.page.isNull());
    QTest::keyClick(&shown.window, Qt::Key_Back);
    EXPECT_TRUE(waitUntil([&] { return shown.page.isNull(); }));
    // The episode that ended was reported stopped; the one that never started, nothing.
    EXPECT_EQ(emby.reports("/Sessions/Playing/Stopped"), 1);
}

// The viewer chooses another episode in the playlist that was open when the episode ended: the
// next episode's card, which waited under the panel, goes with the offer, and the chosen
// episode plays with nothing over it once the panel closes.
TEST_F(PlayerPageTest, AnotherEpisodeChosenUnderTheWaitingCardTakesItsPlace)
{
    ASSERT_TRUE(emby.server.serveFile("/stream/ep-2.mkv", test::TestMedia::longVideo(), "video/x-matroska"));
    ASSERT_NO_FATAL_FAILURE(serveTheFirstEpisode());
    AppearancesSettings::shared().setControlBarStyle(ControlBarStyle::OrvaneStyle);
    PageWindow shown(launchArgs(emby, "ep-2", 0), PageWindow::AtFirstPosition::pauses);
    ASSERT_TRUE(shown.page);
    ASSERT_TRUE(waitUntil([&] { return shown.firstProgress.has_value(); }, pagePlayTimeout));
    ASSERT_TRUE(waitUntil([&] { return shown.viewModel().mediaState()->playlist().size() == 3; }));
    const PageRemote remote{shown};
    ASSERT_TRUE(remote.enter("playlistButton", "playlist"));
    QQuickItem* list = shown.item(QStringLiteral("playlist"));
    ASSERT_TRUE(waitUntil([&] { return list->property("currentIndex").toInt() == 1; }));
    shown.page->controller()->delegate()->onPlayEvent(4, {});
    ASSERT_TRUE(waitUntil([&] { return !shown.page->nextEpisodeTitle().isEmpty(); }));

    // The first episode, one row up.
    QTest::keyClick(&shown.window, Qt::Key_Up);
    QTest::keyClick(&shown.window, Qt::Key_Return);
    EXPECT_TRUE(shown.page->nextEpisodeTitle().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return playing(shown, QStringLiteral("ep-1")); }, pagePlayTimeout));
    QTest::keyClick(&shown.window, Qt::Key_Escape);
    EXPECT_TRUE(remote.gone("playlist"));
    EXPECT_TRUE(remote.focused("playlistButton"));
    EXPECT_FALSE(shown.item(QStringLiteral("nextEpisodeCard"))->isVisible());
    EXPECT_TRUE(emby.server.requestsTo("/emby/Items/ep-3/PlaybackInfo").isEmpty());
    EXPECT_FALSE(shown.page.isNull());
}

// A stream that stops coming after it played: the page shows that the player waits, under
// either engine, rather than a still picture under a playing bar.
TEST_F(PlayerPageTest, AStreamThatStallsAfterPlayingShowsThatThePlayerWaits)
{
    emby.server.on("GET", "/stream/ep-2.mkv",
                   test::ClipServer::stallingAfter(test::TestMedia::longVideo(), 0.25, "video/x-matroska"));
    for (const VideoPlayerType engine : {VideoPlayerType::Mpv, VideoPlayerType::Vlc}) {
        const QString name =
            engine == VideoPlayerType::Vlc ? QStringLiteral("libvlc") : QStringLiteral("libmpv");
        SCOPED_TRACE(name.toStdString());
        test::storePlayerSettings(engine, PlayerRenderBackend::Metal);
        PageWindow shown(launchArgs(emby, "ep-2", 0));
        ASSERT_TRUE(shown.page);
        const PlayerPlaybackState& playback = *shown.viewModel().playbackState();
        ASSERT_TRUE(waitUntil([&] { return shown.firstProgress && !playback.isLoading(); }, pagePlayTimeout));
        QQuickItem* loading = shown.item(QStringLiteral("loadingView"));
        ASSERT_NE(loading, nullptr);
        EXPECT_FALSE(loading->property("active").toBool());
        const QDeadlineTimer played(std::chrono::seconds(10));

        // A quarter of the minute-long clip comes, then nothing: the player waits once it has
        // played what came, and goes on waiting. (A machine too busy to keep up may make it
        // wait on the way too: the player does wait then, but that is no stall of the stream.)
        ASSERT_TRUE(waitUntil([&] { return played.hasExpired() && playback.isLoading(); }, pagePlayTimeout))
            << "no wait once the stream had run dry";
        EXPECT_TRUE(playback.isPlaying());
        EXPECT_TRUE(loading->property("active").toBool());
        EXPECT_TRUE(loading->isVisible());
        test::grabScreen(shown.window, QStringLiteral("player-page-stalled-") + name);
        QTest::keyClick(&shown.window, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return shown.page.isNull(); }));
    }
}

TEST_F(PlayerPageTest, CommentsOfAnEpisodeChosenInTheSidePanelScrollOverTheVideo)
{
    // The key walk below is the classic bar's.
    AppearancesSettings::shared().setControlBarStyle(ControlBarStyle::OrvaneStyle);
    FixtureHttpServer comments;
    comments.on("GET", test::episodeSearchPath,
                test::jsonAnswer(R"({"hasMore":false,"animes":[{"animeId":5,"animeTitle":"Demo Series",
                    "type":"tvseries","typeDescription":"TV","episodes":[{"episodeId":501,"episodeTitle":"One"},
                    {"episodeId":502,"episodeTitle":"Two"}]}]})"));
    comments.on("GET", "/api/v2/comment/502",
                test::jsonAnswer(R"({"count":3,"comments":[{"cid":1,"p":"1.0,1,16711680,a","m":"red"},
                    {"cid":2,"p":"1.5,5,65280,b","m":"green, marked top"},{"cid":3,"p":"2.5,1,16777215,c","m":"white"}]})"));
    test::useAsCommentService(comments);
    log::CaptureSink log;
    PageWindow shown(launchArgs(emby, "ep-2", 0));
    ASSERT_TRUE(shown.page);
    ASSERT_TRUE(
        waitUntil([&] { return shown.viewModel().mediaPlaybackState()->progress() > 0; }, pagePlayTimeout));
    shown.page->callbacks()->pause();
    shown.page->callbacks()->showPanel(QStringLiteral("track"));

    // Down the panel's rows to the search row, and from it into the sheet: once the panel has
    // put the remote on the track in use, as a key before that races the panel for the remote.
    QPointer<QQuickItem> row;
    const auto downToSearchRow = [&] {
        if (!waitUntil([&] {
                row = shown.item(QStringLiteral("danmakuSearchRow"));
                QQuickItem* flick = shown.item(QStringLiteral("trackFlick"));
                QQuickItem* on = shown.window.activeFocusItem();
                return row && flick && on && flick != on && flick->isAncestorOf(on);
            }))
            return false;
        for (int i = 0; i < 40 && !row->hasActiveFocus(); ++i)
            QTest::keyClick(&shown.window, Qt::Key_Down);
        return row->hasActiveFocus();
    };
    ASSERT_TRUE(downToSearchRow());
    // Where the picture rows lie below the search row, to compare once the sheet is gone.
    const auto resetBelowRow = [&] {
        QQuickItem* reset = shown.item(QStringLiteral("resetButton"));
        return reset ? reset->mapToItem(row, QPointF(0, 0)).y() : -1.0;
    };
    const qreal resetBefore = resetBelowRow();
    ASSERT_GT(resetBefore, 0);
    QTest::keyClick(&shown.window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* input = shown.item(QStringLiteral("searchInput"));
        return input && input->hasActiveFocus();
    }));
    test::grabScreen(shown.window, "player-page-danmaku-sheet");

    // Back closes the sheet: the focus is on the row again and the panel's rows below it
    // stay where they were (the sheet's place in the column kept the stage's height and
    // pushed the picture rows off the screen).
    QTest::keyClick(&shown.window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shown.item(QStringLiteral("danmakuSearchView")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return row && row->hasActiveFocus(); }));
    EXPECT_DOUBLE_EQ(resetBelowRow(), resetBefore);
    QTest::keyClick(&shown.window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* input = shown.item(QStringLiteral("searchInput"));
        return input && input->hasActiveFocus();
    }));
    for (const QChar c : QStringLiteral("Demo"))
        QTest::sendKeyEvent(QTest::Click, &shown.window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(&shown.window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown.item(QStringLiteral("animeCell0")) != nullptr; }));
    QTest::keyClick(&shown.window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown.item(QStringLiteral("episodeCell1")) != nullptr; }));
    QTest::keyClick(&shown.window, Qt::Key_Down);
    QTest::keyClick(&shown.window, Qt::Key_Return);

    // The sheet closes on the choice, the focus is back on the row and the comments load.
    EXPECT_TRUE(waitUntil([&] { return shown.item(QStringLiteral("danmakuSearchView")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return row && row->hasActiveFocus(); }));
    EXPECT_DOUBLE_EQ(resetBelowRow(), resetBefore);
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("已加载弹幕: Demo Series - 第502集")); }));
    EXPECT_EQ(comments.requestsTo("/api/v2/comment/502").size(), 1);

    // Played from the start, the three comments enter in their second, each on its lane.
    QTest::keyClick(&shown.window, Qt::Key_Escape);
    shown.page->callbacks()->seek(0);
    shown.page->callbacks()->resume();
    QList<QQuickItem*> labels;
    ASSERT_TRUE(waitUntil(
        [&] {
            labels =
                test::itemsNamed(shown.item(QStringLiteral("danmakuLayer")), QStringLiteral("danmakuLabel"));
            return labels.size() == 3;
        },
        pagePlayTimeout));
    shown.page->callbacks()->pause();
    // Each starts beyond the right edge and scrolls on.
    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(labels.begin(), labels.end(),
                           [](QQuickItem* label) { return label->parentItem()->x() < 1800; });
    }));
    QStringList texts;
    for (QQuickItem* label : labels) {
        QQuickItem* view = label->parentItem();
        const int lane = view->property("lane").toInt();
        EXPECT_DOUBLE_EQ(view->y(), lane * 35 + 50);
        texts.append(view->property("text").toString());
    }
    texts.sort();
    EXPECT_EQ(texts, QStringList({"green, marked top", "red", "white"}));
    test::grabScreen(shown.window, "player-page-danmaku");

    // Paused, with the side panel open, they scroll on to their end.
    shown.page->callbacks()->showPanel(QStringLiteral("track"));
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    const QList<QQuickItem*> still =
        test::itemsNamed(shown.item(QStringLiteral("danmakuLayer")), QStringLiteral("danmakuLabel"));
    EXPECT_EQ(still, labels);
    test::grabScreen(shown.window, "player-page-danmaku-panel");

    // The page may go with the sheet open (the video ended): the sheet goes with it.
    ASSERT_TRUE(waitUntil([&] { return (row = shown.item(QStringLiteral("danmakuSearchRow"))) != nullptr; }));
    row->parentItem()->setProperty("showingDanmakuSearch", true);
    QPointer<QQuickItem> sheet;
    ASSERT_TRUE(
        waitUntil([&] { return (sheet = shown.item(QStringLiteral("danmakuSearchView"))) != nullptr; }));
    delete shown.page;
    EXPECT_TRUE(waitUntil([&] { return sheet.isNull(); }));
}

#include "moc_ClosingNavigator.cpp"
