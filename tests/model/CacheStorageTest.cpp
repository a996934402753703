/*
 * Exercises a key-value storage that keeps texts, objects and media lists in separate stores under
 * one folder, and that copies chosen settings to the preferences and to the cloud store. The
 * fixture gives each test one storage; tests that must see the disk call waitForWrites on it and
 * then open a second instance on the same folder, because a write may still be pending when a set
 * returns. The small record types differ in whether they can be written to and read from JSON,
 * which decides whether setObject takes them.
 */
#include "model/CacheStorage.h"
#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/UserDefaults.h"

#include "core/RunTask.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include <atomic>

using namespace orvane;
using nlohmann::ordered_json;

namespace cacherecords {

// Set by Drive's from_json, which may run on a worker while the test reads it from its own thread,
// hence atomic.
std::atomic<QThread*> lastDecodeThread{nullptr};

// Converts to and from JSON. The JSON library finds the two functions below by argument-dependent
// lookup, so they have to stay in this namespace.
struct Drive
{
    std::string name;
    int port = 0;
};

void to_json(ordered_json& json, const Drive& drive)
{
    json["name"] = drive.name;
    json["port"] = drive.port;
}

void from_json(const ordered_json& json, Drive& drive)
{
    // Leaves a trace of where decoding ran, so a test can tell a background read from one on its
    // own thread.
    lastDecodeThread = QThread::currentThread();
    // at() throws when the key is missing, so JSON of another shape fails to decode instead of
    // giving a half-filled record.
    json.at("name").get_to(drive.name);
    json.at("port").get_to(drive.port);
}

bool operator==(const Drive& a, const Drive& b)
{
    return a.name == b.name && a.port == b.port;
}

struct Count
{
    int value = 0;
};

void to_json(ordered_json& json, const Count& count)
{
    json["value"] = count.value;
}

// Requires "value", which a stored Drive does not have; reading a Drive as a Count therefore
// throws.
void from_json(const ordered_json& json, Count& count)
{
    json.at("value").get_to(count.value);
}

// Writes JSON but cannot be read back from it: not codable.
struct WriteOnly
{
    int value = 0;
};

void to_json(ordered_json& json, const WriteOnly& record)
{
    json["value"] = record.value;
}

// Has neither to_json nor from_json, so there is no form in which it could be stored.
struct Opaque
{
    int value = 0;
};

} // namespace cacherecords

using cacherecords::Count;
using cacherecords::Drive;
using cacherecords::Opaque;
using cacherecords::WriteOnly;

namespace {

using MediaRecord = CacheStorage::MediaRecord;

// Builds a media record with ids prefix0, prefix1 and so on; a count of 0 gives an empty list,
// which is not the same as a record without a list.
MediaRecord albumOf(int count, const QString& prefix = "item")
{
    QList<ORVXMediaModel> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        items.append(ORVXMediaModel{.id = prefix + QString::number(i),
                                    .title = "Title " + QString::number(i),
                                    .type = "Episode",
                                    .overview = "An overview long enough to make the list weigh something."});
    }
    // A fixed time with 123 odd milliseconds, so a round trip that kept whole seconds would show
    // up as a difference.
    return MediaRecord{items, QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC)};
}

// Lets two records be compared through their JSON text; ordered_json keeps the order in which
// fields are written, so equal records give equal text.
std::string jsonOf(const MediaRecord& record)
{
    return ordered_json(record).dump();
}

class CacheStorageTest : public testing::Test
{
protected:
    QString folder() const { return paths::dataDir() + "/Floppy"; }

    // Opens another instance on a folder with the same preferences and cloud store. Call
    // waitForWrites on the writing instance first, or the new one may look before the files are
    // there.
    std::unique_ptr<CacheStorage> open(const QString& at) const
    {
        return std::make_unique<CacheStorage>(at, defaults, cloud);
    }

