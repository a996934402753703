#include "shell/LargeBufferHeap.h"

#include "shell/CardBufferReuse.h"

#include <QQuickWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

void keepLargeBuffersOffTheHeap()
{
#if defined(__GLIBC__)
    // glibc's own starting values; setting them also stops the thresholds from moving. The
    // trimming one may have moved already.
    constexpr int mappedFrom = 128 * 1024;
    constexpr int trimmedFrom = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, mappedFrom);
    mallopt(M_TRIM_THRESHOLD, trimmedFrom);
#endif
}

void keepLargeBuffersOffTheHeapAfterFirstFrame(QQuickWindow& window)
{
    // frameSwapped comes from the render thread, once per frame: the first one counts, on the
    // GUI thread, where the card pages' holders live.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [] {
            if (CardBufferReuse::activeHolders() == 0)
                keepLargeBuffersOffTheHeap();
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace orvane
