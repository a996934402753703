#pragma once

#include <QImage>
#include <QSize>

#include <functional>
#include <mutex>

namespace orvane {

// Frames that one thread renders and another shows. The renderer draws into a back buffer
// that only it touches and publishes a finished frame by swapping it in under a short
// lock, so a reader never waits while a frame is drawn, and never sees a buffer being
// reallocated or pixels that do not match their size. A published frame is never written
// again: a reader may keep it as long as it likes.
class SoftwareFrameBuffer
{
public:
    static constexpr int bytesPerPixel = 4;
    // Red, green, blue and a padding byte, as libmpv's "rgb0".
    static constexpr QImage::Format format = QImage::Format_RGBX8888;

    // The size the next frame is rendered at; any thread.
    void setSize(QSize size);
    QSize size() const;
    // Bytes of the newest frame.
    qsizetype byteSize() const;

    // On the render thread only: lets `draw` fill a buffer of the current size and, when it
    // answers that it drew, makes the fourth byte of every pixel opaque and publishes the
    // frame. Nothing happens while the size is empty.
    bool render(const std::function<bool(uchar* pixels, QSize size, qsizetype stride)>& draw);

    // The newest frame published, or a null image before the first.
    QImage frame() const;

    // Lets go of the newest frame; the render thread's own buffer goes at its next frame or
    // with this object.
    void release();

private:
    mutable std::mutex mutex_;
    QSize size_;
    QImage front_;

    QImage back_; // the render thread's
};

} // namespace orvane
