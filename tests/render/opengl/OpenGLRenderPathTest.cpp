// libmpv's OpenGL render API drawing into the item's framebuffer, on Mesa's software
// OpenGL under Xvfb.
#include "render/FakeExternalScreens.h"
#include "render/HostedVideo.h"
#include "render/RenderTestSupport.h"

#include "core/platform/DeviceInfo.h"
#include "core/registry/BeanContainer.h"
#include "engine/ORVXGLRenderView.h"
#include "engine/ORVXMetalRenderView.h"
#include "support/ClipServer.h"
#include "support/HeldDelegate.h"
#include "support/TestMedia.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSGRendererInterface>
#include <QScreen>

#include <atomic>
#include <thread>

using namespace orvane;
using namespace orvane::test;

namespace {

class OpenGLRenderPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::OpenGL);
        useSilentAudioOutput();
    }
};

// The bars a whole-window picture of the clip misses, or nothing when it shows the clip. The
// clip's moving grey square can hide both columns the check looks at in one bar (a paused
// picture keeps it there); a black, stale or torn picture misses several.
QString barsMissingFromTheClip(const QImage& screen, const QRectF& picture = {})
{
    const QStringList missing =
        missingColourBars(screen, picture.isEmpty() ? QRectF(screen.rect()) : picture);
    return missing.size() <= 1 ? QString() : missing.join(QLatin1Char(' '));
}

// A white box in the window, above the video; each change asks for a window frame of its own.
std::unique_ptr<QQuickItem> whiteBox(QQmlEngine& engine, QQuickWindow& window, const QRectF& place)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { color: \"white\" }", QUrl());
    std::unique_ptr<QQuickItem> box(qobject_cast<QQuickItem*>(component.create()));
    if (!box) {
        ADD_FAILURE() << component.errorString().toStdString();
        return box;
    }
    box->setParentItem(window.contentItem());
    box->setZ(1);
    box->setPosition(place.topLeft());
    box->setSize(place.size());
    return box;
}

} // namespace

