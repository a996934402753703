#pragma once

#include "core/registry/BeanProxy.h"

#include <QSizeF>

#include <functional>

struct mpv_handle;
struct mpv_render_context;

namespace orvane {

// A view that shows an engine's picture. The libmpv engine draws only into one of these;
// a view that answers MPVRenderAPI::none gives it no handle at all.
class ORVXVideoRender
{
public:
    // How libmpv draws into the view.
    enum class MPVRenderAPI
    {
        none,     // not a libmpv render view
        openGL,   // libmpv's OpenGL render API into the view's framebuffer
        software, // libmpv's software render API into a frame buffer the view shows
    };

    virtual ~ORVXVideoRender() = default;

    // Draw a frame now.
    virtual void display() = 0;
    // Release the view's own native render resources.
    virtual void clean() = 0;

    // Optional: the view calls the block from its layout pass whenever it lays out.
    virtual bool supportsOnResize() const { return false; }
    virtual void setOnResize(std::function<void()> onResize) { (void)onResize; }

    // What the libmpv engine asks of its view.
    virtual MPVRenderAPI mpvRenderAPI() const { return MPVRenderAPI::none; }
    // Called once on the initialised handle. The view keeps the context for drawing;
    // the engine owns it and frees it at teardown, after cleanDisplayLink().
    virtual mpv_render_context* createContext(mpv_handle* mpv)
    {
        (void)mpv;
        return nullptr;
    }
    // Optional: the view's own serial queue. The engine's teardown runs there, so that it
    // never frees the render context while the view renders; without one it runs on the
    // GUI thread.
    virtual bool supportsQueue() const { return false; }
    virtual void dispatchOnQueue(std::function<void()> work) { (void)work; }
    // Optional: stop drawing for good, from any thread; the engine frees its render context
    // next.
    virtual bool supportsCleanDisplayLink() const { return false; }
    virtual void cleanDisplayLink() {}
    // A view that makes its render context itself (createContext() answered null) may still
    // hold one on the handle after cleanDisplayLink(); libmpv aborts when the handle goes
    // first. `work` (the handle's destruction) runs once no such context is left: at once
    // on the caller's thread, or later on the GUI thread.
    virtual void afterRenderContextFreed(std::function<void()> work) { work(); }
    // libmpv plays a file loaded before the view can show it without picture: `work` (a
    // load) runs once the view can, at once when it already can, on the GUI thread.
    virtual void whenRenderable(std::function<void()> work) { work(); }
    // The engine's resize() hands the new size in logical pixels; the view sets its frame
    // and, for a frame buffer of its own, the buffer's size in device pixels.
    virtual void setDrawableSize(const QSizeF& size) { (void)size; }
};

class ORVXVideoRenderProxy final : public BeanProxyOf<ORVXVideoRender>
{
    using Self = ORVXVideoRender;

public:
    void display() override { forward(&Self::display); }
    void clean() override { forward(&Self::clean); }
    bool supportsOnResize() const override { return forward(&Self::supportsOnResize); }
    void setOnResize(std::function<void()> onResize) override { forward(&Self::setOnResize, onResize); }
    MPVRenderAPI mpvRenderAPI() const override { return forward(&Self::mpvRenderAPI); }
    mpv_render_context* createContext(mpv_handle* mpv) override { return forward(&Self::createContext, mpv); }
    bool supportsQueue() const override { return forward(&Self::supportsQueue); }
    void dispatchOnQueue(std::function<void()> work) override { forward(&Self::dispatchOnQueue, work); }
    bool supportsCleanDisplayLink() const override { return forward(&Self::supportsCleanDisplayLink); }
    void cleanDisplayLink() override { forward(&Self::cleanDisplayLink); }
    void setDrawableSize(const QSizeF& size) override { forward(&Self::setDrawableSize, size); }
};
ORV_BEAN_PROXY(ORVXVideoRender, ORVXVideoRenderProxy)

} // namespace orvane
