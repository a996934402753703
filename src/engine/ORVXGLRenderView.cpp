#include "engine/ORVXGLRenderView.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "engine/GuiThreadQueue.h"
#include "engine/ORVXVideoHelper.h"

#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QRunnable>
#include <QSGSimpleTextureNode>
#include <QThread>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <vector>

namespace orvane {

namespace {

void* lookUpGLFunction(void*, const char* name)
{
    return ORVXVideoHelper::getProcAddress(name);
}

// Set while this thread runs a renderer's callback or a render job: the window's OpenGL
// context is current, so a render context made in it can be freed right here.
thread_local bool insideRenderCall = false;

class InsideRenderCall
{
public:
    InsideRenderCall()
        : previous_(std::exchange(insideRenderCall, true))
    {}
    ~InsideRenderCall() { insideRenderCall = previous_; }
    InsideRenderCall(const InsideRenderCall&) = delete;
    InsideRenderCall& operator=(const InsideRenderCall&) = delete;

private:
    bool previous_;
};

} // namespace

// What the item (GUI thread), its renderers (render threads) and libmpv's update callback
// share. The callback gets a raw pointer: the context is freed, and the callback cleared,
// before the last renderer lets the state go.
struct ORVXGLRenderView::State
{
    std::mutex mutex;
    QQuickItem* item = nullptr; // cleared by the item's destructor
    mpv_handle* mpv = nullptr;
    mpv_render_context* ctx = nullptr;
    bool freeing = false;           // ctx was taken and is being freed outside the mutex
    const void* ctxOwner = nullptr; // the renderer that made ctx, on its own render thread
    QThread* ctxThread = nullptr;
    QPointer<QQuickWindow> ctxWindow;
    bool stopped = false;                          // after cleanDisplayLink(): no new context
    bool createFailed = false;                     // libmpv refused a context for a reason that will not pass
    QByteArray videoTrack;                         // the video track to select again in the next context
    std::vector<std::function<void()>> afterFreed; // for the GUI thread, once no context is left
    int frames = 0;
    int framesIntoWindow = 0; // of those, drawn straight into the window's framebuffer
    QSize framebufferSize;    // of the item's framebuffer, last made
    // Set by the item before each frame's synchronisation: the frame draws under the scene,
    // into a window framebuffer of this size in pixels.
    bool underScene = false;
    QSize windowPixels;

    bool holdsContextLocked() const { return ctx || freeing; }

    // With the mutex held: asks the item for a frame from any thread.
    void requestFrameLocked()
    {
        if (item)
            QMetaObject::invokeMethod(item, &QQuickItem::update, Qt::QueuedConnection);
    }

    static void onUpdate(void* context)
    {
        // A libmpv thread: only ask for a frame.
        auto* state = static_cast<State*>(context);
        std::lock_guard lock(state->mutex);
        if (!state->stopped)
            state->requestFrameLocked();
    }

    // On the thread that owns the context: frees it. `keepVideoTrack` remembers the video
    // track, which libmpv drops when its context goes away while a file plays.
    void releaseContext(const void* owner, bool keepVideoTrack)
    {
        mpv_render_context* ctx = nullptr;
        mpv_handle* handle = nullptr;
        {
            std::lock_guard lock(mutex);
            if (!this->ctx || ctxOwner != owner)
                return;
            ctx = std::exchange(this->ctx, nullptr);
            // Until it is freed, the engine's handle must stay.
            freeing = true;
            ctxOwner = nullptr;
            ctxThread = nullptr;
            ctxWindow.clear();
            handle = mpv;
            keepVideoTrack = keepVideoTrack && !stopped;
        }
        if (keepVideoTrack && handle) {
            if (char* vid = mpv_get_property_string(handle, "vid")) {
                const QByteArray track(vid);
                mpv_free(vid);
                std::lock_guard lock(mutex);
                if (track != "no")
                    videoTrack = track;
            }
        }
        // Outside the mutex: freeing waits for libmpv's video thread, which may be calling
        // onUpdate() just now.
        mpv_render_context_set_update_callback(ctx, nullptr, nullptr);
        mpv_render_context_free(ctx);
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mutex);
            freeing = false;
            work = std::exchange(afterFreed, {});
            // Another window's renderer may be waiting to make its own.
            if (!stopped)
                requestFrameLocked();
        }
        for (std::function<void()>& item : work)
            GuiThreadQueue::async(std::move(item));
    }

    // On a window's render thread inside a render call: frees the context when this
    // thread's renderer made it.
    static void releaseIfOwnedHere(const std::weak_ptr<State>& weak, bool keepVideoTrack)
    {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return;
        const void* owner = nullptr;
        {
            std::lock_guard lock(state->mutex);
            if (insideRenderCall && state->ctxThread == QThread::currentThread())
                owner = state->ctxOwner;
        }
        if (owner)
            state->releaseContext(owner, keepVideoTrack);
    }
};

