#include "engine/ORVXMetalRenderView.h"

#include "core/platform/DeviceInfo.h"
#include "core/platform/Log.h"

#include <QDateTime>
#include <QQuickWindow>

#include <mpv/render.h>

namespace orvane {

namespace {

QByteArray queueName()
{
    return "video-render:" + QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8();
}

QSize devicePixels(const QSizeF& size)
{
    const double scale = DeviceInfo::shared().scale();
    return QSize(int(size.width() * scale), int(size.height() * scale));
}

} // namespace

ORVXMetalRenderView::ORVXMetalRenderView(QQuickItem* parent)
    : FrameTextureItem(parent)
    , queue_(queueName())
{}

ORVXMetalRenderView::~ORVXMetalRenderView()
{
    clean();
}

void ORVXMetalRenderView::setOnResize(std::function<void()> onResize)
{
    onResize_ = std::move(onResize);
}

mpv_render_context* ORVXMetalRenderView::createContext(mpv_handle* mpv)
{
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context* ctx = nullptr;
    if (mpv_render_context_create(&ctx, mpv, params) < 0) {
        ORVX_LOG(QStringLiteral("ORVXMetalRenderView::createContext()"),
                 QStringLiteral("mpv_render_context_create failed"));
        return nullptr;
    }
    {
        std::lock_guard lock(ctxMutex_);
        ctx_ = ctx;
    }
    mpv_render_context_set_update_callback(ctx, &ORVXMetalRenderView::onRenderUpdate, this);
    return ctx;
}

void ORVXMetalRenderView::onRenderUpdate(void* context)
{
    // A libmpv thread: only schedule. The engine clears this callback before it frees the
    // context, and it holds this view until then.
    auto* view = static_cast<ORVXMetalRenderView*>(context);
    // One waiting render is enough: it renders whatever frame is newest by then.
    if (!view->renderPending_.exchange(true))
        view->queue_.async([view] { view->getNextFrame(); });
}

void ORVXMetalRenderView::getNextFrame()
{
    renderPending_ = false;
    // The context's lock is taken only here and at teardown, both on this queue: the GUI
    // thread never waits for a frame, which libmpv holds back until its display time.
    std::lock_guard lock(ctxMutex_);
    const bool rendered = buffer_.render([this](uchar* pixels, QSize size, qsizetype stride) {
        if (!ctx_ || !(mpv_render_context_update(ctx_) & MPV_RENDER_UPDATE_FRAME))
            return false;
        int swSize[2] = {size.width(), size.height()};
        char format[] = "rgb0";
        size_t swStride = size_t(stride);
        mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, swSize},
                                     {MPV_RENDER_PARAM_SW_FORMAT, format},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &swStride},
                                     {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        return mpv_render_context_render(ctx_, params) >= 0;
    });
    if (!rendered)
        return;
    mpv_render_context_report_swap(ctx_);
    ++framesRendered_;
    // One upload waiting on the GUI thread is enough: it takes the newest frame.
    if (!uploadPending_.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { renderToScreen(); }, Qt::QueuedConnection);
}

void ORVXMetalRenderView::renderToScreen()
{
    uploadPending_ = false;
    if (!window())
        return;
    updateTexture(buffer_.frame());
}

void ORVXMetalRenderView::dispatchOnQueue(std::function<void()> work)
{
    queue_.async(std::move(work));
}

void ORVXMetalRenderView::cleanDisplayLink()
{
    // On the render queue at the engine's teardown, between two frames; elsewhere it waits
    // for a frame being rendered. Later updates find no context and draw nothing.
    std::lock_guard lock(ctxMutex_);
    ctx_ = nullptr;
}

void ORVXMetalRenderView::clean()
{
    cleanDisplayLink();
    buffer_.release();
}

void ORVXMetalRenderView::setDrawableSize(const QSizeF& size)
{
    sizedByEngine_ = true;
    buffer_.setSize(devicePixels(size));
}

void ORVXMetalRenderView::itemChange(ItemChange change, const ItemChangeData& value)
{
    FrameTextureItem::itemChange(change, value);
    // Until the engine's first resize, frames are rendered at the size of the screen. Later
    // moves between windows keep the engine's size: it sends a size only when it changes.
    if (change == ItemSceneChange && value.window && !sizedByEngine_)
        buffer_.setSize(devicePixels(DeviceInfo::shared().screen()));
}

void ORVXMetalRenderView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    FrameTextureItem::geometryChange(newGeometry, oldGeometry);
    if (onResize_ && newGeometry.size() != oldGeometry.size())
        onResize_();
}

} // namespace orvane

#include "moc_ORVXMetalRenderView.cpp"
