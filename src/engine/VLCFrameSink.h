#pragma once

#include <QImage>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvane {

// Where the libvlc engine puts its decoded pictures: libvlc's video thread writes 32-bit
// RGB frames (QImage::Format_RGB32) into buffers the sink owns, and whoever shows the
// video reads the latest finished frame from any thread.
//
// A buffer that a reader still holds a copy of is never written again: the sink then
// takes another one, so a frame once handed out never changes under its reader.
class VLCFrameSink
{
public:
    using FrameReady = std::function<void()>;

    VLCFrameSink() = default;
    VLCFrameSink(const VLCFrameSink&) = delete;
    VLCFrameSink& operator=(const VLCFrameSink&) = delete;

    // Called on libvlc's video thread after each new frame, outside the sink's lock; it
    // must not block (post to the GUI thread instead).
    void setFrameReady(FrameReady frameReady);

    // The last frame shown, or a null image before the first one.
    QImage latestFrame() const;
    // The size of the frames being produced now (empty before the video starts).
    QSize frameSize() const;
    // Frames shown since the sink was made.
    quint64 frameCount() const { return frameCount_.load(); }

    // The decoder side, called by the engine from libvlc's video thread.
    // Starts frames of `size` (the buffers of the size before are let go); false when no
    // buffer of that size can be made. libvlc asks for buffers only after a success.
    bool configure(QSize size);
    // A buffer for the next frame: its pixels in `*pixels`, its handle as the result.
    void* lockFrame(void** pixels);
    // The frame behind `handle` is complete and is now the latest one. True when it is a new
    // picture: libvlc shows the last picture again several times a second while no new one
    // comes, and those repeats answer false (so does a picture that does not change, as far
    // as a sample of its rows tells).
    bool displayFrame(void* handle);

    static constexpr int bytesPerPixel = 4;

private:
    struct Buffer
    {
        QImage image;
        bool writing = false;
    };

    Buffer* freeBuffer();

    mutable std::mutex mutex_; // everything below but the counter and the callback
    QSize size_;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    QImage latest_;
    std::optional<std::size_t> latestSample_;
    std::atomic<quint64> frameCount_{0};

    std::mutex frameReadyMutex_;
    FrameReady frameReady_;
};

} // namespace orvane
