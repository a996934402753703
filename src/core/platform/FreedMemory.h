#pragma once

#include <QThreadPool>

#include <chrono>

namespace orvane {

// Gives the memory the C library still holds after frees, in every thread's arena, back to
// the system, on a worker thread, `after` from now (on the GUI thread's event loop). For the
// end of a burst of freeing: start-up settled, the player's first frames decoded. Does
// nothing where the C library is not glibc.
//
// glibc returns only the top of each arena by itself; freed blocks below a block still in
// use stay resident. Measured on the home page at rest this holds little (1-2 MiB); while a
// film plays, once its first frames are decoded, 5-9 MiB.
void returnFreedMemory(std::chrono::milliseconds after = {});

// Lets go of `value` on a worker thread: freeing ten thousand records takes milliseconds, more
// than the GUI thread has to spare in a frame, so the last reference to a large list goes there.
template <class T>
void releaseOnPool(T value)
{
    QThreadPool::globalInstance()->start([held = std::move(value)] {});
}

} // namespace orvane