// Lives on the scene graph's render thread, with the window's OpenGL context current in
// every call.
class ORVXGLRenderView::FrameRenderer final : public QQuickFramebufferObject::Renderer
{
public:
    explicit FrameRenderer(std::shared_ptr<State> state)
        : state_(std::move(state))
    {}

    ~FrameRenderer() override
    {
        InsideRenderCall inside;
        state_->releaseContext(this, true);
    }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override
    {
        auto* fbo = new QOpenGLFramebufferObject(smallFramebuffer_ ? QSize(1, 1) : size);
        std::lock_guard lock(state_->mutex);
        state_->framebufferSize = fbo->size();
        return fbo;
    }

    void synchronize(QQuickFramebufferObject* item) override
    {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->ctxOwner == this)
                state_->ctxWindow = item->window();
        }
        if (window_ != item->window()) {
            window_ = item->window();
            followWindow();
        }
        latchWhereToDraw();
        sizeFramebuffer(item);
    }

    void render() override
    {
        // Under the scene libmpv draws once the window's pass has begun (drawUnderScene()).
        if (underScene_)
            return;
        InsideRenderCall inside;
        mpv_render_context* ctx = makeContext();
        QOpenGLFramebufferObject* fbo = framebufferObject();
        if (!ctx || !fbo) {
            QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        // The item shows its framebuffer the right way up as it is.
        draw(ctx, int(fbo->handle()), fbo->size(), false);
        QQuickOpenGLUtils::resetOpenGLState();
        holdPicture(fbo);
        newFramesInARow_ = 0;
    }

private:
    // The item's framebuffer is as large as the item only while something needs the picture
    // in it: the scene drawing it as a texture, or window frames under the scene that bring
    // no new video frame and copy it in (the controls or comments moving over the video,
    // a paused picture redrawn). While every window frame brings a new video frame, which
    // libmpv draws straight into the window, it is one pixel: at 1080p that is 8 MiB less
    // for as long as the film plays undisturbed. The framebuffer follows the item's size
    // only through here, so that Qt does not make it again at the item's size each frame.
    void sizeFramebuffer(const QQuickFramebufferObject* item)
    {
        const qreal ratio = item->window() ? item->window()->effectiveDevicePixelRatio() : 1.0;
        const QSize pixels = QSize(qMax(1, int(item->width())), qMax(1, int(item->height()))) * ratio;
        const bool small = underScene_ && (!framesNeedingPicture_.isValid() ||
                                           framesNeedingPicture_.hasExpired(pictureKeptFor));
        if (framebufferObject() && (small != smallFramebuffer_ || (!small && pixels != itemPixels_)))
            invalidateFramebufferObject();
        smallFramebuffer_ = small;
        itemPixels_ = pixels;
    }

    // The window's signals reach this renderer on its render thread, for as long as it lives.
    void followWindow()
    {
        hooks_ = std::make_unique<QObject>();
        if (!window_)
            return;
        QObject::connect(
            window_, &QQuickWindow::beforeSynchronizing, hooks_.get(), [this] { latchWhereToDraw(); },
            Qt::DirectConnection);
        QObject::connect(
            window_, &QQuickWindow::beforeRenderPassRecording, hooks_.get(), [this] { drawUnderScene(); },
            Qt::DirectConnection);
        QObject::connect(
            window_, &QQuickWindow::frameSwapped, hooks_.get(), [this] { reportSwap(); },
            Qt::DirectConnection);
    }

    // During synchronisation, with the GUI thread waiting: what the item decided for the frame.
    void latchWhereToDraw()
    {
        std::lock_guard lock(state_->mutex);
        underScene_ = state_->underScene && state_->item && state_->item->window() == window_;
        windowPixels_ = state_->windowPixels;
    }

    // In the window's render pass, after it was cleared and before anything of the scene is
    // drawn: the picture, which the scene then draws over. A window frame that brings a new
    // video frame (and followed one that did) has libmpv draw it straight into the window's
    // framebuffer. Any other (the controls over a paused picture, a grab, the interface
    // moving between two video frames) copies the item's framebuffer in, after libmpv has
    // redrawn its current frame there if the framebuffer does not hold it: a copy costs less
    // than libmpv's whole render, which such frames would otherwise repeat.
    void drawUnderScene()
    {
        QOpenGLFramebufferObject* fbo = framebufferObject();
        if (!underScene_ || !window_ || !fbo || windowPixels_.isEmpty())
            return;
        InsideRenderCall inside;
        mpv_render_context* ctx = makeContext();
        if (!ctx)
            return;
        const QueuedFrame queued = queuedFrame(ctx);
        const bool newFrame = queued == QueuedFrame::fresh;
        newFramesInARow_ = newFrame ? newFramesInARow_ + 1 : 0;
        if (!newFrame) {
            // This and the like of it to come are served best from the item's framebuffer.
            if (smallFramebuffer_)
                requestFrame();
            framesNeedingPicture_.start();
        }
        // Controls moving over playing video ask for a window frame between most video frames:
        // the framebuffer's picture serves those, and the video frames go there too. Until
        // the framebuffer is made at its size, libmpv draws every frame into the window.
        const bool straight = newFramesInARow_ >= 2 || smallFramebuffer_;

        window_->beginExternalCommands();
        QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
        GLint target = 0;
        GLint viewport[4] = {};
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        gl->glGetIntegerv(GL_VIEWPORT, viewport);
        // The scene graph leaves its last frame's depth test (less than the cleared depth)
        // and blending on; libmpv draws at the far plane and sets neither, so in the window's
        // framebuffer, which has a depth buffer, its picture would be rejected to black.
        QQuickOpenGLUtils::resetOpenGLState();
        if (straight) {
            // A window's framebuffer has its origin at the bottom left.
            draw(ctx, target, windowPixels_, true);
            holdPicture(nullptr);
            QQuickOpenGLUtils::resetOpenGLState();
        } else {
            // A queued redraw (paused with new subtitles, say) is drawn too: libmpv's video
            // thread waits for it to be taken.
            if (queued != QueuedFrame::none || !holdsPicture(fbo)) {
                draw(ctx, int(fbo->handle()), fbo->size(), false);
                holdPicture(fbo);
                QQuickOpenGLUtils::resetOpenGLState();
            }
            gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo->handle());
            gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
            // The item's framebuffer holds the picture top row first; the window's origin is
            // at the bottom left. A scaled stage makes the item larger than the window's pixels.
            const QSize from = fbo->size();
            const QSize to = windowPixels_;
            gl->glDisable(GL_SCISSOR_TEST);
            gl->glBlitFramebuffer(0, 0, from.width(), from.height(), 0, to.height(), to.width(), 0,
                                  GL_COLOR_BUFFER_BIT, from == to ? GL_NEAREST : GL_LINEAR);
        }
        gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        window_->endExternalCommands();
        if (straight) {
            std::lock_guard lock(state_->mutex);
            ++state_->framesIntoWindow;
        }
    }

    // A framebuffer made again at another size may come back at the same address.
    void holdPicture(const QOpenGLFramebufferObject* fbo)
    {
        pictureFramebuffer_ = fbo;
        pictureSize_ = fbo ? fbo->size() : QSize();
    }
    bool holdsPicture(const QOpenGLFramebufferObject* fbo) const
    {
        return fbo && fbo == pictureFramebuffer_ && fbo->size() == pictureSize_;
    }

    enum class QueuedFrame
    {
        none,
        redraw, // of the frame last shown
        fresh,
    };
    static QueuedFrame queuedFrame(mpv_render_context* ctx)
    {
        mpv_render_frame_info info{};
        mpv_render_param param{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &info};
        if (mpv_render_context_get_info(ctx, param) < 0 || !(info.flags & MPV_RENDER_FRAME_INFO_PRESENT))
            return QueuedFrame::none;
        return (info.flags & MPV_RENDER_FRAME_INFO_REDRAW) ? QueuedFrame::redraw : QueuedFrame::fresh;
    }

    void draw(mpv_render_context* ctx, int fbo, QSize size, bool flip)
    {
        mpv_opengl_fbo target{fbo, size.width(), size.height(), 0};
        int flipY = flip ? 1 : 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_render(ctx, params) >= 0) {
            std::lock_guard lock(state_->mutex);
            ++state_->frames;
        }
        swapPending_ = true;
    }

    // libmpv times its frames, and drops the late ones, by when they reach the screen: the
    // window's swap, which on a software rasteriser is long after the render call returns.
    void reportSwap()
    {
        if (!std::exchange(swapPending_, false))
            return;
        mpv_render_context* ctx = nullptr;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->ctxOwner == this)
                ctx = state_->ctx;
        }
        // Only this thread frees the context it made.
        if (ctx)
            mpv_render_context_report_swap(ctx);
    }