TEST_F(OpenGLRenderPath, AGrabbedFrameShowsTheClipUpright)
{
    HostedVideo video(QSize(1280, 720), ClipServer::shared().multiTrackVideo());
    ASSERT_TRUE(video.waitForView());
    auto* view = video.view<ORVXGLRenderView>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(video.window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    ASSERT_TRUE(waitUntil([view] { return view->isRenderContextReady(); }, playTimeout));
    video.host->player()->setOption({{QStringLiteral("loop-file"), QStringLiteral("inf")}});
    // While a context exists the view is registered as the render view.
    EXPECT_EQ(BeanContainer::shared().getBean<ORVXVideoRender>().get(), static_cast<ORVXVideoRender*>(view));

    QImage screen;
    ASSERT_TRUE(waitUntil(
        [&] {
            screen = video.window->grabWindow();
            return view->framesRendered() >= 5 && missingColourBars(screen, screen.rect()).isEmpty();
        },
        playTimeout))
        << "frames: " << view->framesRendered() << ", missing bars: "
        << missingColourBars(screen, screen.rect()).join(QLatin1Char(' ')).toStdString();
    keepScreen(screen, QStringLiteral("opengl-path"));
    EXPECT_FALSE(isBlack(screen));
    EXPECT_TRUE(timeCodeBoxAtTopLeft(screen, screen.rect())) << "the picture is mirrored";

    // The player's quit: the engine's teardown frees the render context on the render
    // thread before it destroys its handle, and the view leaves the registry.
    EXPECT_TRUE(video.stop());
    EXPECT_FALSE(view->isRenderContextReady());
    EXPECT_EQ(BeanContainer::shared().getBean<ORVXVideoRender>(), nullptr);
}

TEST_F(OpenGLRenderPath, ThePictureReachesTheWindowWhereverTheHostPlacesIt)
{
    // Edge to edge, the view draws straight into the window under the scene, which still
    // draws over it; anywhere else it draws through its own framebuffer. Moving between the
    // two keeps the picture on the screen, upright, and what lies over it in front.
    HostedVideo video(QSize(1280, 720), ClipServer::shared().multiTrackVideo());
    ASSERT_TRUE(video.waitForView());
    auto* view = video.view<ORVXGLRenderView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([view] { return view->framesRendered() >= 3; }, playTimeout));
    video.host->player()->setOption({{QStringLiteral("loop-file"), QStringLiteral("inf")}});

    // A white box over the video's top right corner, above the bars the checks look at.
    QQmlEngine engine;
    const std::unique_ptr<QQuickItem> box = whiteBox(engine, *video.window, QRectF(1152, 0, 128, 72));
    ASSERT_TRUE(box);

    struct Placement
    {
        const char* name;
        qreal scale;
        qreal opacity;
        bool underScene;
    };
    const Placement placements[] = {
        {"edge to edge", 1, 1, true},
        {"a half-size picture in the middle", 0.5, 1, false},
        {"faded", 1, 0.5, false},
        {"edge to edge again", 1, 1, true},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        video.host->setScale(placement.scale);
        video.host->setOpacity(placement.opacity);
        ASSERT_TRUE(waitUntil([&] { return view->drawsUnderScene() == placement.underScene; }));
        EXPECT_EQ(video.host->videoUnderScene(), placement.underScene);

        const QSizeF size = QSizeF(video.window->size()) * placement.scale;
        const QRectF picture(
            QPointF((video.window->width() - size.width()) / 2, (video.window->height() - size.height()) / 2),
            size);
        const int framesBefore = view->framesRendered();
        QImage screen;
        const auto shown = [&] {
            if (placement.opacity < 1)
                return !isBlack(screen);
            return missingColourBars(screen, picture).isEmpty() && timeCodeBoxAtTopLeft(screen, picture);
        };
        EXPECT_TRUE(waitUntil(
            [&] {
                screen = video.window->grabWindow();
                return view->framesRendered() > framesBefore + 3 && shown();
            },
            playTimeout))
            << "missing bars: " << missingColourBars(screen, picture).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(screen.pixelColor(1216, 36), QColor(Qt::white)) << "the box over the video";
        if (placement.scale < 1) {
            EXPECT_TRUE(isBlack(screen.copy(0, 0, int(picture.x()) - 2, screen.height())))
                << "left of the picture";
        }
        keepScreen(screen,
                   QStringLiteral("opengl-path-") + QString::fromLatin1(placement.name).replace(u' ', u'-'));
    }
    // Paused, every frame the window draws for another reason still shows the picture.
    video.host->player()->pause();
    for (int frame = 0; frame < 3; ++frame) {
        box->setOpacity(frame % 2 ? 1.0 : 0.99);
        const QImage screen = video.window->grabWindow();
        EXPECT_EQ(barsMissingFromTheClip(screen), QString()) << "window frame " << frame << " while paused";
    }
    EXPECT_TRUE(video.stop());
}

