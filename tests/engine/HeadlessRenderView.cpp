/*
 * Draws libmpv's frames into a memory buffer on a thread of its own. createContext() makes the
 * software context, registers onUpdate() and starts renderLoop(); an update sets a flag under the
 * mutex and wakes the loop, which draws with the lock released. cleanDisplayLink() stops and joins
 * that thread and must finish before the context is freed, which this class leaves to others.
 */
#include "HeadlessRenderView.h"

#include "SoftwareFrame.h"

#include <mpv/render.h>

namespace orvane::test {

HeadlessRenderView::HeadlessRenderView(MPVRenderAPI api)
    : api_(api)
    , pixels_(softwareframe::buffer())
{}

HeadlessRenderView::~HeadlessRenderView()
{
    cleanDisplayLink();
}

mpv_render_context* HeadlessRenderView::createContext(mpv_handle* mpv)
{
    handle_ = mpv;
    if (api_ != MPVRenderAPI::software)
        return nullptr;
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context* ctx = nullptr;
    if (mpv_render_context_create(&ctx, mpv, params) < 0)
        return nullptr;
    {
        std::lock_guard lock(mutex_);
        ctx_ = ctx;
    }
    mpv_render_context_set_update_callback(ctx, &HeadlessRenderView::onUpdate, this);
    thread_ = std::thread([this] { renderLoop(); });
    return ctx;
}

QThread* HeadlessRenderView::cleanedOn() const
{
    std::lock_guard lock(mutex_);
    return cleanedOn_;
}

void HeadlessRenderView::cleanDisplayLink()
{
    {
        std::lock_guard lock(mutex_);
        // Records the first caller's thread only; the destructor's later call must not overwrite
        // it.
        if (!stopping_)
            cleanedOn_ = QThread::currentThread();
        stopping_ = true;
        ctx_ = nullptr;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void HeadlessRenderView::setDrawableSize(const QSizeF& size)
{
    std::lock_guard lock(mutex_);
    size_ = size;
    ++sizeChanges_;
}

QSizeF HeadlessRenderView::drawableSize() const
{
    std::lock_guard lock(mutex_);
    return size_;
}

void HeadlessRenderView::onUpdate(void* context)
{
    // A libmpv thread: never render here.
    auto* view = static_cast<HeadlessRenderView*>(context);
    {
        std::lock_guard lock(view->mutex_);
        view->updatePending_ = true;
    }
    view->wake_.notify_one();
}

void HeadlessRenderView::renderLoop()
{
    for (;;) {
        mpv_render_context* ctx = nullptr;
        {
            std::unique_lock lock(mutex_);
            // The flag survives an update that arrives before this thread waits, so no wake-up is
            // lost.
            wake_.wait(lock, [this] { return stopping_ || updatePending_; });
            if (stopping_ || !ctx_)
                return;
            // Cleared before drawing, so an update during the drawing causes another round.
            updatePending_ = false;
            ctx = ctx_;
        }
        // Outside the lock: libmpv may call onUpdate() while a frame is being rendered.
        // cleanDisplayLink() joins this thread before the context can be freed.
        if (!(mpv_render_context_update(ctx) & MPV_RENDER_UPDATE_FRAME))
            continue;
        softwareframe::render(ctx, pixels_);
        ++frames_;
        if (pictureObserver_ && softwareframe::hasPicture(pixels_))
            pictureObserver_();
    }
}

} // namespace orvane::test
