/*
 * Checks a TypedDiskCache through its public calls and through the files it leaves on disk. A
 * value set is readable at once but is turned into JSON and written on the cache's own thread, so
 * a test calls waitForWrites before it looks at files, counts or logs of a write. Destroying a
 * cache and opening another of the same name drops the memory layer and shows what the disk holds.
 * Probe supplies a value type whose encoding can be watched and made to fail.
 */
#include "core/storage/TypedDiskCache.h"
#include "core/storage/AppPaths.h"
#include "core/platform/Log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <stdexcept>

using namespace orvane;
using nlohmann::ordered_json;

namespace diskprobe {

// Written on the cache's thread and read on the test's, hence atomic; the pointer is compared and
// not followed.
std::atomic<QThread*> lastEncodeThread{nullptr};

// A record that tells which thread wrote it, and that can refuse to be written.
struct Probe
{
    int value = 0;
    bool unwritable = false;
};

// nlohmann finds this and from_json by argument-dependent lookup, so both must stay in Probe's
// namespace. The thread is noted before the throw.
void to_json(ordered_json& json, const Probe& probe)
{
    lastEncodeThread = QThread::currentThread();
    if (probe.unwritable)
        throw std::runtime_error("unwritable");
    json["value"] = probe.value;
}

void from_json(const ordered_json& json, Probe& probe)
{
    json.at("value").get_to(probe.value);
}

} // namespace diskprobe

using diskprobe::Probe;