TEST_F(OpenGLRenderPath, EveryWindowFrameShowsThePictureWhileNewVideoFramesGoStraightIntoTheWindow)
{
    // While the clip plays edge to edge and nothing else moves, libmpv draws its new frames
    // straight into the window. The window frames that bring none (the interface moving over
    // the picture, the picture paused, a grab) must show the same picture, as the window
    // shows it on the screen, not libmpv's redraw into the window, which comes out black.
    HostedVideo video(QSize(1280, 720), ClipServer::shared().multiTrackVideo());
    ASSERT_TRUE(video.waitForView());
    auto* view = video.view<ORVXGLRenderView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([view] { return view->framesRendered() >= 3; }, playTimeout));
    video.host->player()->setOption({{QStringLiteral("loop-file"), QStringLiteral("inf")}});
    ASSERT_TRUE(waitUntil([&] { return view->drawsUnderScene(); }));

    std::atomic<int> swaps = 0;
    QObject::connect(
        video.window.get(), &QQuickWindow::frameSwapped, video.window.get(), [&swaps] { ++swaps; },
        Qt::DirectConnection);
    // What the window last put on the screen, read back from the X server.
    const auto onScreen = [&] {
        return video.window->screen()
            ->grabWindow(video.window->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto straightFramesGrow = [&] {
        const int before = view->framesDrawnIntoWindow();
        return waitUntil([&] { return view->framesDrawnIntoWindow() >= before + 3; }, playTimeout);
    };
    ASSERT_TRUE(straightFramesGrow()) << "frames drawn: " << view->framesRendered();
    // Nothing needs the picture in the item's framebuffer meanwhile: it shrinks to a pixel.
    const QSize fullSize = video.window->size() * video.window->effectiveDevicePixelRatio();
    const QSize small(1, 1);
    EXPECT_TRUE(waitUntil([&] { return view->framebufferSize() == small; }, playTimeout))
        << view->framebufferSize().width() << "x" << view->framebufferSize().height();

    // A small box over the top right corner, above the bars the checks look at.
    QQmlEngine engine;
    const std::unique_ptr<QQuickItem> box = whiteBox(engine, *video.window, QRectF(1152, 0, 128, 72));
    ASSERT_TRUE(box);
    // The render thread may be drawing a frame made before the box came: the checks start
    // once the box is on the screen.
    ASSERT_TRUE(waitUntil([&] { return onScreen().pixelColor(1216, 36).lightness() > 240; }));

    // Window frames without a new video frame copy the picture from the item's framebuffer,
    // made at its size again for them.
    bool framebufferAtSize = false;
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        if (paused) {
            // Paused right after a frame went into the window: the item's framebuffer does
            // not hold the picture then.
            ASSERT_TRUE(straightFramesGrow());
            video.host->player()->pause();
        }
        for (int frame = 0; frame < 8; ++frame) {
            box->setOpacity(frame % 2 ? 1.0 : 0.98);
            const int before = swaps;
            ASSERT_TRUE(waitUntil([&] { return swaps > before; }));
            framebufferAtSize = framebufferAtSize || view->framebufferSize() == fullSize;
            QImage screen = onScreen();
            EXPECT_EQ(barsMissingFromTheClip(screen), QString())
                << "window frame " << frame << " on the screen, missing bars";
            EXPECT_GT(screen.pixelColor(1216, 36).lightness(), 240) << "the box over the video";
            if (frame == 4) {
                screen = video.window->grabWindow();
                EXPECT_EQ(barsMissingFromTheClip(screen), QString()) << "a grab, missing bars";
            }
        }
    }
    EXPECT_TRUE(framebufferAtSize);
    // Playing again with nothing moving over it, the frames go straight into the window again,
    // and the item's framebuffer shrinks again.
    box->setVisible(false);
    video.host->player()->resume();
    EXPECT_TRUE(straightFramesGrow());
    EXPECT_TRUE(waitUntil([&] { return view->framebufferSize() == small; }, playTimeout));
    QImage screen = onScreen();
    EXPECT_EQ(barsMissingFromTheClip(screen), QString()) << "missing bars";
    keepScreen(screen, QStringLiteral("opengl-path-straight-into-the-window"));

    // Drawn by the scene as a texture (a player page fading or zooming), the first frame has
    // the picture: the framebuffer is made at its size and libmpv draws into it at once.
    video.host->setScale(0.5);
    ASSERT_TRUE(waitUntil([&] { return !view->drawsUnderScene(); }));
    screen = video.window->grabWindow();
    const QRectF picture(QPointF(video.window->width() / 4.0, video.window->height() / 4.0),
                         QSizeF(video.window->size()) / 2);
    EXPECT_EQ(barsMissingFromTheClip(screen, picture), QString()) << "missing bars";
    EXPECT_EQ(view->framebufferSize(), fullSize);
    EXPECT_TRUE(video.stop());
}

TEST_F(OpenGLRenderPath, ThePictureFollowsTheViewIntoAnotherWindowAndBack)
{
    // Each window draws with its own OpenGL context: the render context is made again in
    // the new one, and the video track libmpv dropped with the old one comes back.
    FakeExternalScreens screens(QSize(960, 540));
    HostedVideo video(QSize(1280, 720), ClipServer::shared().multiTrackVideo());
    ASSERT_TRUE(video.waitForView());
    auto* view = video.view<ORVXGLRenderView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([view] { return view->isRenderContextReady(); }, playTimeout));
    video.host->player()->setOption({{QStringLiteral("loop-file"), QStringLiteral("inf")}});
    const auto showsClip = [](QQuickWindow* window) {
        const QImage screen = window->grabWindow();
        return missingColourBars(screen, screen.rect()).isEmpty();
    };
    ASSERT_TRUE(waitUntil([&] { return showsClip(video.window.get()); }, playTimeout));

    screens.openWindow();
    ASSERT_TRUE(waitUntil([&] { return view->window() == screens.window(); }));
    ASSERT_TRUE(waitUntil([&] { return showsClip(screens.window()); }, playTimeout));
    keepScreen(screens.window()->grabWindow(), QStringLiteral("opengl-path-external-display"));

    screens.closeWindow();
    ASSERT_TRUE(waitUntil([&] { return view->window() == video.window.get(); }));
    const int framesBefore = view->framesRendered();
    ASSERT_TRUE(
        waitUntil([&] { return view->framesRendered() > framesBefore + 5 && showsClip(video.window.get()); },
                  playTimeout));
    EXPECT_TRUE(video.stop());
}