    // Mutable because open() is const and still hands both stores to the storage it creates. They
    // are declared before the storage member, so they are built before it and destroyed after it.
    mutable UserDefaults defaults{paths::configDir() + "/preferences.json"};
    mutable CloudKeyValueStore cloud{paths::dataDir() + "/cloud.json", paths::dataDir() + "/container"};
    std::unique_ptr<CacheStorage> storage = open(folder());
};

} // namespace

TEST_F(CacheStorageTest, TextsAndBooleans)
{
    // A key that was never written reads as an empty text and as false, not as an error.
    EXPECT_EQ(storage->getStringForKey("never"), "");
    EXPECT_FALSE(storage->getBoolForKey("never"));

    struct Row
    {
        bool value;
        const char* text;
    };
    for (const Row row : {Row{true, "yes"}, Row{false, "no"}}) {
        EXPECT_TRUE(storage->setBool(row.value, "flag"));
        // A boolean is kept as the text "yes" or "no" under the same key, so the text operations
        // can read and overwrite it.
        EXPECT_EQ(storage->getStringForKey("flag"), row.text);
        EXPECT_EQ(storage->getBoolForKey("flag"), row.value);
    }
    // Only the exact text "yes" is true.
    for (const QString text : {"YES", "yes ", "true", "1", ""}) {
        EXPECT_TRUE(storage->setString(text, "flag"));
        EXPECT_FALSE(storage->getBoolForKey("flag")) << text.toStdString();
    }

    EXPECT_TRUE(storage->setString("site-1", "currentSiteId"));
    EXPECT_EQ(storage->getStringForKey("currentSiteId"), "site-1");
    storage->removeKey("currentSiteId");
    EXPECT_EQ(storage->getStringForKey("currentSiteId"), "");
}

