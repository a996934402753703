#pragma once

// moc reads these headers in C++17 mode and cannot parse the C++20 library headers the
// interface pulls in; it needs nothing from it.
#ifndef Q_MOC_RUN
#include "engine/ORVXVideoRender.h"
#endif

#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace orvane {

// The render view that libmpv draws into through its OpenGL render API, on the scene graph's
// render thread, whenever libmpv's update callback asks for a frame. Needs Qt Quick on OpenGL
// (QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL) before the first window).
//
// Where the picture goes: libmpv always draws into the item's own framebuffer. The scene
// graph draws that as a texture; or, once the host allows it (setMayDrawUnderScene()) and
// while the item covers its window unturned and unfaded, it is copied straight into the
// window's framebuffer before the scene is drawn over it, and the item's node draws nothing.
// That saves a blended full-screen pass and the page's fill under it per frame, which on a
// software rasteriser is much of playback's cost; the host keeps whatever lies under the
// item transparent meanwhile (drawsUnderScene()). While the video plays and nothing else
// asks for window frames, libmpv draws each new frame straight into the window's framebuffer
// instead, which saves the copy; the first window frame without a new video frame goes back
// to the copy, libmpv redrawing its current frame into the item's framebuffer first. After
// some seconds of new video frames only, the item's framebuffer shrinks to one pixel until a
// frame needs it again (libmpv then draws that frame into the window too).
//
// libmpv's render context belongs to the OpenGL context it was made in, so this view makes
// and frees it itself on the render thread. It exists from the first frame the item draws
// in a window (renderContextReady()); a file loaded before then plays without picture, so
// the engine's loads wait for it (whenRenderable()). Moving to another window frees it on
// the window left and makes it again in the new one.
//
// The engine's teardown runs on the GUI thread: cleanDisplayLink() asks the render thread
// that owns the context to free it, and the engine's handle goes only after that
// (afterRenderContextFreed()). A window that cannot draw keeps its context, and so the
// handle, until its scene graph goes.
class ORVXGLRenderView : public QQuickFramebufferObject,
                         public ORVXVideoRender,
                         public std::enable_shared_from_this<ORVXGLRenderView>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool renderContextReady READ isRenderContextReady NOTIFY renderContextReady)
    Q_PROPERTY(bool drawsUnderScene READ drawsUnderScene NOTIFY drawsUnderSceneChanged)

public:
    explicit ORVXGLRenderView(QQuickItem* parent = nullptr);
    ~ORVXGLRenderView() override;

    Renderer* createRenderer() const override;

    // ORVXVideoRender
    void display() override { update(); }
    void clean() override;
    bool supportsOnResize() const override { return true; }
    void setOnResize(std::function<void()> onResize) override;
    MPVRenderAPI mpvRenderAPI() const override { return MPVRenderAPI::openGL; }
    // Keeps the handle for the render thread and answers null: the view owns the context.
    mpv_render_context* createContext(mpv_handle* mpv) override;
    bool supportsQueue() const override { return true; }
    void dispatchOnQueue(std::function<void()> work) override;
    bool supportsCleanDisplayLink() const override { return true; }
    void cleanDisplayLink() override;
    void afterRenderContextFreed(std::function<void()> work) override;
    void whenRenderable(std::function<void()> work) override;

    // A render context exists now (it is gone again after cleanDisplayLink()).
    bool isRenderContextReady() const;
    // Frames libmpv has drawn so far.
    int framesRendered() const;
    // Of those, the ones drawn straight into the window's framebuffer.
    int framesDrawnIntoWindow() const;
    // The item's framebuffer in pixels, as last made: one pixel while nothing needs its picture.
    QSize framebufferSize() const;

    // Off by default: the host turns it on where nothing it shows draws under the item.
    void setMayDrawUnderScene(bool may);
    // Decided on the GUI thread before each frame is synchronised, for that frame.
    bool drawsUnderScene() const { return underScene_; }

Q_SIGNALS:
    void renderContextReady();
    void drawsUnderSceneChanged();

protected:
    // The "vulkan" view shares everything but the registry entry.
    ORVXGLRenderView(bool registersItself, QQuickItem* parent);

    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    // Leaving a window: its render thread frees the context at once, so that the next
    // window can make its own.
    void releaseResources() override;

private:
    class FrameRenderer;
    struct State;

    // On the GUI thread: the part of cleanDisplayLink() that belongs there.
    void stopDrawing();
    void runWhenRenderable();
    // Before each frame of the item's window: where this frame draws.
    void decideWhereToDraw();
    bool coversWindow() const;

    // Under ORVXVideoRender from createContext() to cleanDisplayLink(); only when held by
    // a std::shared_ptr (the registry keeps weak references).
    void registerInContainer();
    void unregisterFromContainer();

    const bool registersItself_;
    std::shared_ptr<State> state_;
    std::function<void()> onResize_;
    std::vector<std::function<void()>> whenRenderable_;
    bool mayDrawUnderScene_ = false;
    bool underScene_ = false;
    QMetaObject::Connection beforeFrame_;
};

} // namespace orvane
