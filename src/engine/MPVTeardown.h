#pragma once

#include <chrono>
#include <functional>
#include <memory>

struct mpv_handle;
struct mpv_render_context;

namespace orvane {

class ORVXVideoRender;

// libmpv's handles once an engine has let go of them, freed in the order libmpv demands:
// the view stops drawing, the render context goes (the engine's own here; one the view
// made itself by the view, on the thread that made it), and only then the handle. libmpv
// aborts when a handle is destroyed under a live render context.
//
// It runs on the view's own queue, or on the GUI thread for a view without one: never on
// the engine's event thread or whichever thread happened to let the engine go. Work on a
// view's queue may still run when the application closes, while a video plays: the
// application object waits for it (waitForQueuedWork) before it goes, so that no handle is
// destroyed, and no engine let go, while the process takes down what they use.
class MPVTeardown : public std::enable_shared_from_this<MPVTeardown>
{
public:
    MPVTeardown(mpv_handle* mpv, mpv_render_context* ctx, std::shared_ptr<ORVXVideoRender> drawable);
    MPVTeardown(const MPVTeardown&) = delete;
    MPVTeardown& operator=(const MPVTeardown&) = delete;

    // Where teardown work runs for `drawable`: its queue, else the GUI thread.
    static void dispatch(const std::shared_ptr<ORVXVideoRender>& drawable, std::function<void()> work);

    // On the GUI thread: waits until the teardown work handed to views' queues so far has
    // run and let go of what it held, for at most `timeout`; true when none is left. Called
    // as the application object closes.
    static bool waitForQueuedWork(std::chrono::milliseconds timeout);
    // True while the GUI thread waits there. It runs nothing else meanwhile, so what would
    // be handed to it then is done at once instead.
    static bool guiThreadWaits();

    // Runs run() where it belongs.
    void start();
    // On the view's queue or the GUI thread. The handle goes once the view's render context
    // is gone, which may be later, on the GUI thread; the view is held until then.
    void run();

private:
    void destroyHandle();

    mpv_handle* mpv_;
    mpv_render_context* ctx_;
    std::shared_ptr<ORVXVideoRender> drawable_;
};

} // namespace orvane