// Follows values of different kinds through setObject: which are accepted, where each is kept, and
// what a read as another type gives.
TEST_F(CacheStorageTest, ObjectsByKind)
{
    struct Row
    {
        const char* name;
        KVObject value;
        bool accepted;
    };
    const QByteArray drives = R"({"drives":[]})";
    const Row rows[] = {
        {"bytes", drives, true},
        {"a text", QString("site-1"), true},
        {"a JSON record", Drive{"nas", 5005}, true},
        {"no value", KVObject(), false},
        {"no JSON form", Opaque{1}, false},
        {"written but never read", WriteOnly{1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storage->removeKey("k");
        // Lets the removal finish, so that each row starts from an empty key and a refused value
        // cannot be mistaken for one left by the row before.
        storage->waitForWrites();
        EXPECT_EQ(storage->setObject(row.value, "k"), row.accepted);
        if (!row.accepted) {
            EXPECT_TRUE(storage->getObjectOfClass(KVClass::of<QByteArray>(), "k").isNull());
        }
    }

    ASSERT_TRUE(storage->setObject(drives, "@store/drives"));
    EXPECT_EQ(storage->getObject<QByteArray>("@store/drives"), drives);

    // A text is kept where the text operations keep theirs.
    ASSERT_TRUE(storage->setObject(QString("site-1"), "currentSiteId"));
    EXPECT_EQ(storage->getObject<QString>("currentSiteId"), "site-1");
    EXPECT_EQ(storage->getStringForKey("currentSiteId"), "site-1");

    // A record is kept as its JSON bytes and reads back as its own type.
    ASSERT_TRUE(storage->setObject(Drive{"nas", 5005}, "drive"));
    EXPECT_EQ(storage->getObject<Drive>("drive"), (Drive{"nas", 5005}));
    // The exact text can be expected because to_json sets name before port and ordered_json keeps
    // that order.
    EXPECT_EQ(storage->getObject<QByteArray>("drive"), R"({"name":"nas","port":5005})");

    // Read as a type it does not fit: nothing, and the reason is printed.
    log::CaptureSink capture;
    // The stored object has "name" and "port" but no "value", so Count's from_json throws and the
    // read turns that into an empty result.
    EXPECT_FALSE(storage->getObject<Count>("drive"));
    EXPECT_TRUE(capture.contains("Decoding error for key drive: "))
        << capture.entries().join("\n").toStdString();
    // The message names the key but must not quote the stored content.
    EXPECT_FALSE(capture.contains("nas"));
    // A type that is not read from JSON, and a key never written, read as nothing.
    EXPECT_TRUE(storage->getObjectOfClass(KVClass::of<Opaque>(), "drive").isNull());
    EXPECT_FALSE(storage->getObject<QByteArray>("never"));
}

TEST_F(CacheStorageTest, SameKeyInEachStoreIsItsOwnValueAndRemoveTakesAll)
{
    ASSERT_TRUE(storage->setString("text", "k"));
    ASSERT_TRUE(storage->setObject(QByteArray("bytes"), "k"));
    ASSERT_TRUE(storage->setObject(albumOf(2), "k"));
    // The second instance reads from disk, so the three writes have to be finished first.
    storage->waitForWrites();

    // A new instance reads all three from disk: no write replaced another store's file.
    auto reopened = open(folder());
    EXPECT_EQ(reopened->getStringForKey("k"), "text");
    EXPECT_EQ(reopened->getObject<QByteArray>("k"), "bytes");
    ASSERT_TRUE(reopened->getObject<MediaRecord>("k"));
    EXPECT_EQ(jsonOf(*reopened->getObject<MediaRecord>("k")), jsonOf(albumOf(2)));

    reopened->removeKey("k");
    // These reads come before waitForWrites: a removed key must read as gone at once. The third
    // instance below then shows that the removal reached the disk as well.
    EXPECT_EQ(reopened->getStringForKey("k"), "");
    EXPECT_FALSE(reopened->getObject<QByteArray>("k"));
    EXPECT_FALSE(reopened->getObject<MediaRecord>("k"));
    reopened->waitForWrites();
    auto afterRemoval = open(folder());
    EXPECT_EQ(afterRemoval->getStringForKey("k"), "");
    EXPECT_FALSE(afterRemoval->getObject<QByteArray>("k"));
    EXPECT_FALSE(afterRemoval->getObject<MediaRecord>("k"));
}

TEST_F(CacheStorageTest, MediaListsKeepTheirItemsAndSaveTime)
{
    struct Row
    {
        const char* name;
        MediaRecord record;
    };
    // An empty list and no list at all are different values: the second record has items with no
    // elements, the third has no items, and both must survive the disk that way.
    const Row rows[] = {
        {"a list", albumOf(3)},
        {"an empty list", albumOf(0)},
        {"no items", MediaRecord{std::nullopt, QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString key = "site-1/album/" + QString(row.name);
        ASSERT_TRUE(storage->setObject(row.record, key));
        // Read before waitForWrites, so the instance that wrote the record has to answer without
        // depending on a finished write.
        ASSERT_TRUE(storage->getObject<MediaRecord>(key));
        EXPECT_EQ(jsonOf(*storage->getObject<MediaRecord>(key)), jsonOf(row.record));
        // The list is not in the byte store.
        EXPECT_FALSE(storage->getObject<QByteArray>(key));
        storage->waitForWrites();

        const auto read = open(folder())->getObject<MediaRecord>(key);
        ASSERT_TRUE(read);
        EXPECT_EQ(jsonOf(*read), jsonOf(row.record));
        // Checked separately from the JSON text, so that a missing list cannot come back as an
        // empty one.
        EXPECT_EQ(read->items.has_value(), row.record.items.has_value());
    }
}

TEST_F(CacheStorageTest, ALargeAlbumListIsWrittenAndReadOffTheCallersThread)
{
    const MediaRecord album = albumOf(20000);
    ASSERT_TRUE(storage->setObject(album, "site-1/album/big"));
    storage->waitForWrites();

    // A fresh instance has nothing in memory: the list comes from disk, decoded on a worker.
    const std::shared_ptr<KVStorage> fresh = open(folder());
    const auto outcome = test::runTask(getObjectInBackground<MediaRecord>(fresh, "site-1/album/big"));
    ASSERT_TRUE(outcome.finished);
    // Two layers: the outer value says that the task delivered a result, the inner one that the
    // key was found and decoded. That is why the record is reached with two dereferences.
    ASSERT_TRUE(outcome.value && *outcome.value);
    const MediaRecord& read = **outcome.value;
    ASSERT_TRUE(read.items);
    ASSERT_EQ(read.items->size(), 20000);
    EXPECT_EQ(read.items->front().id, "item0");
    EXPECT_EQ(read.items->back().id, "item19999");
    EXPECT_EQ(read.time, album.time);
}

TEST_F(CacheStorageTest, KeptInTheDataFolderUnderHashedNamesOnly)
{
    // Used directly as file names, some of these would create subfolders, climb out of the folder
    // or point to an absolute path.
    const QStringList keys = {"@store/drives", "site-1/album/9", "../../outside", "..", "/abs"};
    for (const QString& key : keys) {
        ASSERT_TRUE(storage->setObject(QByteArray("v"), key));
        ASSERT_TRUE(storage->setString("v", key));
        ASSERT_TRUE(storage->setObject(albumOf(1), key));
    }
    storage->waitForWrites();

    EXPECT_EQ(CacheStorage::defaultFolder(), paths::dataDir() + "/Floppy");
    EXPECT_FALSE(CacheStorage::defaultFolder().startsWith(paths::cacheDir()));
    QStringList files;
    // Walks the whole data folder, not just the storage's own, so that a file written beside it is
    // found too.
    QDirIterator it(paths::dataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The preferences and the cloud store's files belong to the fixture and are not entries.
        if (!file.endsWith("/preferences.json") && !file.startsWith(paths::dataDir() + "/cloud"))
            files.append(file);
    }
    // Five keys in three stores make 15 files. Fewer would mean that two entries share a file or
    // that one landed outside the data folder.
    EXPECT_EQ(files.size(), 3 * keys.size());
    for (const QString& file : files) {
        EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(folder()).absolutePath()) << file.toStdString();
        // An entry can hold a session and its token.
        EXPECT_FALSE(QFileInfo(file).permissions().testAnyFlags(QFile::ReadGroup | QFile::ReadOther))
            << file.toStdString();
    }
}

TEST_F(CacheStorageTest, StoresThatCannotBeCreatedDropWritesAndReadNothing)
{
    // A plain file takes the place of the folder, so no store can be created beneath it.
    QFile blocker(paths::dataDir() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto broken = open(paths::dataDir() + "/blocked");

    EXPECT_EQ(broken->storage(), nullptr);
    EXPECT_EQ(broken->data(), nullptr);
    EXPECT_EQ(broken->media(), nullptr);
    // True here says that the value is of a kind the storage accepts, not that it was kept; the
    // read that follows finds nothing.
    EXPECT_TRUE(broken->setObject(albumOf(1), "k"));
    EXPECT_FALSE(broken->getObject<MediaRecord>("k"));
    EXPECT_TRUE(broken->setString("x", "k"));
    EXPECT_TRUE(broken->setBool(true, "k"));
    EXPECT_TRUE(broken->setObject(QByteArray("x"), "k"));
    EXPECT_EQ(broken->getStringForKey("k"), "");
    EXPECT_FALSE(broken->getBoolForKey("k"));
    EXPECT_FALSE(broken->getObject<QByteArray>("k"));
    // Nothing to compare: the call just has to return when there are no stores.
    broken->removeKey("k");
}

TEST_F(CacheStorageTest, CriticalSettingsGoToThePreferencesOnlyByName)
{
    struct Row
    {
        const char* key;
        bool stored;
    };
    // The names must match exactly, so "currentsiteid" is refused for its case, and "favorites" is
    // refused although the cloud list has it.
    const Row rows[] = {
        {"currentSiteId", true},       {"defaultPlayer", true}, {"lastPlaybackPosition", true},
        {"selectedMediaSource", true}, {"favorites", false},    {"currentsiteid", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // A new capture for each row, so a message from an earlier row cannot satisfy this one.
        log::CaptureSink capture;
        storage->storeCriticalSetting(row.key, "value");
        EXPECT_EQ(defaults.contains(row.key), row.stored);
        EXPECT_TRUE(capture.contains(row.stored
                                         ? QString("Stored critical setting: ") + row.key
                                         : QString("Warning: ") + row.key + " is not a critical setting"));
    }
}

TEST_F(CacheStorageTest, ListedPreferencesReachTheCloudByType)
{
    struct Row
    {
        const char* key;
        QVariant value;
        bool written;
    };
    // Under a listed key, lists, text lists, maps, bytes and texts are written while a number and
    // a boolean are not; an unlisted key is not written even with a text.
    const Row rows[] = {
        {"favorites", QVariantList{"a", "b"}, true},
        {"recentSearches", QStringList{"x"}, true},
        {"userPreferences", QVariantMap{{"theme", "dark"}}, true},
        {"playbackHistory", QByteArray("{}"), true},
        {"favorites", QString("one"), true},
        {"favorites", 42, false},
        {"favorites", true, false},
        {"currentSiteId", QString("site"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // "favorites" appears in several rows; without this, the text "one" would still be there
        // when the row with 42 expects nothing.
        cloud.remove(row.key);
        log::CaptureSink capture;
        storage->syncToiCloud(row.key, row.value);
        EXPECT_EQ(cloud.contains(row.key), row.written);
        if (row.written) {
            EXPECT_EQ(cloud.object(row.key), row.value);
        }
        // The message follows the key alone: 42 under "favorites" is not written, yet the synced
        // line is logged.
        const bool listed = CacheStorage::iCloudSynchronizedPreferences.contains(row.key);
        EXPECT_TRUE(
            capture.contains(listed ? QString("Synced to iCloud: ") + row.key
                                    : QString("Warning: ") + row.key + " is not configured for iCloud sync"));
    }

    // Removed so that the value found below can only come from syncUserPreferences, which takes it
    // from the preferences.
    cloud.remove("favorites");
    defaults.setValue("favorites", QVariantList{"f"});
    defaults.setValue("currentSiteId", "site");
    log::CaptureSink capture;
    storage->syncUserPreferences();
    EXPECT_TRUE(capture.contains("Syncing user preferences to iCloud"));
    EXPECT_EQ(cloud.array("favorites"), QVariantList{"f"});
    EXPECT_FALSE(cloud.contains("currentSiteId"));
    // The preferences hold no recent searches, so that listed key is passed over without a
    // message.
    EXPECT_FALSE(capture.contains("Synced to iCloud: recentSearches"));
}

TEST_F(CacheStorageTest, FoundThroughTheRegistryAndReadOffTheCallersThread)
{
    const std::shared_ptr<CacheStorage> shared = CacheStorage::shared();
    // Registered under the interface type, so code that asks for a KVStorage gets this same
    // instance.
    BeanContainer::shared().setBean<KVStorage>(shared);
    const std::shared_ptr<KVStorage> bean = BeanContainer::shared().getBean<KVStorage>();
    ASSERT_EQ(bean.get(), shared.get());

    ASSERT_TRUE(bean->setObject(Drive{"nas", 1}, "drive"));
    // Reset so that a non-null thread afterwards proves that a decode ran during this very read.
    cacherecords::lastDecodeThread = nullptr;
    const auto outcome = test::runTask(getObjectInBackground<Drive>(bean, "drive"));
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.value && *outcome.value);
    EXPECT_EQ(**outcome.value, (Drive{"nas", 1}));
    // Needed beside the next check: if nothing had been decoded, null would also differ from the
    // current thread and that check would pass.
    EXPECT_NE(cacherecords::lastDecodeThread.load(), nullptr);
    EXPECT_NE(cacherecords::lastDecodeThread.load(), QThread::currentThread());

    // An absent key is a finished task with an empty result, not a failed one; a null storage
    // below gives the same.
    const auto missing = test::runTask(getObjectInBackground<Drive>(bean, "absent"));
    ASSERT_TRUE(missing.value);
    EXPECT_FALSE(*missing.value);
    const auto noStorage = test::runTask(getObjectInBackground<Drive>(nullptr, "drive"));
    ASSERT_TRUE(noStorage.value);
    EXPECT_FALSE(*noStorage.value);
}
