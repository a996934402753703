#include "engine/SoftwareFrameBuffer.h"

#include <utility>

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
    return front_.sizeInBytes();
}

bool SoftwareFrameBuffer::render(const std::function<bool(uchar*, QSize, qsizetype)>& draw)
{
    const QSize size = this->size();
    if (size.isEmpty())
        return false;
    // A buffer a reader still holds is never drawn into: it gets a fresh one.
    if (back_.size() != size || !back_.isDetached())
        back_ = QImage(size, format);
    if (back_.isNull())
        return false;
    uchar* pixels = back_.bits();
    if (!draw(pixels, size, back_.bytesPerLine()))
        return false;
    // Renderers leave the padding byte undefined (often 0); shown as is, the frame would be
    // transparent.
    const qsizetype bytes = back_.sizeInBytes();
    for (qsizetype i = bytesPerPixel - 1; i < bytes; i += bytesPerPixel)
        pixels[i] = 0xff;
    std::lock_guard lock(mutex_);
    std::swap(front_, back_);
    return true;
}

QImage SoftwareFrameBuffer::frame() const
{
    std::lock_guard lock(mutex_);
    return front_;
}

void SoftwareFrameBuffer::release()
{
    std::lock_guard lock(mutex_);
    front_ = QImage();
}

} // namespace orvane