private:
    void requestFrame()
    {
        std::lock_guard lock(state_->mutex);
        state_->requestFrameLocked();
    }

    mpv_render_context* makeContext()
    {
        // Made under the mutex: the engine's teardown marks the state stopped there before it
        // destroys the handle, so a context is never made on a handle going away. Once the
        // context exists the handle stays until this thread has freed it.
        std::unique_lock lock(state_->mutex);
        if (state_->ctxOwner == this)
            return state_->ctx;
        // Another window's context goes first; that renderer asks for a frame once it has
        // freed it.
        if (state_->holdsContextLocked() || state_->stopped || state_->createFailed || !state_->mpv)
            return nullptr;
        mpv_handle* handle = state_->mpv;
        mpv_opengl_init_params glInit{&lookUpGLFunction, nullptr};
        char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context* ctx = nullptr;
        if (mpv_render_context_create(&ctx, handle, params) < 0) {
            ORVX_LOG(QStringLiteral("ORVXGLRenderView::createContext()"),
                     QStringLiteral("mpv_render_context_create failed"));
            state_->createFailed = true;
            // Loads waiting for a picture play without one rather than never.
            if (state_->item)
                QMetaObject::invokeMethod(
                    state_->item,
                    [item = state_->item] { static_cast<ORVXGLRenderView*>(item)->runWhenRenderable(); },
                    Qt::QueuedConnection);
            return nullptr;
        }
        state_->ctx = ctx;
        state_->ctxOwner = this;
        holdPicture(nullptr);
        state_->ctxThread = QThread::currentThread();
        state_->ctxWindow = window_;
        if (state_->item)
            QMetaObject::invokeMethod(
                state_->item,
                [item = state_->item] {
                    auto* view = static_cast<ORVXGLRenderView*>(item);
                    Q_EMIT view->renderContextReady();
                    view->runWhenRenderable();
                },
                Qt::QueuedConnection);
        // libmpv dropped the video track with the context of the window before.
        const QByteArray track = std::exchange(state_->videoTrack, {});
        // Outside the mutex: libmpv's threads call onUpdate(), which takes it.
        lock.unlock();
        mpv_render_context_set_update_callback(ctx, &State::onUpdate, state_.get());
        if (!track.isEmpty())
            mpv_set_property_string(handle, "vid", track.constData());
        return ctx;
    }

    std::shared_ptr<State> state_;
    QPointer<QQuickWindow> window_;
    std::unique_ptr<QObject> hooks_;
    bool underScene_ = false;
    QSize windowPixels_;
    bool swapPending_ = false;
    // The item's framebuffer that holds libmpv's current picture, if one does.
    const QOpenGLFramebufferObject* pictureFramebuffer_ = nullptr;
    QSize pictureSize_;
    // Window frames in a row that brought a new video frame.
    int newFramesInARow_ = 0;
    // How long the item's framebuffer stays at its size after the last window frame under the
    // scene that needed its picture: controls shown over the video ask for such frames every
    // second or so, and making the framebuffer again clears 8 MiB.
    static constexpr qint64 pictureKeptFor = 3000;
    QElapsedTimer framesNeedingPicture_;
    bool smallFramebuffer_ = false;
    QSize itemPixels_;
};

