#include "shell/CardBufferReuse.h"

#include "core/platform/FreedMemory.h"
#include "shell/LargeBufferHeap.h"

#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

namespace {

// Holders live on the GUI thread only.
int holders = 0;

void holderAdded()
{
    if (++holders != 1)
        return;
#if defined(__GLIBC__)
    // Above a card's picture and its texture, below the megabyte buffers of large artwork,
    // which keep mappings of their own.
    constexpr int cardBuffersFromHeap = 512 * 1024;
    mallopt(M_MMAP_THRESHOLD, cardBuffersFromHeap);
#endif
}

void holderRemoved()
{
    if (--holders != 0)
        return;
    keepLargeBuffersOffTheHeap();
    // Freed now, and again once the picture cache has let go of the pictures no card shows
    // (it keeps them for half a minute).
    returnFreedMemory();
    returnFreedMemory(std::chrono::seconds(40));
}

} // namespace

CardBufferReuse::CardBufferReuse(QObject* parent)
    : QObject(parent)
{}

CardBufferReuse::~CardBufferReuse()
{
    if (active_)
        holderRemoved();
}

void CardBufferReuse::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    active ? holderAdded() : holderRemoved();
    Q_EMIT activeChanged();
}

int CardBufferReuse::activeHolders()
{
    return holders;
}

} // namespace orvane
