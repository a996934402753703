/*
 * Tests a key-value store that keeps typed values in a JSON file and reports changes coming from
 * outside. The tests write through one store object and then open a second one on the same path,
 * so what they read comes from the file and not from the first object's memory. File identity
 * shows whether a synchronize wrote anything, and a test switch makes writes fail. Outside changes
 * are simulated and followed through both the notification center and the Qt signal.
 */
#include "core/storage/CloudKeyValueStore.h"
#include "core/platform/NotificationCenter.h"
#include "core/storage/AppPaths.h"
#include "core/storage/TypedValueFile.h"

#include "support/FileMode.h"
#include "support/ThreadsafeDeathTests.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace orvane;
using test::fileMode;

namespace {

QString storePath()
{
    return paths::dataDir() + "/cloud-store.json";
}

} // namespace

TEST(CloudKeyValueStore, VerbatimKeysAndTypedValuesSurviveARestartInAnOwnerOnlyFile)
{
    CloudKeyValueStore& shared = CloudKeyValueStore::shared();
    // Slashes, dots and @ are part of the key and are not taken as a path. Both numbers have an
    // exact binary form, so the equality checks below hold only if the file keeps all their
    // digits.
    ASSERT_TRUE(shared.setValue("playback_position_a/b.c", 812.5));
    ASSERT_TRUE(shared.setValue("watched_5f3e/1", 1700000000.25));
    ASSERT_TRUE(shared.setValue("@store/sites", QByteArray("{\"sites\":[]}")));
    ASSERT_TRUE(shared.setValue("favorites", QVariantList{"1", "2"}));
    ASSERT_TRUE(shared.setValue("flag", true));
    ASSERT_TRUE(shared.setValue("gone", "soon"));
    shared.remove("gone");
    EXPECT_TRUE(shared.synchronize());

    // The values were set through the shared store, so this works only while that store writes to
    // storePath() as well.
    CloudKeyValueStore reopened(storePath(), paths::dataDir() + "/cloud-container");
    EXPECT_EQ(reopened.doubleValue("playback_position_a/b.c"), 812.5);
    EXPECT_EQ(reopened.doubleValue("watched_5f3e/1"), 1700000000.25);
    EXPECT_EQ(reopened.data("@store/sites"), QByteArray("{\"sites\":[]}"));
    EXPECT_EQ(reopened.array("favorites"), (QVariantList{"1", "2"}));
    EXPECT_EQ(reopened.boolValue("flag"), true);
    EXPECT_FALSE(reopened.contains("gone"));
    EXPECT_FALSE(reopened.string("flag")); // another type answers nothing
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(fileMode(storePath()), 0600u);
}

TEST(CloudKeyValueStore, SynchronizeWritesOnlyWhatIsStillWaiting)
{
    // Answers the inode number of the store's file, which changes when a write puts a new file in
    // its place. EXPECT is used because ASSERT cannot stand in a function that returns a value;
    // `info` starts zeroed, so a failed stat gives 0 and not garbage.
    const auto inode = [] {
        struct stat info
        {};
        EXPECT_EQ(::stat(QFile::encodeName(storePath()).constData(), &info), 0);
        return info.st_ino;
    };
    CloudKeyValueStore store(storePath(), paths::dataDir() + "/cloud-container");
    // setValue writes at once: the inode is taken right after it, and synchronize then finds
    // nothing to do.
    ASSERT_TRUE(store.setValue("@store/sites", QByteArray(64 * 1024, 'x')));

    // Nothing waiting: the file is not written again (a write replaces it, new inode and all).
    const auto written = inode();
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(inode(), written);

    // A change of ours that cannot be written is refused and not kept.
    TypedValueFile::setInterruptBeforeRenameForTesting(true);
    EXPECT_FALSE(store.setValue("currentSiteId", "site-1"));
    // Another device's change arrives whatever happens to the write; it waits for the next one.
    store.simulateExternalChange(CloudKeyValueStore::ServerChange, {{"favorites", QVariantList{"1"}}});
    TypedValueFile::setInterruptBeforeRenameForTesting(false);
    EXPECT_FALSE(store.contains("currentSiteId"));
    // A fresh store sees what the file holds: the outside change has not reached it yet, although
    // the first store has accepted it.
    EXPECT_FALSE(CloudKeyValueStore(storePath(), {}).contains("favorites"));

    EXPECT_TRUE(store.synchronize());
    // The waiting change is written now. The inode is taken again after this, as the write has
    // replaced the file, and the second synchronize must leave the new one alone.
    EXPECT_EQ(CloudKeyValueStore(storePath(), {}).array("favorites"), QVariantList{"1"});
    const auto synchronized = inode();
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(inode(), synchronized);
}

