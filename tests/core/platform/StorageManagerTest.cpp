/*
 * Checks TVStorageManager: how volume figures become published values and warnings, how sizes are
 * worded, and what clearing the cache may remove. FakeVolume supplies the capacity through the
 * reader in the environment; refresh() triggers a reading and waits for its signal, after which
 * the getters, the log and the notifications are compared. The clearing tests work on real files
 * below a temporary directory, with links and neighbouring files that must survive. clearCache()
 * is a task run to its end by runTask, and it starts a refresh of its own that is waited for
 * separately.
 */
#include "core/RunTask.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/platform/TVStorageManager.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>

using namespace orvane;

namespace {

// Collects the user info of posts with one name for as long as it lives. The callback holds
// `this`, so the recorder must stay where it was made, and the destructor removes the observer
// because no context object would do it. `received` is declared before `token_`, so the list
// exists before the registration and outlasts it.
class UserInfoRecorder
{
public:
    explicit UserInfoRecorder(const QString& name)
        : token_(NotificationCenter::defaultCenter().addObserver(
              name, nullptr,
              [this](const QString&, const QVariantMap& userInfo) { received.append(userInfo); }))
    {}
    ~UserInfoRecorder() { NotificationCenter::defaultCenter().removeObserver(token_); }

    QList<QVariantMap> received;

private:
    NotificationCenter::Token token_;
};

// A volume whose numbers the test sets.
struct FakeVolume
{
    // Total bytes, available bytes, then an error text. The two numbers may be absent
    // independently.
    TVStorageManager::VolumeCapacity capacity;
    // Atomic, so the count is sound on whichever thread the manager calls the reader. The reader
    // points back here, so the volume must outlive the manager.
    std::atomic<int> reads = 0;

