#include "engine/VLCFrameSink.h"

#include <QHash>

#include <algorithm>

namespace orvane {

namespace {

// Buffers beyond this many are dropped once only readers hold them, so a reader that keeps
// old frames costs its own copies and nothing more.
constexpr std::size_t keptBuffers = 4;

// A repeat is a byte-for-byte copy of the picture before, so rows spread over the picture
// tell it from a new one; all of a large frame would cost a copy's worth of reading.
constexpr int sampledRows = 32;

std::size_t rowSample(const QImage& image)
{
    std::size_t seed = 0;
    const int rows = std::min(sampledRows, image.height());
    for (int i = 0; i < rows; ++i) {
        const int y = int(qint64(i) * image.height() / rows);
        seed = qHashBits(image.constScanLine(y), std::size_t(image.bytesPerLine()), seed);
    }
    return seed;
}

} // namespace

void VLCFrameSink::setFrameReady(FrameReady frameReady)
{
    std::lock_guard lock(frameReadyMutex_);
    frameReady_ = std::move(frameReady);
}

QImage VLCFrameSink::latestFrame() const
{
    std::lock_guard lock(mutex_);
    return latest_;
}

QSize VLCFrameSink::frameSize() const
{
    std::lock_guard lock(mutex_);
    return size_;
}

bool VLCFrameSink::configure(QSize size)
{
    if (size.isEmpty())
        return false;
    auto first = std::make_unique<Buffer>();
    first->image = QImage(size, QImage::Format_RGB32);
    if (first->image.isNull())
        return false;
    first->image.fill(Qt::black);
    std::lock_guard lock(mutex_);
    size_ = size;
    buffers_.clear();
    buffers_.push_back(std::move(first));
    return true;
}

VLCFrameSink::Buffer* VLCFrameSink::freeBuffer()
{
    // A buffer is free when libvlc is not writing it and nobody else (the latest frame, a
    // reader) shares its pixels.
    for (const auto& buffer : buffers_) {
        if (!buffer->writing && buffer->image.isDetached() && buffer->image.size() == size_)
            return buffer.get();
    }
    auto fresh = std::make_unique<Buffer>();
    fresh->image = QImage(size_, QImage::Format_RGB32);
    if (fresh->image.isNull())
        return nullptr;
    if (buffers_.size() >= keptBuffers)
        std::erase_if(buffers_, [](const auto& buffer) { return !buffer->writing; });
    buffers_.push_back(std::move(fresh));
    return buffers_.back().get();
}

void* VLCFrameSink::lockFrame(void** pixels)
{
    std::lock_guard lock(mutex_);
    Buffer* buffer = freeBuffer();
    if (!buffer) {
        // Out of memory: draw over a buffer a reader may still see rather than fail libvlc,
        // which expects a buffer here.
        const auto idle = std::find_if(buffers_.begin(), buffers_.end(),
                                       [](const auto& candidate) { return !candidate->writing; });
        buffer = idle != buffers_.end() ? idle->get() : buffers_.front().get();
        *pixels = const_cast<uchar*>(buffer->image.constBits());
    } else {
        *pixels = buffer->image.bits();
    }
    buffer->writing = true;
    return buffer;
}

bool VLCFrameSink::displayFrame(void* handle)
{
    bool isNew = false;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::find_if(buffers_.begin(), buffers_.end(),
                                        [handle](const auto& buffer) { return buffer.get() == handle; });
        if (found == buffers_.end())
            return false;
        (*found)->writing = false;
        latest_ = (*found)->image;
        const std::size_t sample = rowSample(latest_);
        isNew = latestSample_ != sample;
        latestSample_ = sample;
    }
    ++frameCount_;
    FrameReady frameReady;
    {
        std::lock_guard lock(frameReadyMutex_);
        frameReady = frameReady_;
    }
    if (frameReady)
        frameReady();
    return isNew;
}

} // namespace orvane
