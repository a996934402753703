#pragma once

#include "RenderTestSupport.h"

#include "engine/EdgePin.h"
#include "engine/MetalLayerRepresentable.h"
#include "engine/ORVXGLRenderView.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "engine/WeakPlayerRef.h"
#include "support/Wait.h"

#include <QQuickWindow>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane::test {

constexpr auto playTimeout = std::chrono::seconds(30);

// A window showing the view host edge to edge, as the player page shows its video, with
// the page's two holders of the engine.
struct HostedVideo
{
    WeakPlayerRef commander;
    WeakPlayerRef viewModel;
    std::unique_ptr<QQuickWindow> window;
    MetalLayerRepresentable* host = nullptr; // owned by the window's content item

    explicit HostedVideo(QSize size, const QString& url = {}, std::optional<PlayerOption> option = {},
                         std::shared_ptr<ORVXVideoPlayerDelegate> delegate = {})
        : window(makeWindow(size))
    {
        // Set up first: the host makes its view as soon as it is in a window.
        host = new MetalLayerRepresentable();
        host->setCommander(&commander);
        host->setViewModel(&viewModel);
        host->setVideoURL(url);
        host->setOption(std::move(option));
        host->setDelegate(std::move(delegate));
        host->setParent(window->contentItem());
        EdgePin::pin(host, window->contentItem());
        window->show();
    }

    ~HostedVideo()
    {
        stop();
        // The engine goes with the window; its own thread may let it go last, handing it to
        // the GUI thread to be deleted (the test main lets those last turns run).
        const std::weak_ptr<ORVXVideoPlayer> engine = host ? host->player() : nullptr;
        window.reset();
        waitUntil([&] { return engine.expired(); }, playTimeout);
    }

    bool waitForView() const
    {
        return waitUntil([this] { return host->contentView() != nullptr; });
    }

    template <class View>
    View* view() const
    {
        return qobject_cast<View*>(host->contentView());
    }

    // The player page's teardown: quit, then wait until the engine let go of libmpv and an
    // OpenGL view's render thread freed its context.
    bool stop()
    {
        const std::shared_ptr<ORVXVideoPlayer> player = host ? host->player() : nullptr;
        if (!player)
            return true;
        player->quit();
        const auto mpv = std::dynamic_pointer_cast<ORVXMPVPlayerViewModel>(player);
        const auto* glView = view<ORVXGLRenderView>();
        return !mpv ||
               waitUntil([&] { return !mpv->hasHandle() && !(glView && glView->isRenderContextReady()); },
                         playTimeout);
    }
};

} // namespace orvane::test
