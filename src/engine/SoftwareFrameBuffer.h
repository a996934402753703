#pragma once

#include <QImage>
#include <QSize>

#include <functional>
#include <mutex>
#include <vector>

namespace orvane {

// Four-byte pixels that one thread renders into and another reads. One lock guards the
// pixels together with their size, so a reader never sees a buffer while it is being
// reallocated or a size that does not match the pixels it reads.
class SoftwareFrameBuffer
{
public:
    static constexpr int bytesPerPixel = 4;

    // The size the next frame is rendered at; any thread.
    void setSize(QSize size);
    QSize size() const;
    // Bytes held now; follows a new size at the next frame.
    qsizetype byteSize() const;

    // Under the lock: makes the buffer exactly big enough for the current size and lets
    // `draw` fill it. `draw` answers whether it drew a frame. Nothing happens while the
    // size is empty. The fourth byte of every pixel is made opaque after drawing.
    bool render(const std::function<bool(uchar* pixels, QSize size, qsizetype stride)>& draw);

    // A deep copy of the last frame drawn, in `format` (a four-byte format), or a null
    // image before the first frame.
    QImage copyFrame(QImage::Format format) const;

    // Frees the pixels; the next frame allocates them again.
    void release();

private:
    mutable std::mutex mutex_;
    QSize size_;
    std::vector<uchar> pixels_;
    QSize frameSize_; // what pixels_ holds: the size of the last frame drawn
};

} // namespace orvane
