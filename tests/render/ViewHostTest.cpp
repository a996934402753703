// The view host: what it hands out, and the video's moves to an external display and back.
#include "FakeExternalScreens.h"
#include "HostedVideo.h"
#include "RenderTestSupport.h"

#include "core/registry/BeanContainer.h"
#include "engine/ExternalScreenPlaceholder.h"
#include "engine/ORVXMetalRenderView.h"
#include "settings/OtherSettings.h"
#include "support/ClipServer.h"
#include "support/FixtureHttpServer.h"
#include "support/TestMedia.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Puts each test on mpv with the Metal backend, whose view the tests below fetch as an
// ORVXMetalRenderView. The settings store is shared, so both settings are written again before
// each test, and a test that needs another engine can overwrite them without restoring them.
class ViewHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before a test builds its HostedVideo: the host makes its view as soon as it is
        // in a window, so later settings would come too late for it.
        storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::Metal);
        useSilentAudioOutput();
    }
};

// Looks only at the host's first child item. While the video is in the page that child is the
// view, so the cast gives null; value(0) also gives null when the host has no children.
ExternalScreenPlaceholder* placeholderOf(const MetalLayerRepresentable* host)
{
    return qobject_cast<ExternalScreenPlaceholder*>(host->childItems().value(0));
}

// True once the view fills the given parent exactly, and false while there is no view yet, so it
// can be polled. The parent must not be null, as its size is read.
bool showsVideoIn(const MetalLayerRepresentable* host, const QQuickItem* parent)
{
    const QQuickItem* view = host->contentView();
    return view && view->parentItem() == parent && view->position() == QPointF(0, 0) &&
           view->size() == parent->size();
}

} // namespace

TEST_F(ViewHost, HandsTheEngineToThePageAndTheLifecycle)
{
    HostedVideo video(QSize(640, 360));
    ASSERT_TRUE(video.waitForView());
    std::shared_ptr<ORVXVideoPlayer> player = video.host->player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(video.commander.value(), player);
    EXPECT_EQ(video.viewModel.value(), player);
    EXPECT_EQ(BeanContainer::shared().getBean<AppLifecycleAction>(),
              std::dynamic_pointer_cast<AppLifecycleAction>(player));
    EXPECT_FALSE(video.host->contentView()->isEnabled()) << "input belongs to the controls over the video";

    // A view model that comes later gets the engine on the next turn.
    WeakPlayerRef later;
    video.host->setViewModel(&later);
    EXPECT_TRUE(waitUntil([&] { return later.value() == player; }));

    // Nothing but the host keeps the engine.
    const std::weak_ptr<ORVXVideoPlayer> weak = player;
    // The test's own strong reference has to go first, or the weak one could not expire below.
    player.reset();
    // Runs while the host still exists, since stop() reaches the player through it.
    EXPECT_TRUE(video.stop());
    delete video.host;
    // HostedVideo's destructor asks the host for its player unless this pointer is null, so it
    // must not be left pointing at the deleted item.
    video.host = nullptr;
    EXPECT_TRUE(waitUntil([&] { return weak.expired(); }));
    EXPECT_EQ(BeanContainer::shared().getBean<AppLifecycleAction>(), nullptr);
}

TEST_F(ViewHost, AFixedSizeHoldsForTheVideo)
{
    HostedVideo video(QSize(640, 360));
    ASSERT_TRUE(video.waitForView());
    auto* view = video.view<ORVXMetalRenderView>();
    ASSERT_NE(view, nullptr);
    // Half the window's 640 x 360, so a host still stretched edge to edge cannot pass.
    video.host->setFixedSize(QSizeF(320, 180));
    EXPECT_TRUE(waitUntil([&] { return video.host->size() == QSizeF(320, 180); }));
    EXPECT_TRUE(showsVideoIn(video.host, video.host));
    // Read without waiting: the buffer's size has to change along with the view's geometry.
    EXPECT_EQ(view->frameBufferSize(), QSize(320, 180));
    EXPECT_TRUE(video.stop());
}

