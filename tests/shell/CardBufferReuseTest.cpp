// Where a card-sized buffer comes from while pages of cards hold the heap open, read from the
// C library's own count of blocks with a mapping of their own.

#include "shell/CardBufferReuse.h"
#include "shell/LargeBufferHeap.h"
#include "support/Sanitizers.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSignalSpy>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// AddressSanitizer's allocator takes the place of glibc's: its thresholds and counts then say
// nothing of where a buffer comes from.
#if defined(__GLIBC__) && !defined(ORVANE_TEST_ADDRESS_SANITIZER)
#define ORVANE_TEST_GLIBC_HEAP 1
#endif

using namespace orvane;

namespace {

#if defined(ORVANE_TEST_GLIBC_HEAP)
// How many of enough buffers of `size` to use up the heaps' free space got a mapping of their
// own. The threshold only decides where a heap that cannot serve a request grows, so the
// buffers are kept until the free space (the tops included) is spent.
size_t mappedBuffers(size_t size)
{
    const size_t mappedBefore = mallinfo2().hblks;
    const size_t count = mallinfo2().fordblks / size + 2;
    std::vector<void*> buffers;
    buffers.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        buffers.push_back(std::malloc(size));
        std::memset(buffers.back(), 1, 64);
    }
    const size_t mapped = mallinfo2().hblks - mappedBefore;
    for (void* buffer : buffers)
        std::free(buffer);
    return mapped;
}

// A buffer the size of a decoded poster (229 × 338, four bytes a pixel).
bool posterBuffersAreMapped()
{
    return mappedBuffers(229 * 338 * 4) > 0;
}
#endif

TEST(CardBufferReuse, PosterBuffersComeFromTheHeapWhileAnyHolderIsActive)
{
#if !defined(ORVANE_TEST_GLIBC_HEAP)
    GTEST_SKIP() << "only glibc's allocator has these thresholds";
#else
    keepLargeBuffersOffTheHeap();
    ASSERT_EQ(CardBufferReuse::activeHolders(), 0);
    EXPECT_TRUE(posterBuffersAreMapped()) << "the process's threshold before any holder";

    CardBufferReuse album;
    EXPECT_TRUE(posterBuffersAreMapped()) << "made inactive";
    album.setActive(true);
    EXPECT_FALSE(posterBuffersAreMapped());

    {
        // A second page of cards in front meanwhile, going while still active.
        auto other = std::make_unique<CardBufferReuse>();
        other->setActive(true);
        other->setActive(true);
        EXPECT_EQ(CardBufferReuse::activeHolders(), 2);
    }
    EXPECT_EQ(CardBufferReuse::activeHolders(), 1);
    EXPECT_FALSE(posterBuffersAreMapped()) << "one holder left";

    // Megabyte buffers keep mappings of their own throughout.
    EXPECT_GT(mappedBuffers(2 * 1024 * 1024), 0u);

    album.setActive(false);
    album.setActive(false);
    EXPECT_EQ(CardBufferReuse::activeHolders(), 0);
    EXPECT_TRUE(posterBuffersAreMapped()) << "the last holder gone";
#endif
}

// Start-up's large buffers reuse the heap until the window's first frame; from then on they
// keep mappings of their own, unless a page of cards holds the heap open then. A threshold
// raised by hand stands for the one glibc moves by itself before that frame.
TEST(LargeBufferHeap, BuffersKeepMappingsOfTheirOwnFromTheWindowsFirstFrame)
{
#if !defined(ORVANE_TEST_GLIBC_HEAP)
    GTEST_SKIP() << "only glibc's allocator has these thresholds";
#else
    for (const bool holderAtFirstFrame : {false, true}) {
        SCOPED_TRACE(holderAtFirstFrame ? "a page of cards active at the first frame" : "no page of cards");
        mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
        QQuickWindow window;
        window.resize(64, 64);
        keepLargeBuffersOffTheHeapAfterFirstFrame(window);
        CardBufferReuse album;
        album.setActive(holderAtFirstFrame);
        QCoreApplication::processEvents();
        EXPECT_FALSE(posterBuffersAreMapped()) << "before the first frame";

        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return swapped.count() > 0; }));
        // The threshold is set by a call queued on the GUI thread as the frame is told, before
        // the spy counts it.
        ASSERT_TRUE(test::queuedCallsRan());
        EXPECT_EQ(posterBuffersAreMapped(), !holderAtFirstFrame) << "after the first frame";

        album.setActive(false);
        EXPECT_TRUE(posterBuffersAreMapped()) << "no page of cards left";
        // Later frames leave a page of cards its threshold.
        album.setActive(true);
        window.update();
        const qsizetype frames = swapped.count();
        ASSERT_TRUE(test::waitUntil([&] { return swapped.count() > frames; }));
        ASSERT_TRUE(test::queuedCallsRan());
        EXPECT_FALSE(posterBuffersAreMapped()) << "a page of cards active after the first frame";
        album.setActive(false);
    }
#endif
}

} // namespace
