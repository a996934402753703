#include "engine/MPVTeardown.h"

#include "engine/GuiThreadQueue.h"
#include "engine/ORVXVideoRender.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <utility>

namespace orvane {

MPVTeardown::MPVTeardown(mpv_handle* mpv, mpv_render_context* ctx, std::shared_ptr<ORVXVideoRender> drawable)
    : mpv_(mpv)
    , ctx_(ctx)
    , drawable_(std::move(drawable))
{}

void MPVTeardown::dispatch(const std::shared_ptr<ORVXVideoRender>& drawable, std::function<void()> work)
{
    if (drawable && drawable->supportsQueue())
        drawable->dispatchOnQueue(std::move(work));
    else
        GuiThreadQueue::async(std::move(work));
}

void MPVTeardown::start()
{
    dispatch(drawable_, [self = shared_from_this()] { self->run(); });
}

void MPVTeardown::run()
{
    if (drawable_ && drawable_->supportsCleanDisplayLink())
        drawable_->cleanDisplayLink();
    if (mpv_render_context* ctx = std::exchange(ctx_, nullptr)) {
        mpv_render_context_set_update_callback(ctx, nullptr, nullptr);
        mpv_render_context_free(ctx);
    }
    if (!mpv_)
        return;
    if (drawable_)
        drawable_->afterRenderContextFreed([self = shared_from_this()] { self->destroyHandle(); });
    else
        destroyHandle();
}

void MPVTeardown::destroyHandle()
{
    if (mpv_handle* mpv = std::exchange(mpv_, nullptr))
        mpv_terminate_destroy(mpv);
}

} // namespace orvane
