#include "engine/SoftwareFrameBuffer.h"

namespace orvane {

void SoftwareFrameBuffer::setSize(QSize size)
{
    std::lock_guard lock(mutex_);
    size_ = size;
}

QSize SoftwareFrameBuffer::size() const
{
    std::lock_guard lock(mutex_);
    return size_;
}

qsizetype SoftwareFrameBuffer::byteSize() const
{
    std::lock_guard lock(mutex_);
    return qsizetype(pixels_.size());
}

bool SoftwareFrameBuffer::render(const std::function<bool(uchar*, QSize, qsizetype)>& draw)
{
    std::lock_guard lock(mutex_);
    if (size_.isEmpty())
        return false;
    const qsizetype stride = qsizetype(size_.width()) * bytesPerPixel;
    const size_t bytes = size_t(stride) * size_t(size_.height());
    if (pixels_.size() != bytes) {
        // Release first so that a smaller size really gives memory back.
        std::vector<uchar>().swap(pixels_);
        pixels_.resize(bytes);
        frameSize_ = QSize();
    }
    if (!draw(pixels_.data(), size_, stride))
        return false;
    // Renderers leave the padding byte undefined (often 0); shown as is, the frame would be
    // transparent.
    for (size_t i = bytesPerPixel - 1; i < bytes; i += bytesPerPixel)
        pixels_[i] = 0xff;
    frameSize_ = size_;
    return true;
}

QImage SoftwareFrameBuffer::copyFrame(QImage::Format format) const
{
    std::lock_guard lock(mutex_);
    if (frameSize_.isEmpty())
        return QImage();
    const QImage view(pixels_.data(), frameSize_.width(), frameSize_.height(),
                      qsizetype(frameSize_.width()) * bytesPerPixel, format);
    return view.copy();
}

void SoftwareFrameBuffer::release()
{
    std::lock_guard lock(mutex_);
    std::vector<uchar>().swap(pixels_);
    frameSize_ = QSize();
}

} // namespace orvane
