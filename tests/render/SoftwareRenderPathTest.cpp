// libmpv's software render path: frames rendered into the view's buffer on its own queue,
// uploaded on the GUI thread and drawn by Qt Quick's software scene graph.
#include "HostedVideo.h"
#include "RenderTestSupport.h"

#include "engine/ORVXMetalRenderView.h"
#include "engine/SoftwareFrameBuffer.h"
#include "support/ClipServer.h"
#include "support/TestMedia.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace orvane;
using namespace orvane::test;

namespace {

class SoftwareRenderPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::Metal);
        useSilentAudioOutput();
    }
};

// The clip would end before a slow machine got through the test.
void playInALoop(const HostedVideo& video)
{
    video.host->player()->setOption({{QStringLiteral("loop-file"), QStringLiteral("inf")}});
}

} // namespace

TEST_F(SoftwareRenderPath, FramesOfTheClipReachTheItemInTheirColours)
{
    HostedVideo video(QSize(1920, 1080), ClipServer::shared().multiTrackVideo());
    ASSERT_TRUE(video.waitForView());
    auto* view = video.view<ORVXMetalRenderView>();
    ASSERT_NE(view, nullptr);
    playInALoop(video);

    ASSERT_TRUE(waitUntil([view] { return view->framesShown() >= 5; }, playTimeout))
        << "frames rendered: " << view->framesRendered();
    EXPECT_EQ(view->frameBufferSize(), QSize(1920, 1080));
    const QImage frame = view->texture();
    ASSERT_EQ(frame.size(), QSize(1920, 1080));
    EXPECT_EQ(frame.pixelColor(960, 540).alpha(), 255) << "the padding byte must be made opaque";
    EXPECT_EQ(missingColourBars(frame, frame.rect()), QStringList());

    const QImage screen = video.window->grabWindow();
    keepScreen(screen, QStringLiteral("software-path"));
    EXPECT_EQ(missingColourBars(screen, screen.rect()), QStringList());
    EXPECT_TRUE(timeCodeBoxAtTopLeft(screen, screen.rect()));
    EXPECT_TRUE(video.stop());
}

TEST_F(SoftwareRenderPath, TheFrameBufferFollowsTheViewSize)
{
    HostedVideo video(QSize(1920, 1080), ClipServer::shared().multiTrackVideo());
    ASSERT_TRUE(video.waitForView());
    auto* view = video.view<ORVXMetalRenderView>();
    ASSERT_NE(view, nullptr);
    playInALoop(video);
    ASSERT_TRUE(waitUntil([view] { return view->texture().size() == QSize(1920, 1080); }, playTimeout));
    EXPECT_EQ(view->frameBufferBytes(), 1920 * 1080 * 4);

    video.window->resize(1280, 720);
    ASSERT_TRUE(waitUntil([view] { return view->texture().size() == QSize(1280, 720); }, playTimeout));
    EXPECT_EQ(view->frameBufferSize(), QSize(1280, 720));
    EXPECT_EQ(view->frameBufferBytes(), 3'686'400);
    const QImage frame = view->texture();
    EXPECT_EQ(missingColourBars(frame, frame.rect()), QStringList());
    keepScreen(video.window->grabWindow(), QStringLiteral("software-path-1280x720"));
    EXPECT_TRUE(video.stop());
}

TEST(SoftwareFrameBuffer, AReaderNeverSeesPixelsOfAnotherSize)
{
    // The render thread changes the size and draws while the GUI thread copies frames:
    // every copy must be one whole frame, all of it drawn for the size it has.
    SoftwareFrameBuffer buffer;
    const QSize sizes[] = {QSize(1920, 1080), QSize(1280, 720), QSize(64, 36)};
    const auto shade = [](QSize size) { return uchar(size.width() % 251); };
    std::atomic<bool> stop = false;
    std::thread renderer([&] {
        for (int i = 0; !stop; ++i) {
            buffer.setSize(sizes[i % 3]);
            buffer.render([&](uchar* pixels, QSize size, qsizetype stride) {
                std::fill(pixels, pixels + stride * size.height(), shade(size));
                return true;
            });
        }
    });
    int checked = 0;
    bool whole = true;
    while (checked < 200 && whole) {
        const QImage frame = buffer.frame();
        if (frame.isNull())
            continue;
        const uchar expected = shade(frame.size());
        const QColor first = frame.pixelColor(0, 0);
        const QColor last = frame.pixelColor(frame.width() - 1, frame.height() - 1);
        whole = first.red() == expected && last.red() == expected && last.alpha() == 255;
        ++checked;
    }
    stop = true;
    renderer.join();
    EXPECT_TRUE(whole);
}

TEST(SoftwareFrameBuffer, AReaderNeverWaitsForAFrameBeingDrawn)
{
    // libmpv holds a frame back until its display time while it renders: the GUI thread's
    // reads must not wait for that.
    SoftwareFrameBuffer buffer;
    buffer.setSize(QSize(64, 36));
    ASSERT_TRUE(buffer.render([](uchar* pixels, QSize size, qsizetype stride) {
        std::fill(pixels, pixels + stride * size.height(), uchar(0x10));
        return true;
    }));
    const QImage shown = buffer.frame();

    std::promise<void> drawing;
    std::promise<void> finish;
    std::thread renderer([&] {
        buffer.render([&](uchar* pixels, QSize size, qsizetype stride) {
            std::fill(pixels, pixels + stride * size.height(), uchar(0x40));
            drawing.set_value();
            finish.get_future().wait();
            return true;
        });
    });
    drawing.get_future().wait();
    // Deadlock guard only: a reader that waited would never return while the draw waits.
    auto reads = std::async(std::launch::async, [&] {
        buffer.setSize(QSize(32, 18));
        return std::make_pair(buffer.frame(), buffer.byteSize());
    });
    const bool answered = reads.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    finish.set_value();
    renderer.join();
    ASSERT_TRUE(answered);
    const auto [frame, bytes] = reads.get();
    EXPECT_EQ(frame.size(), QSize(64, 36));
    EXPECT_EQ(bytes, 64 * 36 * 4);

    // The frame drawn meanwhile is the newest now; the one shown before was never written.
    EXPECT_EQ(buffer.frame().pixelColor(0, 0).red(), 0x40);
    EXPECT_EQ(shown.pixelColor(0, 0).red(), 0x10);
}

TEST(FrameTextureItem, AnEmptyFrameKeepsThePreviousPicture)
{
    FrameTextureItem item;
    QImage picture(16, 9, QImage::Format_RGBX8888);
    picture.fill(Qt::red);
    item.updateTexture(picture);
    for (const QImage& empty : {QImage(), QImage(0, 9, QImage::Format_RGBX8888)}) {
        item.updateTexture(empty);
        EXPECT_EQ(item.texture(), picture);
    }
    EXPECT_EQ(item.framesShown(), 1);
}