namespace {

// Runs on a window's render thread with its OpenGL context current.
class ReleaseJob final : public QRunnable
{
public:
    explicit ReleaseJob(std::function<void()> work)
        : work_(std::move(work))
    {
        setAutoDelete(true);
    }
    void run() override
    {
        InsideRenderCall inside;
        work_();
    }

private:
    std::function<void()> work_;
};

} // namespace

ORVXGLRenderView::ORVXGLRenderView(QQuickItem* parent)
    : ORVXGLRenderView(true, parent)
{}

ORVXGLRenderView::ORVXGLRenderView(bool registersItself, QQuickItem* parent)
    : QQuickFramebufferObject(parent)
    , registersItself_(registersItself)
    , state_(std::make_shared<State>())
{
    state_->item = this;
    // The renderer sizes the framebuffer itself (sizeFramebuffer()).
    setTextureFollowsItemSize(false);
}

ORVXGLRenderView::~ORVXGLRenderView()
{
    clean();
    std::lock_guard lock(state_->mutex);
    state_->item = nullptr;
    state_->underScene = false;
}

QQuickFramebufferObject::Renderer* ORVXGLRenderView::createRenderer() const
{
    return new FrameRenderer(state_);
}

void ORVXGLRenderView::setOnResize(std::function<void()> onResize)
{
    onResize_ = std::move(onResize);
}