TEST_F(ViewHost, APlayOptionIsLoadedWithTheOption)
{
    // libvlc sends what each load asked for: the option's own headers, or the default ones.
    storePlayerSettings(VideoPlayerType::Vlc, PlayerRenderBackend::OpenGL);
    struct Row
    {
        const char* name;
        std::optional<PlayerOption> option;
        QByteArray userAgent;
        bool referrer;
    };
    PlayerOption probe;
    probe.http = {{QStringLiteral("user-agent"), QStringLiteral("Probe/1")}};
    const QByteArray defaultAgent = OtherSettings::shared().httpUserAgent().toUtf8();
    // An option's headers replace the defaults as a whole. The probe names only a user agent, so
    // the Referer is expected to be absent too.
    const Row rows[] = {{"without option", std::nullopt, defaultAgent, true},
                        {"with option", probe, "Probe/1", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new server for each row, so that the first request found below belongs to this row.
        // Declared before the video, it also outlives the player that reads from it.
        FixtureHttpServer server;
        ASSERT_TRUE(server.serveFile("/clip.mkv", TestMedia::multiTrackVideo(), "video/x-matroska"));
        HostedVideo video(QSize(640, 360), server.url(QStringLiteral("/clip.mkv")).toString(), row.option);
        ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/clip.mkv").isEmpty(); }, playTimeout));
        const auto request = server.requestsTo("/clip.mkv").first();
        EXPECT_EQ(request.header("User-Agent"), row.userAgent);
        EXPECT_EQ(request.hasHeader("Referer"), row.referrer);
        video.host->player()->stop();
    }
}

TEST_F(ViewHost, OnlyAnExternalWindowTakesTheVideo)
{
    struct Row
    {
        bool window;
        int scenes;
        bool external;
    };
    // Scenes without a window have nowhere to show the video: the page keeps it.
    const Row rows[] = {{false, 0, false}, {false, 1, false}, {true, 0, true}, {true, 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "window " << row.window << ", scenes " << row.scenes);
        // Declared before the video, so the registry is installed when the host is made and is
        // removed only after the host is gone.
        FakeExternalScreens screens;
        if (row.window)
            screens.openWindow();
        screens.setSceneCount(row.scenes);
        HostedVideo video(QSize(640, 360));
        ASSERT_TRUE(video.waitForView());
        // View and placeholder are checked in one condition, so both must be right at the same
        // moment. With a window and no scenes, the view has to be in the window's content and the
        // placeholder in the host.
        EXPECT_TRUE(waitUntil([&] {
            return showsVideoIn(video.host, row.external ? screens.content() : video.host) &&
                   (placeholderOf(video.host) != nullptr) == row.external;
        })) << "view in "
            << video.host->contentView()->parentItem();
    }
}

TEST_F(ViewHost, TheVideoMovesToAnExternalDisplayAndBack)
{
    // Smaller than the page's 1920 x 1080, so the texture's size tells which window the video is
    // drawn for.
    FakeExternalScreens screens(QSize(1280, 720));
    screens.openWindow();
    HostedVideo video(QSize(1920, 1080), ClipServer::shared().multiTrackVideo());
    ASSERT_TRUE(video.waitForView());
    auto* view = video.view<ORVXMetalRenderView>();
    ASSERT_NE(view, nullptr);
    video.host->player()->setOption({{QStringLiteral("loop-file"), QStringLiteral("inf")}});

    // Open with a display connected: the video plays there at its size, the page shows the
    // placeholder in its middle.
    ASSERT_TRUE(waitUntil([&] { return showsVideoIn(video.host, screens.content()); }));
    const ExternalScreenPlaceholder* placeholder = placeholderOf(video.host);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->size(), QSizeF(200, 200));
    // Centred in the page: (1920 - 200) / 2 = 860 and (1080 - 200) / 2 = 440.
    EXPECT_TRUE(waitUntil([&] { return placeholder->position() == QPointF(860, 440); }));
    ASSERT_TRUE(waitUntil([view] { return view->texture().size() == QSize(1280, 720); }, playTimeout))
        << "frames " << view->framesShown() << "/" << view->framesRendered() << " buffer "
        << view->frameBufferSize().width() << " at " << view->texture().width() << "x"
        << view->texture().height() << ", content " << screens.content()->width() << "x"
        << screens.content()->height();
    QImage external;
    EXPECT_TRUE(waitUntil(
        [&] {
            // Kept outside the lambda, so the failure message and the saved picture use the last
            // grab.
            external = screens.window()->grabWindow();
            return missingColourBars(external, external.rect()).isEmpty();
        },
        playTimeout))
        << missingColourBars(external, external.rect()).join(' ').toStdString();
    keepScreen(external, QStringLiteral("external-display"));
    const QImage page = video.window->grabWindow();
    keepScreen(page, QStringLiteral("external-display-placeholder"));
    // This area ends at 800 x 400, short of the placeholder at 860, 440. Video left in the page
    // would light it, as each colour bar would be 320 pixels wide there.
    EXPECT_TRUE(isBlack(page.copy(0, 0, 800, 400))) << "no video left in the page";
    EXPECT_FALSE(isBlack(page.copy(860, 440, 200, 200))) << "the placeholder shows";

    // The display goes: the video comes back, edge to edge, and follows the page's size.
    screens.closeWindow();
    ASSERT_TRUE(
        waitUntil([&] { return showsVideoIn(video.host, video.host) && !placeholderOf(video.host); }));
    // Must be seen before the page is resized: the external display was 1280 x 720 as well, so a
    // texture left over from it would meet the next size check at once.
    ASSERT_TRUE(waitUntil([view] { return view->texture().size() == QSize(1920, 1080); }, playTimeout));
    video.window->resize(1280, 720);
    EXPECT_TRUE(waitUntil([&] { return showsVideoIn(video.host, video.host); }));
    ASSERT_TRUE(waitUntil([view] { return view->texture().size() == QSize(1280, 720); }, playTimeout));
    // The texture takes its new size before a frame of that size is drawn into it.
    QImage back;
    EXPECT_TRUE(waitUntil(
        [&] {
            back = video.window->grabWindow();
            return missingColourBars(back, back.rect()).isEmpty();
        },
        playTimeout))
        << missingColourBars(back, back.rect()).join(' ').toStdString();
    keepScreen(back, QStringLiteral("external-display-back"));

    // And goes out again when a display comes while playing.
    screens.openWindow();
    // Page and display now have the same size, so the view's parent and the placeholder tell where
    // the video is. content() is read on each try and belongs to the newly made window.
    EXPECT_TRUE(
        waitUntil([&] { return showsVideoIn(video.host, screens.content()) && placeholderOf(video.host); }));
    EXPECT_TRUE(video.stop());
}