TEST(CloudKeyValueStore, ExternalChangeReachesObserversWithReasonAndKeys)
{
    struct Row
    {
        CloudKeyValueStore::ChangeReason reason;
        int expectedReason;
        QVariantMap changes;
        QStringList expectedKeys;
    };
    // The expected reasons are plain numbers, so reordering the enum fails here. An invalid
    // QVariant in `changes` stands for a removed key, which is still named among the changed keys.
    // The keys come in the sorted order of the QVariantMap. A change without keys, as in the quota
    // row, is still announced.
    const Row rows[] = {
        {CloudKeyValueStore::ServerChange,
         0,
         {{"playback_position_7", 30.0}, {"watched_7", QVariant()}},
         {"playback_position_7", "watched_7"}},
        {CloudKeyValueStore::InitialSyncChange, 1, {{"favorites/x", QVariantList{"a"}}}, {"favorites/x"}},
        {CloudKeyValueStore::QuotaViolationChange, 2, {}, {}},
        {CloudKeyValueStore::AccountChange, 3, {{"userPreferences", "{}"}}, {"userPreferences"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expectedReason);
        CloudKeyValueStore store(storePath(), paths::dataDir() + "/cloud-container");
        CloudKeyValueStore otherStore(paths::dataDir() + "/other.json", {});
        // Gives the first row a value to remove; without it the check for the removed key would
        // pass even if nothing was done.
        store.setValue("watched_7", 1.0);
        QSignalSpy spy(&store, &CloudKeyValueStore::changedExternally);

        QObject context;
        std::vector<Notification> received;
        // The last argument limits the observer to notifications sent by `store`; `otherStore`
        // posts under the same name and must not be heard.
        NotificationCenter::defaultCenter().addObserver(
            CloudKeyValueStore::didChangeExternallyNotification, &context,
            [&](const Notification& notification) { received.push_back(notification); },
            NotificationCenter::Delivery::GuiThread, &store);

        otherStore.simulateExternalChange(row.reason, {{"elsewhere", 1}}); // not this store
        store.simulateExternalChange(row.reason, row.changes);

        // No event loop runs between the change and this check, so the observer has to be called
        // before simulateExternalChange returns.
        ASSERT_EQ(received.size(), 1u);
        const QVariantMap& userInfo = received.front().userInfo;
        // The type is checked apart from the value because toInt() would also convert a text or a
        // double.
        EXPECT_EQ(userInfo.value(CloudKeyValueStore::changeReasonKey).typeId(), QMetaType::Int);
        EXPECT_EQ(userInfo.value(CloudKeyValueStore::changeReasonKey).toInt(), row.expectedReason);
        EXPECT_EQ(userInfo.value(CloudKeyValueStore::changedKeysKey).typeId(), QMetaType::QStringList);
        EXPECT_EQ(userInfo.value(CloudKeyValueStore::changedKeysKey).toStringList(), row.expectedKeys);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<CloudKeyValueStore::ChangeReason>(), row.reason);
        EXPECT_EQ(spy.at(0).at(1).toStringList(), row.expectedKeys);

        // The changed values are in the store, and in its file, before anyone hears of them.
        CloudKeyValueStore reopened(storePath(), {});
        for (auto it = row.changes.begin(); it != row.changes.end(); ++it) {
            // For the removed key both sides are invalid QVariants, so the check means the key is
            // gone.
            EXPECT_EQ(store.object(it.key()), it.value()) << it.key().toStdString();
            EXPECT_EQ(reopened.object(it.key()), it.value()) << it.key().toStdString();
        }
        // The next row opens the same path and must not start with this row's values.
        QFile::remove(storePath());
    }
}

TEST(CloudKeyValueStore, ContainerMayBeAbsent)
{
    // The shared store takes its folders from the home of the test that first uses it: the
    // checks run where that is this test.
    test::inANewRun([] {
        CloudKeyValueStore& store = CloudKeyValueStore::shared();
        const auto container = store.containerPath();
        // Must come before the dereferences below: the path is empty when there is no container.
        ASSERT_TRUE(container);
        EXPECT_TRUE(QFileInfo(*container).isDir());
        // The slash at the end rules out a neighbouring folder whose name merely begins like the
        // data folder's.
        EXPECT_TRUE(container->startsWith(paths::dataDir() + "/"));

        store.setContainerAvailableForTesting(false);
        EXPECT_FALSE(store.containerPath());
        store.setContainerAvailableForTesting(true);
        // Making the container available again must give back the same path, so files saved
        // earlier are still found.
        EXPECT_EQ(store.containerPath(), container);
    });
}
