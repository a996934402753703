// Text cache rows on a real store file: one row per key, and what writing no text does.

#include "core/database/CacheManager.h"
#include "core/database/DataManager.h"
#include "support/StoreProbe.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;

TEST(CacheManager, KeepsOneRowPerKeyAndKeepsTheRowWhenNoTextIsWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("store.sqlite");
    auto store = DataManager::open(path);
    ASSERT_TRUE(store);
    CacheManager cache(*store);
    // A connection of its own to the same file, so it sees what was committed and not what the
    // cache may hold in memory.
    StoreProbe other(path);
    const auto rowsFor = [&](const QString& key) {
        return other.value(R"(SELECT COUNT(*) FROM "CacheModel" WHERE "key" = ?)", {key}).toLongLong();
    };

    EXPECT_EQ(cache.getSync("never"), std::nullopt);

    cache.setSync("@home/resume", QString("[1]"));
    cache.setSync("@home/resume", QString("[2]"));
    EXPECT_EQ(cache.getSync("@home/resume"), "[2]");
    EXPECT_EQ(rowsFor("@home/resume"), 1);

    // Writing no text clears the data but not the row. The reading alone could not tell that from
    // a deleted row, so the row count is checked beside it.
    cache.setSync("@home/resume", std::nullopt);
    EXPECT_EQ(cache.getSync("@home/resume"), std::nullopt);
    EXPECT_EQ(rowsFor("@home/resume"), 1);
    EXPECT_FALSE(other.value(R"(SELECT "data" FROM "CacheModel" WHERE "key" = '@home/resume')").isValid());

    // A key that had no row gets one even without text.
    cache.setSync("fresh", std::nullopt);
    EXPECT_EQ(rowsFor("fresh"), 1);
    EXPECT_EQ(cache.getSync("fresh"), std::nullopt);

    // What the other program reads is what was written.
    auto secondStore = DataManager::open(path);
    ASSERT_TRUE(secondStore);
    CacheManager second(*secondStore);
    EXPECT_EQ(second.getSync("@home/resume"), std::nullopt);
    cache.setSync("@home/resume", QString("[3]"));
    // This second store has already answered "nothing" for the key, so the new text shows that it
    // reads the file again.
    EXPECT_EQ(second.getSync("@home/resume"), "[3]");
}
