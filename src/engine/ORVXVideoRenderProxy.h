/*
 * Lets several render views stand behind one ORVXVideoRender: each override passes its interface
 * method and arguments to forward() and keeps no state of its own.
 */
#pragma once

#include "core/BeanProxy.h"
#include "engine/ORVXVideoRender.h"

namespace orvane {

// What the registry hands out when more than one render view is registered.
class ORVXVideoRenderProxy final : public BeanProxyOf<ORVXVideoRender>
{
public:
    void display() override { forward(&ORVXVideoRender::display); }
    void clean() override { forward(&ORVXVideoRender::clean); }
    bool supportsOnResize() const override { return forward(&ORVXVideoRender::supportsOnResize); }
    void setOnResize(std::function<void()> onResize) override
    {
        // Passed without std::move, so the same block can be given to more than one view.
        forward(&ORVXVideoRender::setOnResize, onResize);
    }
    MPVRenderAPI mpvRenderAPI() const override { return forward(&ORVXVideoRender::mpvRenderAPI); }
    mpv_render_context* createContext(mpv_handle* mpv) override
    {
        return forward(&ORVXVideoRender::createContext, mpv);
    }
    // Ask this before dispatchOnQueue(): a view without a queue keeps the default, which drops the
    // work unrun.
    bool supportsQueue() const override { return forward(&ORVXVideoRender::supportsQueue); }
    void dispatchOnQueue(std::function<void()> work) override
    {
        forward(&ORVXVideoRender::dispatchOnQueue, work);
    }
    bool supportsCleanDisplayLink() const override
    {
        return forward(&ORVXVideoRender::supportsCleanDisplayLink);
    }
    void cleanDisplayLink() override { forward(&ORVXVideoRender::cleanDisplayLink); }
    // The size passes through in logical pixels; a view with its own buffer converts to device
    // pixels itself.
    void setDrawableSize(const QSizeF& size) override { forward(&ORVXVideoRender::setDrawableSize, size); }
};
ORV_BEAN_PROXY(ORVXVideoRender, ORVXVideoRenderProxy)

} // namespace orvane
