// The app's own external-screen windows and the player's view host together: a display
// connected while a video plays takes it, and gives it back when it goes.

#include "HostedVideo.h"
#include "RenderTestSupport.h"
#include "shell/AppDelegate.h"
#include "shell/ExternalScreenHelper.h"
#include "support/ClipServer.h"
#include "support/RestoredPreferences.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

using namespace orvane;
using namespace orvane::test;

namespace {

DeepLinkResolver::Services noLinks()
{
    return {.play = [](const QString&) {},
            .recommendations = [] { return QList<ORVXMediaModel>(); },
            .defaultPlayer = [] { return VideoPlayerType::Mpv; }};
}

bool drawsSomething(const QImage& picture)
{
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return !picture.isNull() && middle != QColor(Qt::black);
}

} // namespace

TEST(ExternalDisplay, AConnectedDisplayTakesThePlayingVideoAndGivesItBack)
{
    const test::RestoredPreferences preferences;
    storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::Metal);
    useSilentAudioOutput();
    ExternalScreenHelper screens;
    ExternalScreenRegistry::installShared(&screens);
    AppDelegate delegate(noLinks(), screens);
    ScreenSource source;
    // Offscreen there is one screen: with the main window elsewhere it counts as external.
    delegate.setupApplicationLifecycleNotifications(nullptr, source);

    HostedVideo video(QSize(1280, 720), ClipServer::shared().multiTrackVideo());
    ASSERT_TRUE(video.waitForView());
    video.host->player()->setOption({{QStringLiteral("loop-file"), QStringLiteral("inf")}});
    QQuickItem* view = video.host->contentView();

    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    Q_EMIT source.screenAdded(screen);
    ASSERT_EQ(screens.windows().size(), 1);
    QQuickWindow* external = screens.windows().first();
    ASSERT_TRUE(waitUntil([&] { return view->parentItem() == external->contentItem(); }));
    QImage picture;
    EXPECT_TRUE(waitUntil(
        [&] {
            picture = external->grabWindow();
            return drawsSomething(picture);
        },
        playTimeout));
    grabScreen(*external, QStringLiteral("player-external-display"));
    EXPECT_FALSE(drawsSomething(video.window->grabWindow().copy(0, 0, 400, 200)))
        << "no video left in the page";

    Q_EMIT source.screenRemoved(screen);
    EXPECT_TRUE(screens.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return view->parentItem() == video.host; }));
    EXPECT_TRUE(waitUntil(
        [&] {
            picture = video.window->grabWindow();
            return drawsSomething(picture);
        },
        playTimeout));
    EXPECT_TRUE(video.stop());
    ExternalScreenRegistry::installShared(nullptr);
}
