#pragma once

#include "engine/FrameTextureItem.h"
// moc reads these headers in C++17 mode and cannot parse the C++20 library headers the
// interface pulls in; it needs nothing from it.
#ifndef Q_MOC_RUN
#include "engine/ORVXVideoRender.h"
#endif
#include "engine/SerialQueue.h"
#include "engine/SoftwareFrameBuffer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace orvane {

// The render view that libmpv fills through its software render API: frames are rendered
// into a buffer of the view's size in device pixels on the view's own serial queue
// ("video-render:" and its creation time), and the GUI thread shows the newest one as the
// item's texture. Rendering waits for each frame's display time on that queue, under no
// lock the GUI thread takes. Needs no OpenGL, so it also shows video with Qt Quick's
// software scene graph.
//
// The engine owns the render context: it frees it after cleanDisplayLink(), on this
// view's queue, so that it is never freed while a frame is being rendered.
class ORVXMetalRenderView : public FrameTextureItem, public ORVXVideoRender
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ORVXMetalRenderView(QQuickItem* parent = nullptr);
    ~ORVXMetalRenderView() override;

    // ORVXVideoRender
    void display() override {}
    void clean() override;
    bool supportsOnResize() const override { return true; }
    void setOnResize(std::function<void()> onResize) override;
    MPVRenderAPI mpvRenderAPI() const override { return MPVRenderAPI::software; }
    mpv_render_context* createContext(mpv_handle* mpv) override;
    bool supportsQueue() const override { return true; }
    void dispatchOnQueue(std::function<void()> work) override;
    bool supportsCleanDisplayLink() const override { return true; }
    void cleanDisplayLink() override;
    void setDrawableSize(const QSizeF& size) override;

    // The frame buffer's size in pixels and the bytes it holds now.
    QSize frameBufferSize() const { return buffer_.size(); }
    qsizetype frameBufferBytes() const { return buffer_.byteSize(); }
    // Frames libmpv has rendered into the buffer so far.
    int framesRendered() const { return framesRendered_.load(); }

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    static void onRenderUpdate(void* context);
    void getNextFrame();   // on the render queue
    void renderToScreen(); // on the GUI thread

    SoftwareFrameBuffer buffer_;
    std::function<void()> onResize_;
    bool sizedByEngine_ = false;

    std::mutex ctxMutex_; // held while a frame is rendered, so that the context stays valid; never by the GUI
                          // thread while playing
    mpv_render_context* ctx_ = nullptr;

    std::atomic<bool> renderPending_{false};
    std::atomic<bool> uploadPending_{false};
    std::atomic<int> framesRendered_{0};

    // Last, so that it stops first: queued frames never outlive the members above.
    SerialQueue queue_;
};

} // namespace orvane