mpv_render_context* ORVXGLRenderView::createContext(mpv_handle* mpv)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->mpv = mpv;
        state_->stopped = false;
        state_->createFailed = false;
    }
    if (registersItself_)
        registerInContainer();
    update();
    return nullptr;
}

void ORVXGLRenderView::dispatchOnQueue(std::function<void()> work)
{
    // The engine's teardown belongs to the GUI thread; only the context is freed on the
    // render thread, which cleanDisplayLink() asks for.
    GuiThreadQueue::async(std::move(work));
}

void ORVXGLRenderView::cleanDisplayLink()
{
    // Drawing ends for good here, at the engine's teardown: no context is made from now on,
    // on whichever thread this comes.
    {
        std::lock_guard lock(state_->mutex);
        state_->stopped = true;
        state_->mpv = nullptr;
    }
    // On the render thread that owns the context, free it at once.
    State::releaseIfOwnedHere(state_, false);
    if (QThread::currentThread() == thread()) {
        stopDrawing();
        return;
    }
    QMetaObject::invokeMethod(this, &ORVXGLRenderView::stopDrawing, Qt::QueuedConnection);
}

void ORVXGLRenderView::stopDrawing()
{
    if (registersItself_)
        unregisterFromContainer();
    QPointer<QQuickWindow> window;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->ctx)
            return;
        window = state_->ctxWindow;
    }
    // Only the owning render thread may free the context; nothing waits for it here. A
    // window that cannot draw drops the job: its context then goes with its renderer, and
    // the engine's handle waits for that (afterRenderContextFreed()).
    if (window)
        window->scheduleRenderJob(
            new ReleaseJob([weak = std::weak_ptr<State>(state_)] { State::releaseIfOwnedHere(weak, false); }),
            QQuickWindow::NoStage);
}

void ORVXGLRenderView::afterRenderContextFreed(std::function<void()> work)
{
    {
        std::lock_guard lock(state_->mutex);
        if (state_->holdsContextLocked()) {
            state_->afterFreed.push_back(std::move(work));
            return;
        }
    }
    work();
}

void ORVXGLRenderView::whenRenderable(std::function<void()> work)
{
    bool now = false;
    {
        std::lock_guard lock(state_->mutex);
        now = state_->ctx || state_->createFailed;
    }
    if (now)
        work();
    else
        whenRenderable_.push_back(std::move(work));
}

void ORVXGLRenderView::runWhenRenderable()
{
    for (std::function<void()>& work : std::exchange(whenRenderable_, {}))
        work();
}