    TVStorageManager::VolumeReader reader()
    {
        return [this] {
            ++reads;
            return capacity;
        };
    }
};

TVStorageManager::Environment environmentWith(FakeVolume& volume, QStringList folders = {},
                                              QStringList kept = {})
{
    // In order: the capacity reader, the folders that clearing empties, and the paths inside them
    // that it must keep.
    return {volume.reader(), std::move(folders), std::move(kept)};
}

// Refreshes and waits until the values are published.
void refresh(TVStorageManager& manager)
{
    // Created before the update so that the signal cannot be missed. The signal is needed even
    // when the figures have not changed, since some tests refresh twice with the same capacity.
    QSignalSpy published(&manager, &TVStorageManager::usagePercentageChanged);
    manager.updateStorageInfo();
    ASSERT_TRUE(test::waitUntil([&] { return published.count() == 1; }));
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    // Makes the missing parent folders first, as opening a file for writing does not create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

TEST(StorageManager, ThresholdsDecideTheWarning)
{
    // 1001 free of 10000 is 89.99% used and still normal; exactly 90% is low and exactly 95%
    // critical. A total of 0 counts as 0% used and raises no warning.
    const struct
    {
        qint64 total;
        qint64 available;
        StorageWarningLevel level;
        const char* notification;
        // The percentage is cut, not rounded: 24 free of 1000 is 97.6% used and is logged as 97%.
        const char* line;
    } cases[] = {
        {10000, 1001, StorageWarningLevel::normal, nullptr, nullptr},
        {100, 10, StorageWarningLevel::low, "storageSpaceLow", "⚠️ Low storage warning: 90% used"},
        {100, 7, StorageWarningLevel::low, "storageSpaceLow", "⚠️ Low storage warning: 93% used"},
        {100, 5, StorageWarningLevel::critical, "storageSpaceCritical",
         "⚠️ Critical storage warning: 95% used"},
        {1000, 24, StorageWarningLevel::critical, "storageSpaceCritical",
         "⚠️ Critical storage warning: 97% used"},
        {0, 0, StorageWarningLevel::normal, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total - c.available);
        FakeVolume volume;
        volume.capacity = {c.total, c.available, {}};
        TVStorageManager manager(environmentWith(volume));
        UserInfoRecorder low(TVStorageManager::lowNotification);
        UserInfoRecorder critical(TVStorageManager::criticalNotification);
        log::CaptureSink logs;

        refresh(manager);
        EXPECT_EQ(manager.totalSpace(), c.total);
        EXPECT_EQ(manager.freeSpace(), c.available);
        EXPECT_EQ(manager.usedSpace(), c.total - c.available);
        EXPECT_DOUBLE_EQ(manager.usagePercentage(), c.total ? double(c.total - c.available) / c.total : 0.0);
        EXPECT_EQ(manager.currentWarningLevel(), c.level);
        EXPECT_TRUE(logs.contains("Storage updated: "));

        // Joining both lists lets the size check below also prove that the other kind of
        // notification was not posted.
        const QList<QVariantMap> posted = low.received + critical.received;
        if (!c.notification) {
            EXPECT_TRUE(posted.isEmpty());
            EXPECT_FALSE(logs.contains("storage warning"));
            continue;
        }
        // Both branches are lvalues of one type, so this refers to the recorder's own list and not
        // a copy. The second refresh relies on that to see the list grow.
        const QList<QVariantMap>& expected =
            QString(c.notification) == "storageSpaceLow" ? low.received : critical.received;
        ASSERT_EQ(expected.size(), 1);
        ASSERT_EQ(posted.size(), 1);
        EXPECT_EQ(expected.at(0).value("usagePercentage").toDouble(), manager.usagePercentage());
        EXPECT_EQ(expected.at(0).value("freeSpace").toLongLong(), c.available);
        EXPECT_TRUE(logs.contains(QString::fromUtf8(c.line)));

        // Every refresh at that level warns again.
        refresh(manager);
        EXPECT_EQ(expected.size(), 2);
    }
}

TEST(StorageManager, ExactRatiosAtTheThresholds)
{
    FakeVolume volume;
    TVStorageManager manager(environmentWith(volume));
    // One manager goes through the rows in turn, so the level must follow the latest figures. 9499
    // of 10000 is 94.99% and stays low.
    const struct
    {
        qint64 used;
        StorageWarningLevel level;
    } cases[] = {{8999, StorageWarningLevel::normal},
                 {9000, StorageWarningLevel::low},
                 {9499, StorageWarningLevel::low},
                 {9500, StorageWarningLevel::critical}};
    for (const auto& c : cases) {
        volume.capacity = {10000, 10000 - c.used, {}};
        refresh(manager);
        EXPECT_EQ(manager.currentWarningLevel(), c.level) << c.used;
    }
}

TEST(StorageManager, UnreadableOrIncompleteVolumesLeaveTheValuesAlone)
{
    FakeVolume volume;
    // Good figures first, so that there are values a failed reading could wrongly overwrite.
    volume.capacity = {1000, 400, {}};
    TVStorageManager manager(environmentWith(volume));
    refresh(manager);

    // An error text is logged once. A reading that lacks just one number is dropped without a log
    // line, and the number it does have is not taken over.
    const struct
    {
        TVStorageManager::VolumeCapacity capacity;
        const char* line;
    } cases[] = {
        {{std::nullopt, std::nullopt, "the volume cannot be read"},
         "Failed to get storage info: the volume cannot be read"},
        {{5000, std::nullopt, {}}, nullptr},
        {{std::nullopt, 5000, {}}, nullptr},
    };
    for (const auto& c : cases) {
        log::CaptureSink logs;
        volume.capacity = c.capacity;
        QSignalSpy published(&manager, &TVStorageManager::totalSpaceChanged);
        manager.updateStorageInfo();
        QCoreApplication::processEvents();
        EXPECT_EQ(published.count(), 0);
        EXPECT_EQ(manager.totalSpace(), 1000);
        EXPECT_EQ(manager.freeSpace(), 400);
        if (c.line) {
            EXPECT_EQ(logs.entries().size(), 1);
            EXPECT_TRUE(logs.contains(c.line));
        } else {
            EXPECT_TRUE(logs.entries().isEmpty());
        }
    }
}

TEST(StorageManager, EnoughSpaceMeansTheSizePlusATenth)
{
    FakeVolume volume;
    volume.capacity = {1000000, 1100, {}};
    TVStorageManager manager(environmentWith(volume));
    EXPECT_TRUE(manager.hasEnoughSpace(0)) << "nothing is free before the first refresh, and 0 needs nothing";
    refresh(manager);
    // 1100 bytes are free. A size of 1000 needs 1000 + 100 = 1100 and just fits, while 1001 needs
    // 1101.1 and does not.
    const struct
    {
        qint64 size;
        bool enough;
    } cases[] = {{0, true}, {1000, true}, {1001, false}, {999, true}, {1100, false}};
    for (const auto& c : cases)
        EXPECT_EQ(manager.hasEnoughSpace(c.size), c.enough) << c.size;
    // One byte less free, and the size that just fitted is refused.
    volume.capacity = {1000000, 1099, {}};
    refresh(manager);
    EXPECT_FALSE(manager.hasEnoughSpace(1000));
}

TEST(StorageManager, DisplayTextsUseMegabytesAndGigabytes)
{
    // Units are decimal: 1 MB is 1000000 bytes and GB begins at 1000000000. Megabytes show at most
    // one decimal and gigabytes two, without trailing zeros, so 64023456789 gives 64.02 GB and
    // 5000000 gives 5 MB. 1000 bytes round down to 0 MB.
    const struct
    {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {1500000000, "1.5 GB"}, {5000000, "5 MB"},         {0, "0 MB"},
        {1000, "0 MB"},         {123456789, "123.5 MB"},   {999949999, "999.9 MB"},
        {1000000000, "1 GB"},   {64023456789, "64.02 GB"}, {-3000000, "-3 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVStorageManager::displayText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;

    FakeVolume volume;
    volume.capacity = {64023456789, 1500000000, {}};
    TVStorageManager manager(environmentWith(volume));
    refresh(manager);
    EXPECT_EQ(manager.formattedTotalSpace(), "64.02 GB");
    EXPECT_EQ(manager.formattedFreeSpace(), "1.5 GB");
    // 64023456789 - 1500000000 = 62523456789. The used space is worked out in bytes and worded
    // afterwards.
    EXPECT_EQ(manager.formattedUsedSpace(), "62.52 GB");
}

TEST(StorageManager, ClearingEmptiesOnlyTheAppsFoldersAndFollowsNoLinks)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString cache = root.filePath("cache/orvane");
    const QString temporary = root.filePath("tmp/orvane-1000");
    // Lies inside the cache folder that is to be emptied, so clearing has to go round it.
    const QString kept = cache + "/run";
    const QString outside = root.filePath("outside");
    const QByteArray block(8192, 'x');

    ASSERT_TRUE(writeFile(cache + "/images/a.bin", block));
    ASSERT_TRUE(writeFile(cache + "/images/deeper/b.bin", block));
    // At 1 MiB this outweighs the other files by far, so counting it by mistake would break the
    // upper bound checked below.
    ASSERT_TRUE(writeFile(cache + "/.hidden/large.bin", QByteArray(1 << 20, 'h')));
    ASSERT_TRUE(writeFile(kept + "/orvane.sock", "socket"));
    ASSERT_TRUE(writeFile(temporary + "/upload.part", block));
    ASSERT_TRUE(writeFile(outside + "/precious.txt", block));
    ASSERT_TRUE(writeFile(root.filePath("tmp/someone-else.txt"), block));
    // Links into the world outside: removing them must not touch what they point at.
    ASSERT_TRUE(QFile::link(outside, cache + "/link-to-folder"));
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", temporary + "/link-to-file"));

    FakeVolume volume;
    volume.capacity = {1000000000, 500000000, {}};
    TVStorageManager manager(environmentWith(volume, {cache, temporary}, {kept}));

    const std::optional<qint64> cacheBefore = TVStorageManager::directorySize(cache);
    const std::optional<qint64> temporaryBefore = TVStorageManager::directorySize(temporary);
    ASSERT_TRUE(cacheBefore && temporaryBefore);
    // Hidden entries are not counted.
    EXPECT_GE(*cacheBefore, 2 * 8192);
    EXPECT_LT(*cacheBefore, 1 << 20);
    EXPECT_GE(*temporaryBefore, 8192);
    EXPECT_EQ(manager.cacheSize(), *cacheBefore + *temporaryBefore);

    log::CaptureSink logs;
    const auto cleared = test::runTask(manager.clearCache());
    ASSERT_TRUE(cleared.finished);
    ASSERT_TRUE(cleared.value.has_value());
    // Only the kept folder is left to measure. If the size cannot be read, -1 spoils the sum
    // below, where 0 could pass for an empty folder.
    const qint64 keptSize = TVStorageManager::directorySize(cache).value_or(-1);
    // Freed bytes are what was there before less what was kept: the cache's old size minus the
    // kept part, plus the whole temporary folder.
    EXPECT_EQ(*cleared.value, *cacheBefore - keptSize + *temporaryBefore);
    EXPECT_TRUE(logs.contains("Cleared cache, freed " + TVStorageManager::displayText(*cleared.value)));
    ASSERT_TRUE(test::waitUntil([&] { return manager.totalSpace() == 1000000000; })) << "clearing refreshes";

    // Hidden and System are needed in the filter: without them a leftover dot file or a dangling
    // link would not be listed and the folder would look properly emptied.
    EXPECT_EQ(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{"run"});
    EXPECT_TRUE(QFile::exists(kept + "/orvane.sock"));
    EXPECT_TRUE(
        QDir(temporary).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
    EXPECT_TRUE(QFile::exists(root.filePath("tmp/someone-else.txt")));

    // Clearing what is already empty frees nothing and still refreshes.
    const int readsBefore = volume.reads;
    const auto again = test::runTask(manager.clearCache());
    ASSERT_TRUE(again.value.has_value());
    EXPECT_EQ(*again.value, 0);
    EXPECT_TRUE(test::waitUntil([&] { return volume.reads == readsBefore + 1; }));
}

TEST(StorageManager, AFolderThatIsALinkOrMissingIsNeitherFollowedNorCounted)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString outside = root.filePath("elsewhere");
    ASSERT_TRUE(writeFile(outside + "/keep.bin", QByteArray(4096, 'k')));
    // The app's temporary folder is itself a link here, so emptying it by path would delete the
    // files in "elsewhere".
    const QString linked = root.filePath("tmp/orvane-1000");
    QDir().mkpath(root.filePath("tmp"));
    ASSERT_TRUE(QFile::link(outside, linked));
    const QString missing = root.filePath("cache/orvane");

    FakeVolume volume;
    volume.capacity = {100, 50, {}};
    TVStorageManager manager(environmentWith(volume, {missing, linked}));
    // A link gives no size at all and a missing folder gives 0; cacheSize() adds both as 0.
    EXPECT_FALSE(TVStorageManager::directorySize(linked).has_value());
    EXPECT_EQ(TVStorageManager::directorySize(missing), 0);
    EXPECT_EQ(manager.cacheSize(), 0);

    const auto cleared = test::runTask(manager.clearCache());
    ASSERT_TRUE(cleared.value.has_value());
    EXPECT_EQ(*cleared.value, 0);
    EXPECT_TRUE(QFile::exists(outside + "/keep.bin"));
    // The link itself is left in place too, not just its target.
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo(missing).isDir()) << "a missing folder is made again";
}

TEST(StorageManager, MonitoringRefreshesEveryThirtySecondsWithOneTimer)
{
    FakeVolume volume;
    volume.capacity = {100, 50, {}};
    TVStorageManager manager(environmentWith(volume));
    manager.startStorageMonitoring();
    const QTimer* first = manager.storageCheckTimer();
    ASSERT_NE(first, nullptr);
    manager.startStorageMonitoring();
    // Starting again keeps the first timer, so refreshes do not multiply.
    EXPECT_EQ(manager.storageCheckTimer(), first);
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(first->interval(), 30000);
    EXPECT_EQ(volume.reads, 0) << "monitoring does not refresh at once";
    manager.stopStorageMonitoring();
    EXPECT_EQ(manager.storageCheckTimer(), nullptr);
}
