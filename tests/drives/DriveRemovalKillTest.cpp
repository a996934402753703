// Removals killed at every step: a second copy of this program changes a stored list of drives
// and ends by SIGKILL at the n-th step (a write of the credential store, or the return of one
// of its operations); what is left on disk must never name a drive whose password is gone.
#include "core/registry/BeanContainer.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/FileCredentialStore.h"
#include "core/storage/KVStorage.h"
#include "core/storage/MemoryCredentialStore.h"
#include "core/storage/UserDefaults.h"
#include "drives/DriveManager.h"
#include "drives/StoredDriveList.h"
#include "drives/WebDAV.h"
#include "model/CacheStorage.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

namespace orvane {
namespace {

constexpr const char* folderVariable = "ORVANE_DRIVE_KILL_FOLDER";
constexpr const char* stepVariable = "ORVANE_DRIVE_KILL_STEP";
const QStringList names = {"a", "b", "c", "d"};

// The stores of one folder, as the app keeps them in its data folder; registered and
// installed while the object lives.
class FolderStores
{
public:
    FolderStores(const QString& folder, std::unique_ptr<CredentialStore> credentials)
        : preferences_(folder + "/preferences.json")
        , cloud_(folder + "/cloud.json", folder + "/container")
        , storage(std::make_shared<CacheStorage>(folder + "/kv", preferences_, cloud_))
    {
        BeanContainer::shared().removeAllBeans<KVStorage>();
        BeanContainer::shared().setBean<KVStorage>(storage);
        CredentialStore::installShared(std::move(credentials));
    }
    ~FolderStores()
    {
        storage->waitForWrites();
        BeanContainer::shared().removeAllBeans<KVStorage>();
        CredentialStore::installShared(std::make_unique<MemoryCredentialStore>());
    }

private:
    UserDefaults preferences_;
    CloudKeyValueStore cloud_;

public:
    std::shared_ptr<CacheStorage> storage;
};

QString credentialsFile(const QString& folder)
{
    return folder + "/credentials.json";
}

// Counts the steps and ends the process, as a kill would, right after the chosen one.
class Steps
{
public:
    explicit Steps(int killAt)
        : killAt_(killAt)
    {}
    void step()
    {
        if (++taken_ == killAt_)
            ::raise(SIGKILL);
    }

private:
    int killAt_;
    int taken_ = 0;
};

// The file store, each of whose writes is a step.
class SteppedFileStore : public FileCredentialStore
{
public:
    SteppedFileStore(const QString& path, Steps& steps)
        : FileCredentialStore(path)
        , steps_(steps)
    {}
    bool put(const QString& key, const QString& secret) override
    {
        const bool written = FileCredentialStore::put(key, secret);
        steps_.step();
        return written;
    }
    bool remove(const QString& key) override
    {
        const bool removed = FileCredentialStore::remove(key);
        steps_.step();
        return removed;
    }

private:
    Steps& steps_;
};

bool loaded(const std::shared_ptr<Drive>& drive)
{
    return test::finish(
        [](std::shared_ptr<Drive> d) -> QCoro::Task<> { co_await d->secretsLoaded(); }(drive));
}

// Not a test of its own: the process the test below kills. It adds a drive and removes three,
// the current one among them, as a viewer on the management page would.
TEST(DriveRemovalChild, DISABLED_ChangesTheListUntilKilled)
{
    const QString folder = qEnvironmentVariable(folderVariable);
    ASSERT_FALSE(folder.isEmpty());
    Steps steps(qEnvironmentVariableIntValue(stepVariable));
    FolderStores stores(folder, std::make_unique<SteppedFileStore>(credentialsFile(folder), steps));
    std::unique_ptr<DriveManager> list = DriveManager::load();
    ASSERT_TRUE(list);
    const QList<std::shared_ptr<Drive>> drives = list->drives();
    ASSERT_EQ(drives.size(), names.size());
    for (const auto& drive : drives)
        ASSERT_TRUE(loaded(drive));

    list->add(std::make_shared<WebDAV>("http://e", "u", "pw-e"));
    steps.step();
    list->remove(drives[0]);
    steps.step();
    list->select(drives[1]);
    list->remove(drives[1]);
    steps.step();
    list->remove(drives[2]);
    steps.step();
    ASSERT_TRUE(test::waitUntil([&] { return !list->isSaving(); }));
    stores.storage->waitForWrites();
}

// The ids the list on disk names, current drive included.
QStringList storedIds(const QString& folder)
{
    FolderStores stores(folder, std::make_unique<MemoryCredentialStore>());
    const std::optional<QByteArray> bytes = stores.storage->getObject<QByteArray>(DriveManager::storeKey);
    if (!bytes)
        return {};
    const std::optional<StoredDriveList> list = StoredDriveList::read(*bytes);
    EXPECT_TRUE(list) << bytes->toStdString();
    QStringList ids;
    if (!list)
        return ids;
    for (const StoredDriveList::Element& element : list->elements)
        ids.append(element.drive->id);
    if (list->current)
        ids.append(list->current->id);
    return ids;
}

TEST(DriveRemovalKill, AKillAtAnyStepLeavesEveryListedDriveItsPassword)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QStringList allIds;
    for (int step = 1;; ++step) {
        SCOPED_TRACE(testing::Message() << "killed at step " << step);
        ASSERT_LT(step, 40) << "the child never finished";
        const QString folder = root.path() + QStringLiteral("/run%1").arg(step);

        // Four drives with their passwords, stored as a run of the app leaves them.
        {
            FolderStores stores(folder, std::make_unique<FileCredentialStore>(credentialsFile(folder)));
            DriveManager list;
            for (const QString& name : names)
                list.add(std::make_shared<WebDAV>("http://" + name, "u", "pw-" + name));
            ASSERT_TRUE(test::waitUntil([&] { return !list.isSaving(); }));
            allIds.clear();
            for (const auto& drive : list.drives())
                allIds.append(drive->id);
        }

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(folderVariable, folder);
        environment.insert(stepVariable, QString::number(step));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DriveRemovalChild.DISABLED_ChangesTheListUntilKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForFinished(60'000));
        const bool killed = child.exitStatus() == QProcess::CrashExit && child.exitCode() == SIGKILL;
        ASSERT_TRUE(killed || child.exitCode() == 0)
            << child.readAllStandardOutput().toStdString() << child.readAllStandardError().toStdString();

        // What the kill left: every drive the list names keeps its password.
        const QStringList named = storedIds(folder);
        ASSERT_FALSE(named.isEmpty());
        {
            FileCredentialStore items(credentialsFile(folder));
            for (const QString& id : named)
                EXPECT_TRUE(items.get("drive/" + id).has_value()) << "drive " << id.toStdString();
        }

        // The next start finds them all with their passwords, and keeps only their items.
        {
            FolderStores stores(folder, std::make_unique<FileCredentialStore>(credentialsFile(folder)));
            std::unique_ptr<DriveManager> list = DriveManager::load();
            ASSERT_TRUE(list);
            ASSERT_TRUE(test::waitUntil([&] { return !list->isSaving(); }));
            for (const auto& drive : list->drives()) {
                ASSERT_TRUE(loaded(drive));
                EXPECT_TRUE(std::static_pointer_cast<WebDAV>(drive)->password.startsWith("pw-"))
                    << "drive " << drive->id.toStdString();
                allIds.append(drive->id);
            }
        }
        FileCredentialStore items(credentialsFile(folder));
        for (const QString& id : std::as_const(allIds))
            EXPECT_EQ(items.get("drive/" + id).has_value(), named.contains(id))
                << "drive " << id.toStdString();
        if (!killed)
            break;
    }
}

} // namespace
} // namespace orvane