namespace {

QString folder()
{
    return paths::dataDir() + "/cache-test";
}

template <class T>
std::unique_ptr<TypedDiskCache<T>> open(const QString& name, DiskCache::Limits limits = {})
{
    auto cache = TypedDiskCache<T>::create(folder(), name, limits);
    EXPECT_TRUE(cache);
    return cache;
}

QStringList filesIn(const QString& path)
{
    QStringList files;
    // Hidden files and subfolders are included so that leftover temporary files, or keys that were
    // taken as paths, would show up in the count.
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

TEST(TypedDiskCache, EachCacheKeepsItsOwnEntriesUnderHashedNames)
{
    const QStringList keys = {"@store/drives", "site/album/42", "../escape", "../../etc/passwd", "", "x"};
    {
        auto texts = open<QString>("storage");
        auto bytes = open<QByteArray>("data");
        for (const QString& key : keys) {
            texts->setObject("text of " + key, key);
            // The length is given because a plain C string would end at the leading zero byte; 13
            // also takes in the literal's closing zero.
            bytes->setObject(QByteArray("\x00\xff bytes of ", 13) + key.toUtf8(), key);
        }
        texts->waitForWrites();
        bytes->waitForWrites();
    }

    // Two files per key, all directly in the folder, none named after its key.
    const QStringList files = filesIn(paths::dataDir());
    // Six keys in two caches make 12 files, so the cache name must help decide the file name:
    // otherwise the same key would overwrite its value from the other cache.
    EXPECT_EQ(files.size(), 2 * keys.size());
    for (const QString& file : files) {
        const QFileInfo info(file);
        EXPECT_EQ(info.absolutePath(), QDir(folder()).absolutePath());
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}\\.json$").match(info.fileName()).hasMatch())
            << file.toStdString();
    }

    // Fresh instances read everything back from disk, each its own value.
    auto texts = open<QString>("storage");
    auto bytes = open<QByteArray>("data");
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(texts->object(key));
        EXPECT_EQ(*texts->object(key), "text of " + key);
        ASSERT_TRUE(bytes->object(key));
        EXPECT_EQ(*bytes->object(key), QByteArray("\x00\xff bytes of ", 13) + key.toUtf8());
    }
    // Values are JSON: a text is a JSON string, bytes their Base64 in one.
    QFile file(texts->filePath("@store/drives"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "\"text of @store/drives\"");
    QFile bytesFile(bytes->filePath("x"));
    bytes->setObject(QByteArray("hi"), "x");
    bytes->waitForWrites();
    ASSERT_TRUE(bytesFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytesFile.readAll(), "\"aGk=\"");
}

TEST(TypedDiskCache, WritesRunOnTheCachesOwnThreadInTheOrderTheyWereMade)
{
    auto cache = open<Probe>("probes");
    for (int i = 1; i <= 200; ++i) {
        cache->setObject(Probe{i}, "k");
        // A read right after a write answers it, written yet or not.
        ASSERT_EQ(cache->object("k")->value, i);
    }
    // The three calls for this key must take effect in turn. Were the last removal to overtake the
    // write of 7, the reopened cache below would find that value on disk.
    cache->removeObject("gone");
    cache->setObject(Probe{7}, "gone");
    cache->removeObject("gone");
    EXPECT_FALSE(cache->object("gone"));
    cache->waitForWrites();

    EXPECT_NE(diskprobe::lastEncodeThread.load(), nullptr);
    EXPECT_NE(diskprobe::lastEncodeThread.load(), QThread::currentThread());
    cache.reset();
    auto reopened = open<Probe>("probes");
    ASSERT_TRUE(reopened->object("k"));
    EXPECT_EQ(reopened->object("k")->value, 200);
    EXPECT_FALSE(reopened->object("gone"));
}

TEST(TypedDiskCache, AValueThatCannotBeWrittenTakesTheOlderOneWithIt)
{
    auto cache = open<Probe>("probes");
    cache->setObject(Probe{1}, "k");
    cache->waitForWrites();
    ASSERT_TRUE(QFileInfo::exists(cache->filePath("k")));

    log::CaptureSink capture;
    // to_json throws for this value on the writing thread. The file with 1 must go as well, or a
    // later read would give a value that had been replaced.
    cache->setObject(Probe{2, true}, "k");
    cache->waitForWrites();

    EXPECT_FALSE(cache->object("k"));
    EXPECT_FALSE(QFileInfo::exists(cache->filePath("k")));
    EXPECT_TRUE(capture.contains("has no JSON form"));
}

TEST(TypedDiskCache, UnreadableEntriesReadAsNothing)
{
    auto cache = open<Probe>("probes");
    // These are written to the file directly, so no value in memory can answer. The text in place
    // of a number also checks that the log names the cache without quoting the entry.
    const QByteArray contents[] = {"", "{", "[1]", "{\"value\":\"secret text\"}", "\"text\""};
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toStdString());
        QFile file(cache->filePath("k"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        log::CaptureSink capture;
        EXPECT_FALSE(cache->object("k"));
        EXPECT_TRUE(capture.contains("unreadable entry in probes"));
        EXPECT_FALSE(capture.contains("secret text"));
    }
}

TEST(TypedDiskCache, MemoryLayerIsBoundByCountAndBytes)
{
    // Each probe's JSON, {"value":1000}, is 14 bytes.
    struct Row
    {
        DiskCache::Limits limits;
        qsizetype expectedInMemory;
    };
    // A limit is a count, then a size in bytes: 14 * 4 is 56 and holds four probes, 13 is less
    // than one. Values 1000 to 1019 have four digits, so the size stays the same.
    const Row rows[] = {
        {{10, 1 << 20}, 10}, {{3, 1 << 20}, 3},
        {{10, 14 * 4}, 4},   {{10, 13}, 0}, // larger than the whole layer: never kept
        {{0, 1 << 20}, 0},
    };
    int round = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expectedInMemory);
        auto cache = open<Probe>("round" + QString::number(++round), row.limits);
        for (int i = 0; i < 20; ++i)
            cache->setObject(Probe{1000 + i}, QString::number(i));
        cache->waitForWrites();
        EXPECT_EQ(cache->memoryCount(), row.expectedInMemory);

        // Reads from disk fill the layer within the same bounds, and every value is there.
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(cache->object(QString::number(i)));
            EXPECT_EQ(cache->object(QString::number(i))->value, 1000 + i);
        }
        EXPECT_EQ(cache->memoryCount(), row.expectedInMemory);
    }
}

TEST(TypedDiskCache, AFolderThatCannotBeMadeGivesNoCache)
{
    QFile blocker(paths::dataDir() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // create returns null when a plain file takes the folder's place, and also when one lies on
    // the way to it.
    EXPECT_FALSE(TypedDiskCache<QString>::create(paths::dataDir() + "/blocked", "storage"));
    EXPECT_FALSE(TypedDiskCache<QString>::create(paths::dataDir() + "/blocked/below", "storage"));
}
