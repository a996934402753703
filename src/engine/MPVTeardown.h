#pragma once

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
// the engine's event thread or whichever thread happened to let the engine go.
class MPVTeardown : public std::enable_shared_from_this<MPVTeardown>
{
public:
    MPVTeardown(mpv_handle* mpv, mpv_render_context* ctx, std::shared_ptr<ORVXVideoRender> drawable);
    MPVTeardown(const MPVTeardown&) = delete;
    MPVTeardown& operator=(const MPVTeardown&) = delete;

    // Where teardown work runs for `drawable`: its queue, else the GUI thread.
    static void dispatch(const std::shared_ptr<ORVXVideoRender>& drawable, std::function<void()> work);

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