void ORVXGLRenderView::releaseResources()
{
    QQuickFramebufferObject::releaseResources();
    QPointer<QQuickWindow> window;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->ctx || state_->ctxWindow != this->window())
            return;
        window = state_->ctxWindow;
    }
    // No waiting: the next window's renderer makes its context once this one is gone. A
    // window that cannot draw drops the job; its context then goes with its scene graph.
    if (window)
        window->scheduleRenderJob(
            new ReleaseJob([weak = std::weak_ptr<State>(state_)] { State::releaseIfOwnedHere(weak, true); }),
            QQuickWindow::NoStage);
}

void ORVXGLRenderView::clean()
{
    cleanDisplayLink();
}

void ORVXGLRenderView::registerInContainer()
{
    if (const std::shared_ptr<ORVXGLRenderView> self = weak_from_this().lock())
        BeanContainer::shared().setBean<ORVXVideoRender>(std::shared_ptr<ORVXVideoRender>(self));
}

void ORVXGLRenderView::unregisterFromContainer()
{
    // Only this view: a newer player's view stays registered.
    BeanContainer::shared().removeBean<ORVXVideoRender>(static_cast<ORVXVideoRender*>(this));
}

bool ORVXGLRenderView::isRenderContextReady() const
{
    std::lock_guard lock(state_->mutex);
    return state_->ctx != nullptr;
}

int ORVXGLRenderView::framesRendered() const
{
    std::lock_guard lock(state_->mutex);
    return state_->frames;
}

int ORVXGLRenderView::framesDrawnIntoWindow() const
{
    std::lock_guard lock(state_->mutex);
    return state_->framesIntoWindow;
}

QSize ORVXGLRenderView::framebufferSize() const
{
    std::lock_guard lock(state_->mutex);
    return state_->framebufferSize;
}

void ORVXGLRenderView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickFramebufferObject::geometryChange(newGeometry, oldGeometry);
    if (onResize_ && newGeometry.size() != oldGeometry.size())
        onResize_();
}

void ORVXGLRenderView::setMayDrawUnderScene(bool may)
{
    if (may == mayDrawUnderScene_)
        return;
    mayDrawUnderScene_ = may;
    update();
}

void ORVXGLRenderView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickFramebufferObject::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    disconnect(beforeFrame_);
    if (value.window)
        beforeFrame_ =
            connect(value.window, &QQuickWindow::afterAnimating, this, &ORVXGLRenderView::decideWhereToDraw);
    decideWhereToDraw();
}

bool ORVXGLRenderView::coversWindow() const
{
    const QQuickWindow* window = this->window();
    if (!window || !isVisible() || width() <= 0 || height() <= 0)
        return false;
    for (const QQuickItem* item = this; item; item = item->parentItem()) {
        if (item->opacity() < 1)
            return false;
    }
    // Corner on corner: neither turned, mirrored, zoomed past the window nor short of it.
    const qreal right = window->width();
    const qreal bottom = window->height();
    const auto near = [](QPointF a, QPointF b) {
        return qAbs(a.x() - b.x()) < 0.5 && qAbs(a.y() - b.y()) < 0.5;
    };
    return near(mapToScene(QPointF(0, 0)), QPointF(0, 0)) &&
           near(mapToScene(QPointF(width(), 0)), QPointF(right, 0)) &&
           near(mapToScene(QPointF(0, height())), QPointF(0, bottom)) &&
           near(mapToScene(QPointF(width(), height())), QPointF(right, bottom));
}

void ORVXGLRenderView::decideWhereToDraw()
{
    const bool underScene = mayDrawUnderScene_ && coversWindow();
    {
        std::lock_guard lock(state_->mutex);
        state_->underScene = underScene;
        if (underScene)
            state_->windowPixels =
                (QSizeF(window()->size()) * window()->effectiveDevicePixelRatio()).toSize();
    }
    if (underScene == underScene_)
        return;
    underScene_ = underScene;
    // The item's own node shows its framebuffer again, or stops showing it.
    update();
    Q_EMIT drawsUnderSceneChanged();
}

QSGNode* ORVXGLRenderView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data)
{
    QSGNode* node = QQuickFramebufferObject::updatePaintNode(oldNode, data);
    // The picture is in the window's framebuffer under the scene: the item's own draws nothing.
    if (node && underScene_)
        static_cast<QSGSimpleTextureNode*>(node)->setRect(QRectF());
    return node;
}

} // namespace orvane

#include "moc_ORVXGLRenderView.cpp"
