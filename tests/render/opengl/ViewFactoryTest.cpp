// The view host's choice of engine and render view from the stored settings, each row
// playing the clip with the real engine and kept as a picture.
#include "render/HostedVideo.h"
#include "render/RenderTestSupport.h"

#include "core/registry/BeanContainer.h"
#include "engine/ORVXGLRenderView.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "engine/ORVXMetalRenderView.h"
#include "engine/ORVXPlayerRenderView.h"
#include "engine/ORVXVLCPlayerViewModel.h"
#include "engine/PlaybackStartWatch.h"
#include "engine/VLCFrameView.h"
#include "support/FixtureHttpServer.h"
#include "support/LoadScale.h"
#include "support/TestMedia.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QSGRendererInterface>

using namespace orvane;
using namespace orvane::test;

namespace {

enum class Engine
{
    libmpv,
    libvlc
};

struct Row
{
    const char* player;  // as stored
    const char* backend; // as stored
    Engine engine;
    const char* viewClass;
    bool resizeBlock;
    bool registeredRenderView; // under ORVXVideoRender while it plays
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.player << " + " << row.backend;
}

class ViewFactory : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        useSilentAudioOutput();
        ASSERT_TRUE(server.serveFile("/clip.mkv", TestMedia::multiTrackVideo(), "video/x-matroska"));
    }

    FixtureHttpServer server;
};

} // namespace

TEST_P(ViewFactory, MakesTheEngineAndViewTheSettingsName)
{
    const Row& row = GetParam();
    const auto player = fromRawValue<VideoPlayerType>(QString::fromLatin1(row.player));
    const auto backend = fromRawValue<PlayerRenderBackend>(QString::fromLatin1(row.backend));
    ASSERT_TRUE(player && backend);
    storePlayerSettings(*player, *backend);

    // The clip is loaded here rather than by the host, so that the engine's start limit can
    // stretch with the machine's load first: on a busy machine libvlc may take longer than
    // the half minute a viewer is given to show its first picture.
    HostedVideo video(QSize(1280, 720));
    ASSERT_TRUE(video.waitForView());
    QQuickItem* view = video.host->contentView();
    EXPECT_STREQ(view->metaObject()->className(), row.viewClass);
    const std::shared_ptr<ORVXVideoPlayer> engine = video.host->player();
    ASSERT_NE(engine, nullptr);
    const auto startLimit = scaled(PlaybackStartWatch::defaultLimit);
    if (row.engine == Engine::libmpv) {
        const auto mpv = std::dynamic_pointer_cast<ORVXMPVPlayerViewModel>(engine);
        ASSERT_NE(mpv, nullptr);
        mpv->setStartLimit(startLimit);
    } else {
        const auto vlc = std::dynamic_pointer_cast<ORVXVLCPlayerViewModel>(engine);
        ASSERT_NE(vlc, nullptr);
        vlc->setStartLimit(startLimit);
    }
    engine->loadVideo(server.url(QStringLiteral("/clip.mkv")).toString());
    EXPECT_EQ(BeanContainer::shared().getBean<AppLifecycleAction>(),
              std::dynamic_pointer_cast<AppLifecycleAction>(engine));
    const auto* render = dynamic_cast<ORVXVideoRender*>(view);
    EXPECT_EQ(render && render->supportsOnResize(), row.resizeBlock);

    QImage screen;
    const bool shown = waitUntil(
        [&] {
            screen = video.window->grabWindow();
            return missingColourBars(screen, screen.rect()).isEmpty();
        },
        playTimeout);
    keepScreen(screen,
               QStringLiteral("factory-%1-%2").arg(QLatin1String(row.player), QLatin1String(row.backend)));
    EXPECT_TRUE(shown) << "missing bars: "
                       << missingColourBars(screen, screen.rect()).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(BeanContainer::shared().getBean<ORVXVideoRender>() != nullptr, row.registeredRenderView);
    EXPECT_TRUE(video.stop());
}

INSTANTIATE_TEST_SUITE_P(
    StoredSettings, ViewFactory,
    ::testing::Values(Row{"vlc", "opengl", Engine::libvlc, "orvane::VLCFrameView", false, false},
                      Row{"mpv", "metal", Engine::libmpv, "orvane::ORVXMetalRenderView", true, false},
                      Row{"mpv", "vulkan", Engine::libmpv, "orvane::ORVXPlayerRenderView", true, false},
                      Row{"mpv", "opengl", Engine::libmpv, "orvane::ORVXGLRenderView", true, true},
                      Row{"iina", "metal", Engine::libvlc, "orvane::VLCFrameView", false, false}),
    [](const ::testing::TestParamInfo<Row>& info) {
        return std::string(info.param.player) + "_" + info.param.backend;
    });
