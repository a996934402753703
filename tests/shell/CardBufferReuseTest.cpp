// Where a card-sized buffer comes from while pages of cards hold the heap open, read from the
// C library's own count of blocks with a mapping of their own.

#include "shell/CardBufferReuse.h"
#include "shell/LargeBufferHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace orvane;

namespace {

#if defined(__GLIBC__)
// Whether a buffer the size of a decoded poster (229 × 338, four bytes a pixel) gets a
// mapping of its own.
bool posterBufferIsMapped()
{
    const size_t mappedBefore = mallinfo2().hblks;
    void* buffer = std::malloc(229 * 338 * 4);
    std::memset(buffer, 1, 64);
    const bool mapped = mallinfo2().hblks > mappedBefore;
    std::free(buffer);
    return mapped;
}
#endif

TEST(CardBufferReuse, PosterBuffersComeFromTheHeapWhileAnyHolderIsActive)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's thresholds are set";
#else
    keepLargeBuffersOffTheHeap();
    ASSERT_EQ(CardBufferReuse::activeHolders(), 0);
    EXPECT_TRUE(posterBufferIsMapped()) << "the process's threshold before any holder";

    CardBufferReuse album;
    EXPECT_TRUE(posterBufferIsMapped()) << "made inactive";
    album.setActive(true);
    EXPECT_FALSE(posterBufferIsMapped());

    {
        // A second page of cards in front meanwhile, going while still active.
        auto other = std::make_unique<CardBufferReuse>();
        other->setActive(true);
        other->setActive(true);
        EXPECT_EQ(CardBufferReuse::activeHolders(), 2);
    }
    EXPECT_EQ(CardBufferReuse::activeHolders(), 1);
    EXPECT_FALSE(posterBufferIsMapped()) << "one holder left";

    // Megabyte buffers keep mappings of their own throughout.
    const size_t mappedBefore = mallinfo2().hblks;
    void* large = std::malloc(2 * 1024 * 1024);
    EXPECT_GT(mallinfo2().hblks, mappedBefore);
    std::free(large);

    album.setActive(false);
    album.setActive(false);
    EXPECT_EQ(CardBufferReuse::activeHolders(), 0);
    EXPECT_TRUE(posterBufferIsMapped()) << "the last holder gone";
#endif
}

} // namespace
