#include "shell/LargeBufferHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

void keepLargeBuffersOffTheHeap()
{
#if defined(__GLIBC__)
    // glibc's own starting value; setting it also stops the thresholds from moving.
    constexpr int mappedFrom = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, mappedFrom);
#endif
}

} // namespace orvane