TEST_F(OpenGLRenderPath, AnEngineDroppedWithoutQuitFreesTheRenderContextFirst)
{
    HostedVideo video(QSize(640, 360), ClipServer::shared().multiTrackVideo());
    ASSERT_TRUE(video.waitForView());
    auto* view = video.view<ORVXGLRenderView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([view] { return view->framesRendered() >= 3; }, playTimeout));

    // The page goes away without quit: the host lets the engine go on the GUI thread.
    QPointer<QQuickItem> viewItem(view);
    delete video.host;
    video.host = nullptr;
    EXPECT_TRUE(waitUntil([&] { return viewItem.isNull(); }, playTimeout));
}

TEST_F(OpenGLRenderPath, AnEngineLetGoAnyWayWhileItsViewRendersGoesInOrder)
{
    // However the engine goes, its handle goes only after the render thread freed the
    // render context (libmpv aborts otherwise), and nothing of it runs on a foreign thread.
    enum class LastOwner
    {
        anotherThread,
        slowReceiversDrain,
        guiWithTheWindowHidden,
    };
    for (const LastOwner last :
         {LastOwner::anotherThread, LastOwner::slowReceiversDrain, LastOwner::guiWithTheWindowHidden}) {
        SCOPED_TRACE(int(last));
        auto receiver = std::make_shared<HeldDelegate>();
        HostedVideo video(QSize(640, 360), ClipServer::shared().multiTrackVideo(), std::nullopt,
                          last == LastOwner::slowReceiversDrain ? receiver : nullptr);
        ASSERT_TRUE(video.waitForView());
        auto* view = video.view<ORVXGLRenderView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitUntil([view] { return view->framesRendered() >= 3; }, playTimeout));
        QPointer<QQuickItem> viewItem(view);
        std::shared_ptr<ORVXVideoPlayer> engine = video.host->player();

        switch (last) {
        case LastOwner::anotherThread:
            delete video.host;
            video.host = nullptr;
            std::thread([held = std::move(engine)]() mutable { held.reset(); }).join();
            break;
        case LastOwner::slowReceiversDrain: {
            engine.reset();
            const bool holding = receiver->waitUntilHolding(playTimeout);
            delete video.host;
            video.host = nullptr;
            receiver->open();
            ASSERT_TRUE(holding);
            break;
        }
        case LastOwner::guiWithTheWindowHidden:
            // The window cannot draw: its context, and so the handle, stay until its scene
            // graph goes with it.
            video.window->hide();
            delete video.host;
            video.host = nullptr;
            engine.reset();
            video.window.reset();
            break;
        }
        EXPECT_TRUE(waitUntil([&] { return viewItem.isNull(); }, playTimeout));
        EXPECT_EQ(BeanContainer::shared().getBean<ORVXVideoPlayer>(), nullptr);
    }
}

TEST_F(OpenGLRenderPath, UntilTheFirstResizeSoftwareFramesHaveTheScreenSize)
{
    // Xvfb's screen is 1280 x 720: the width comes from the width.
    const QSize screen = (DeviceInfo::shared().screen() * DeviceInfo::shared().scale()).toSize();
    ASSERT_EQ(screen, QSize(1280, 720));
    auto window = makeWindow(QSize(320, 180));
    ORVXMetalRenderView view;
    EXPECT_TRUE(view.frameBufferSize().isEmpty());
    view.setParentItem(window->contentItem());
    EXPECT_EQ(view.frameBufferSize(), screen);
}
