#include "DriveListFixture.h"

#include "core/storage/CredentialStore.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/ORVXFileProvider.h"
#include "drives/ORVXOneDriveFileProvider.h"
#include "drives/OneDrive.h"
#include "drives/WebDAV.h"
#include "support/KeyringLikeStore.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <array>
#include <deque>

using namespace orvane;
using namespace orvane::test;
using Json = nlohmann::ordered_json;

namespace {

OneDriveAuth sampleAuth()
{
    return OneDriveAuth{.refresh_token = "refresh-secret-1",
                        .scope = "Files.Read",
                        .ext_expires_in = 3600,
                        .token_type = "Bearer",
                        .expires_in = 3600,
                        .access_token = "access-secret-1",
                        .expires_at = 1700003600};
}

std::optional<Json> secretItem(const QString& id)
{
    const std::optional<QString> item = CredentialStore::shared().get(QStringLiteral("drive/") + id);
    if (!item)
        return std::nullopt;
    return Json::parse(item->toStdString());
}

// The list as it was stored before secrets moved to the credential store and before ids.
const char* const earlierForm =
    R"({"drives":[{"serverUrl":"http://nas:5005/dav","username":"ann","password":"dav-secret-1","type":"webdav","remark":"NAS"},)"
    R"({"auth":{"server":"http://alist:5244","username":"bob","password":"alist-secret-1","token":"alist-token-1"},"type":"alist","remark":"Alist"},)"
    R"({"auth":{"refresh_token":"refresh-secret-1","scope":"Files.Read","ext_expires_in":3600,"token_type":"Bearer","expires_in":3600,"access_token":"access-secret-1","expires_at":1700003600},"type":"onedrive","remark":"OD"}],)"
    R"("drive":{"auth":{"server":"http://alist:5244","username":"bob","password":"alist-secret-1","token":"alist-token-1"},"type":"alist","remark":"Alist"}})";

const QStringList earlierSecrets = {"dav-secret-1", "alist-secret-1", "alist-token-1", "refresh-secret-1",
                                    "access-secret-1"};

} // namespace

using DriveList = DriveListFixture;

TEST_F(DriveList, FirstRunHasNoDrives)
{
    EXPECT_EQ(DriveManager::load(), nullptr);
    DriveManager& list = DriveManager::shared();
    EXPECT_TRUE(list.drives().isEmpty());
    EXPECT_EQ(list.drive(), nullptr);
    EXPECT_EQ(list.provider(), nullptr);
}

TEST_F(DriveList, AddedDriveIsCurrentAndStoredWithoutItsPassword)
{
    DriveManager list;
    auto nas = std::make_shared<WebDAV>("http://nas/dav", "ann", "dav-secret-2");
    list.add(nas);
    ASSERT_TRUE(listSaved(list));
    ASSERT_EQ(list.drives().size(), 1);
    EXPECT_EQ(list.drives()[0], nas);
    EXPECT_EQ(list.drive(), nas);

    const Json stored = storedJson();
    EXPECT_EQ(stored["drives"][0], stored["drive"]);
    EXPECT_EQ(stored["drive"].dump(),
              Json::parse(R"({"serverUrl":"http://nas/dav","username":"ann","type":"webdav",)"
                          R"("remark":"","id":")" +
                          nas->id.toStdString() + R"("})")
                  .dump());
    ASSERT_TRUE(waitUntil([&] { return secretItem(nas->id).has_value(); }));
    EXPECT_EQ((*secretItem(nas->id))["password"], "dav-secret-2");
    EXPECT_FALSE(allStoredFiles().contains("dav-secret-2"));
}

TEST_F(DriveList, SelectRemoveAndRename)
{
    DriveManager list;
    auto first = std::make_shared<WebDAV>("http://a", "", "");
    auto second = std::make_shared<ORVXAlistDrive>(ORVXAlistDriveAuth{"http://b", "u", "p", "t"});
    list.add(first);
    list.add(second);

    // A record outside the list can be current; the list stays as it was.
    auto outside = std::make_shared<WebDAV>("http://c", "", "");
    list.select(outside);
    ASSERT_TRUE(listSaved(list));
    EXPECT_EQ(list.drive(), outside);
    EXPECT_EQ(list.drives().size(), 2);
    EXPECT_EQ(storedJson()["drive"]["serverUrl"], "http://c");

    // Removing a record that is not in the list saves, and clears it when it is current.
    list.remove(outside);
    ASSERT_TRUE(listSaved(list));
    EXPECT_EQ(list.drive(), nullptr);
    EXPECT_EQ(list.drives().size(), 2);
    EXPECT_TRUE(storedJson()["drive"].is_null());

    list.select(first);
    list.setRemark(first, "Living room");
    ASSERT_TRUE(listSaved(list));
    EXPECT_EQ(storedJson()["drives"][0]["remark"], "Living room");
    EXPECT_EQ(storedJson()["drive"]["remark"], "Living room");

    ASSERT_TRUE(waitUntil([&] { return secretItem(second->id).has_value(); }));
    list.remove(second);
    EXPECT_EQ(list.drives(), QList<std::shared_ptr<Drive>>{first});
    EXPECT_EQ(list.drive(), first);
    ASSERT_TRUE(listSaved(list));

    list.remove(first);
    ASSERT_TRUE(listSaved(list));
    EXPECT_TRUE(list.drives().isEmpty());
    EXPECT_EQ(list.drive(), nullptr);
    EXPECT_EQ(stored(), R"({"drives":[],"drive":null})");

    // A removed drive's item stays until a start reads a list that no longer names it.
    EXPECT_TRUE(secretItem(second->id).has_value());
    restart();
    std::unique_ptr<DriveManager> next = DriveManager::load();
    ASSERT_TRUE(next);
    ASSERT_TRUE(listSaved(*next));
    EXPECT_FALSE(secretItem(second->id).has_value());
}

TEST_F(DriveList, AfterARestartTheCurrentDriveIsItsListElement)
{
    {
        DriveManager list;
        list.add(std::make_shared<WebDAV>("http://a", "ann", "dav-secret-3"));
        list.add(std::make_shared<WebDAV>("http://b", "bob", "dav-secret-4"));
        list.select(list.drives()[0]);
        ASSERT_TRUE(listSaved(list));
        ASSERT_TRUE(secretItem(list.drives()[1]->id).has_value());
    }
    restart();

    std::unique_ptr<DriveManager> list = DriveManager::load();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->drives().size(), 2);
    EXPECT_EQ(list->drive(), list->drives()[0]);

    // The passwords come back from the credential store.
    auto first = std::static_pointer_cast<WebDAV>(list->drives()[0]);
    ASSERT_TRUE(finish(
        [](std::shared_ptr<Drive> drive) -> QCoro::Task<> { co_await drive->secretsLoaded(); }(first)));
    EXPECT_EQ(first->password, "dav-secret-3");

    list->setRemark(list->drive(), "renamed");
    // The load's sweep of orphaned items may still wait for the store: the save follows it.
    ASSERT_TRUE(listSaved(*list));
    EXPECT_EQ(storedJson()["drive"]["remark"], "renamed");
    list->remove(list->drive());
    EXPECT_EQ(list->drive(), nullptr);
    EXPECT_EQ(list->drives().size(), 1);
}

TEST_F(DriveList, SecretsArriveFromAKeyringBeforeTheProviderNeedsThem)
{
    InstalledKeyringLikeStore keyring;
    {
        DriveManager list;
        list.add(
            std::make_shared<ORVXAlistDrive>(ORVXAlistDriveAuth{"http://b", "u", "alist-secret-2", "tok-2"}));
        ASSERT_TRUE(listSaved(list));
        ASSERT_TRUE(keyring.store->memory.get("drive/" + list.drive()->id).has_value());
    }
    restart();
    std::unique_ptr<DriveManager> list = DriveManager::load();
    ASSERT_TRUE(list);
    auto drive = std::static_pointer_cast<ORVXAlistDrive>(list->drive());
    EXPECT_FALSE(drive->secretsReady());
    EXPECT_EQ(drive->auth.token, "");
    ASSERT_TRUE(finish(
        [](std::shared_ptr<Drive> drive) -> QCoro::Task<> { co_await drive->secretsLoaded(); }(drive)));
    EXPECT_EQ(drive->auth.token, "tok-2");
    EXPECT_EQ(drive->auth.password, "alist-secret-2");
    EXPECT_EQ(keyring.store->nestedLoops, 0);
}

TEST_F(DriveList, EarlierFormMovesItsSecretsToTheCredentialStore)
{
    store(earlierForm);
    log::CaptureSink log;
    std::unique_ptr<DriveManager> list = DriveManager::load();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->drives().size(), 3);
    auto alist = std::static_pointer_cast<ORVXAlistDrive>(list->drives()[1]);
    EXPECT_EQ(list->drive(), alist);
    EXPECT_EQ(alist->auth.token, "alist-token-1");
    EXPECT_EQ(std::static_pointer_cast<WebDAV>(list->drives()[0])->password, "dav-secret-1");
    EXPECT_EQ(std::static_pointer_cast<OneDrive>(list->drives()[2])->auth, sampleAuth());

    ASSERT_TRUE(
        waitUntil([&] { return !stored().contains("alist-token-1") && !stored().contains("dav-secret-1"); }));
    const QByteArray files = allStoredFiles();
    for (const QString& secret : earlierSecrets) {
        EXPECT_FALSE(files.contains(secret.toUtf8())) << secret.toStdString();
        EXPECT_FALSE(log.entries().join('\n').contains(secret)) << secret.toStdString();
    }
    EXPECT_EQ((*secretItem(alist->id))["token"], "alist-token-1");
    EXPECT_EQ((*secretItem(list->drives()[2]->id))["refresh_token"], "refresh-secret-1");

    // Ids were given, and a second start reads the same drives back with their secrets.
    const QString alistId = alist->id;
    list.reset();
    restart();
    list = DriveManager::load();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->drive()->id, alistId);
    EXPECT_EQ(list->drive(), list->drives()[1]);
    auto oneDrive = std::static_pointer_cast<OneDrive>(list->drives()[2]);
    ASSERT_TRUE(finish(
        [](std::shared_ptr<Drive> drive) -> QCoro::Task<> { co_await drive->secretsLoaded(); }(oneDrive)));
    EXPECT_EQ(oneDrive->auth, sampleAuth());
}

namespace {

// Refuses every item: the earlier form must keep the secrets rather than lose them.
class RefusingStore : public MemoryCredentialStore
{
public:
    bool put(const QString&, const QString&) override { return false; }
};

} // namespace

TEST_F(DriveList, RefusedItemKeepsTheEarlierForm)
{
    CredentialStore::installShared(std::make_unique<RefusingStore>());
    store(earlierForm);
    log::CaptureSink log;
    std::unique_ptr<DriveManager> list = DriveManager::load();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return log.contains("did not take the secrets"); }));
    list->setRemark(list->drives()[0], "still here");
    EXPECT_TRUE(stored().contains("dav-secret-1"));
    EXPECT_TRUE(stored().contains("alist-token-1"));
    for (const QString& secret : earlierSecrets)
        EXPECT_FALSE(log.entries().join('\n').contains(secret)) << secret.toStdString();
    CredentialStore::installShared(std::make_unique<MemoryCredentialStore>());
}

TEST_F(DriveList, UnreadableElementsAreKeptInPlace)
{
    const QByteArray unknownKind = R"({"server":"x","type":"dropbox","remark":"Box","id":"B"})";
    const QByteArray noRemark = R"({"serverUrl":"http://old","username":"","type":"webdav"})";
    store(R"({"drives":[)" + unknownKind + "," + noRemark +
          R"(,{"serverUrl":"http://ok","username":"u","type":"webdav","remark":"OK","id":"C"}],)"
          R"("drive":{"server":"x","type":"dropbox","remark":"Box","id":"B"}})");
    log::CaptureSink log;
    std::unique_ptr<DriveManager> list = DriveManager::load();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->drives().size(), 1);
    EXPECT_EQ(list->drives()[0]->remark, "OK");
    EXPECT_TRUE(log.contains("Unknown drive type: dropbox"));
    EXPECT_TRUE(log.contains("remark"));

    // The unknown kind under "drive" is a plain Drive: current, but without a provider.
    ASSERT_TRUE(list->drive());
    EXPECT_EQ(list->drive()->type, "dropbox");
    EXPECT_EQ(list->provider(), nullptr);

    list->add(std::make_shared<WebDAV>("http://new", "", ""));
    ASSERT_TRUE(listSaved(*list));
    const Json saved = storedJson();
    ASSERT_EQ(saved["drives"].size(), 4u);
    EXPECT_EQ(saved["drives"][0].dump(), Json::parse(unknownKind.toStdString()).dump());
    EXPECT_EQ(saved["drives"][1].dump(), Json::parse(noRemark.toStdString()).dump());
    EXPECT_EQ(saved["drives"][2]["id"], "C");
    EXPECT_EQ(saved["drives"][3]["serverUrl"], "http://new");
}

TEST_F(DriveList, BytesThatAreNoListAreKeptAside)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not JSON", QByteArray(R"({"drives":[{"password":"cut-secret)")},
        {"no drives array", R"({"drives":{"a":1}})"},
    };
    for (const Case& c : cases) {
        store(c.bytes);
        log::CaptureSink log;
        EXPECT_EQ(DriveManager::load(), nullptr) << c.name;
        EXPECT_EQ(stored(DriveManager::unreadableCopyKey), c.bytes) << c.name;
        EXPECT_EQ(log.entries().size(), 1) << c.name;
        EXPECT_FALSE(log.entries().join('\n').contains("cut-secret")) << c.name;

        DriveManager fresh;
        fresh.add(std::make_shared<WebDAV>("http://a", "", ""));
        ASSERT_TRUE(listSaved(fresh));
        EXPECT_EQ(stored(DriveManager::unreadableCopyKey), c.bytes) << c.name;
        EXPECT_EQ(storedJson()["drives"].size(), 1u) << c.name;
    }
}

TEST_F(DriveList, ProviderOfTheCurrentDrive)
{
    DriveManager list;
    EXPECT_EQ(list.provider(), nullptr);
    list.add(std::make_shared<WebDAV>("http://a", "", ""));
    list.select(nullptr);
    EXPECT_EQ(list.provider(), nullptr) << "drives but no current drive";

    auto plain = std::make_shared<Drive>(QStringLiteral("dropbox"));
    list.select(plain);
    EXPECT_EQ(list.provider(), nullptr) << "a plain Drive";

    auto onedrive = std::make_shared<OneDrive>(OneDriveAuth{});
    list.add(onedrive);
    list.select(onedrive);
    const auto provider = std::dynamic_pointer_cast<ORVXOneDriveFileProvider>(list.provider());
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->drive, onedrive);
}

TEST_F(DriveList, SignalsTellThePagesOfChanges)
{
    DriveManager list;
    int drivesChanged = 0;
    int driveChanged = 0;
    QObject::connect(&list, &DriveManager::drivesChanged, [&] { ++drivesChanged; });
    QObject::connect(&list, &DriveManager::driveChanged, [&] { ++driveChanged; });
    auto drive = std::make_shared<WebDAV>("http://a", "", "");
    list.add(drive);
    EXPECT_EQ(drivesChanged, 1);
    EXPECT_EQ(driveChanged, 1);
    list.select(drive);
    EXPECT_EQ(driveChanged, 2);
    list.remove(drive);
    EXPECT_EQ(drivesChanged, 2);
    EXPECT_EQ(driveChanged, 3);
}

namespace {

// Which store was asked to write what, in order.
using WriteJournal = QStringList;

// The keyring-like store, noting each write and removal.
class JournalledKeyring : public KeyringLikeStore
{
public:
    explicit JournalledKeyring(WriteJournal& journal)
        : journal_(journal)
    {}
    void putAsync(const QString& key, const QString& secret, Done done) override
    {
        journal_.append("put " + key);
        if (refuse) {
            QTimer::singleShot(0, [done] { done(false); });
            return;
        }
        KeyringLikeStore::putAsync(key, secret, std::move(done));
    }
    void removeAsync(const QString& key, Done done) override
    {
        journal_.append("remove " + key);
        KeyringLikeStore::removeAsync(key, std::move(done));
    }

    bool refuse = false;

private:
    WriteJournal& journal_;
};

// The fixture's store, except that it refuses the drive list; notes that it was asked.
class ListRefusingStore : public KVStorage
{
public:
    ListRefusingStore(std::shared_ptr<KVStorage> inner, WriteJournal& journal)
        : inner_(std::move(inner))
        , journal_(journal)
    {}
    bool setBool(bool value, const QString& key) override { return inner_->setBool(value, key); }
    bool getBoolForKey(const QString& key) override { return inner_->getBoolForKey(key); }
    bool setString(const QString& value, const QString& key) override
    {
        return inner_->setString(value, key);
    }
    std::optional<QString> getStringForKey(const QString& key) override
    {
        return inner_->getStringForKey(key);
    }
    bool setObject(const KVObject& value, const QString& key) override
    {
        if (key != DriveManager::storeKey)
            return inner_->setObject(value, key);
        journal_.append("list");
        return false;
    }
    KVObject getObjectOfClass(const KVClass& kind, const QString& key) override
    {
        return inner_->getObjectOfClass(kind, key);
    }
    void removeKey(const QString& key) override { inner_->removeKey(key); }

private:
    std::shared_ptr<KVStorage> inner_;
    WriteJournal& journal_;
};

struct InstalledJournalledKeyring
{
    explicit InstalledJournalledKeyring(WriteJournal& journal)
    {
        auto owned = std::make_unique<JournalledKeyring>(journal);
        store = owned.get();
        CredentialStore::installShared(std::move(owned));
    }
    ~InstalledJournalledKeyring()
    {
        CredentialStore::installShared(std::make_unique<MemoryCredentialStore>());
    }
    JournalledKeyring* store = nullptr;
};

} // namespace

// A process killed between the two writes leaves at most an item no list names, never a list
// that names a drive without its item; the next start removes such an item.
TEST_F(DriveList, TheItemIsStoredBeforeTheListAndAnOrphanGoesAtTheNextStart)
{
    WriteJournal journal;
    InstalledJournalledKeyring keyring(journal);
    // The registry holds its beans weakly.
    const auto refusing = std::make_shared<ListRefusingStore>(storage, journal);
    BeanContainer::shared().removeAllBeans<KVStorage>();
    BeanContainer::shared().setBean<KVStorage>(refusing);
    QString id;
    {
        DriveManager list;
        auto nas = std::make_shared<WebDAV>("http://nas/dav", "ann", "dav-secret-7");
        id = nas->id;
        list.add(nas);
        EXPECT_FALSE(journal.contains("list")) << "the list waits for the item";
        ASSERT_TRUE(listSaved(list));
        EXPECT_EQ(journal, (QStringList{"put drives", "put drive/" + id, "list"}));
        EXPECT_EQ(keyring.store->memory.get("drives"), "[\"" + id + "\"]");
        EXPECT_TRUE(keyring.store->memory.get("drive/" + id).has_value());
    }
    EXPECT_TRUE(stored().isEmpty());

    // The next start finds no list: the item is an orphan.
    BeanContainer::shared().removeAllBeans<KVStorage>();
    BeanContainer::shared().setBean<KVStorage>(storage);
    journal.clear();
    const std::unique_ptr<DriveManager> shared = DriveManager::firstUse();
    ASSERT_TRUE(listSaved(*shared));
    EXPECT_EQ(journal, (QStringList{"remove drive/" + id, "put drives"}));
    EXPECT_FALSE(keyring.store->memory.get("drive/" + id).has_value());
    EXPECT_EQ(keyring.store->memory.get("drives"), "[]");
    EXPECT_EQ(keyring.store->nestedLoops, 0);
}

// A list that goes while its save waits for the credential store (a page's list, a test's)
// is not written to when the store answers: the memory it took may be another's by then.
TEST_F(DriveList, AListGoneBeforeTheCredentialStoreAnswersIsNotWrittenTo)
{
    InstalledKeyringLikeStore keyring;
    alignas(DriveManager) std::array<std::byte, sizeof(DriveManager)> place{};
    auto* list = new (place.data()) DriveManager;
    list->add(std::make_shared<WebDAV>("http://nas/dav", "ann", "dav-secret-8"));
    ASSERT_TRUE(list->isSaving()) << "the save waits for the store";
    list->~DriveManager();
    place.fill(std::byte{0});
    // The store answers every question it was asked, and the save goes no further.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(std::all_of(place.begin(), place.end(), [](std::byte b) { return b == std::byte{0}; }));
}

TEST_F(DriveList, ALoadRemovesOnlyTheItemsOfDrivesNoListNames)
{
    WriteJournal journal;
    InstalledJournalledKeyring keyring(journal);
    MemoryCredentialStore& items = keyring.store->memory;
    items.put("drive/A", R"({"password":"kept-1"})");
    items.put("drive/B", R"({"password":"orphan-1"})");
    items.put("drive/X", R"({"password":"unknown-1"})");
    items.put("drives", R"(["A","B","U"])");
    // "U" names an element of a kind this build cannot read: it keeps its item.
    store(R"({"drives":[{"serverUrl":"http://a","username":"u","type":"webdav","remark":"A","id":"A"},)"
          R"({"server":"x","type":"dropbox","remark":"Box","id":"U"}],"drive":null})");
    items.put("drive/U", R"({"token":"unread-1"})");

    std::unique_ptr<DriveManager> list = DriveManager::load();
    ASSERT_TRUE(list);
    ASSERT_TRUE(listSaved(*list));
    EXPECT_FALSE(items.get("drive/B").has_value());
    EXPECT_TRUE(items.get("drive/A").has_value());
    EXPECT_TRUE(items.get("drive/U").has_value());
    // An item written before items were indexed is nobody's to judge.
    EXPECT_TRUE(items.get("drive/X").has_value());
    EXPECT_EQ(items.get("drives"), R"(["A","U"])");
    ASSERT_TRUE(finish([](std::shared_ptr<Drive> drive) -> QCoro::Task<> {
        co_await drive->secretsLoaded();
    }(list->drives()[0])));
    EXPECT_EQ(std::static_pointer_cast<WebDAV>(list->drives()[0])->password, "kept-1");
}

namespace {

// Items of two drives, both indexed, for a list the test stores beside them.
void storeIndexedItems(MemoryCredentialStore& items)
{
    items.put("drive/A", R"({"password":"pw-A"})");
    items.put("drive/B", R"({"password":"pw-B"})");
    items.put("drives", R"(["A","B"])");
}

// What a list cut short on its way to disk looks like: no JSON, the drives' ids still in it.
const QByteArray cutList =
    R"({"drives":[{"serverUrl":"http://a","username":"u","type":"webdav","remark":"A","id":"A"},)"
    R"({"id":"B","serverUrl":"http://b","usern)";

} // namespace

// An unreadable list is no empty one: the passwords of its drives stay for the copy kept aside,
// at this start and at the starts after a new list replaced it.
TEST_F(DriveList, AListThatCannotBeReadCostsNoDriveItsPassword)
{
    WriteJournal journal;
    InstalledJournalledKeyring keyring(journal);
    MemoryCredentialStore& items = keyring.store->memory;
    storeIndexedItems(items);
    store(cutList);

    const std::unique_ptr<DriveManager> shared = DriveManager::firstUse();
    ASSERT_TRUE(listSaved(*shared));
    EXPECT_TRUE(shared->drives().isEmpty());
    EXPECT_EQ(stored(DriveManager::unreadableCopyKey), cutList);
    EXPECT_TRUE(items.get("drive/A").has_value());
    EXPECT_TRUE(items.get("drive/B").has_value());
    EXPECT_TRUE(journal.filter("remove").isEmpty()) << journal.join(", ").toStdString();

    // A new list replaces the unreadable one; the starts after it still keep both items.
    auto fresh = std::make_shared<WebDAV>("http://c", "u", "pw-C");
    shared->add(fresh);
    ASSERT_TRUE(listSaved(*shared));
    restart();
    std::unique_ptr<DriveManager> next = DriveManager::load();
    ASSERT_TRUE(next);
    ASSERT_TRUE(listSaved(*next));
    EXPECT_EQ(next->drives().size(), 1);
    EXPECT_TRUE(items.get("drive/A").has_value());
    EXPECT_TRUE(items.get("drive/B").has_value());
    EXPECT_TRUE(items.get("drive/" + fresh->id).has_value());
    EXPECT_TRUE(journal.filter("remove").isEmpty()) << journal.join(", ").toStdString();
    EXPECT_EQ(stored(DriveManager::unreadableCopyKey), cutList);
}

// The list is read once, on first use: a first use before start-up registered the store finds
// no list, which says nothing of the items.
TEST_F(DriveList, AFirstUseBeforeTheStoreIsRegisteredKeepsEveryItem)
{
    WriteJournal journal;
    InstalledJournalledKeyring keyring(journal);
    storeIndexedItems(keyring.store->memory);
    store(R"({"drives":[{"serverUrl":"http://a","username":"u","type":"webdav","remark":"A","id":"A"},)"
          R"({"serverUrl":"http://b","username":"u","type":"webdav","remark":"B","id":"B"}],"drive":null})");
    BeanContainer::shared().removeAllBeans<KVStorage>();

    const std::unique_ptr<DriveManager> shared = DriveManager::firstUse();
    ASSERT_TRUE(listSaved(*shared));
    EXPECT_TRUE(shared->drives().isEmpty());
    EXPECT_TRUE(keyring.store->memory.get("drive/A").has_value());
    EXPECT_TRUE(keyring.store->memory.get("drive/B").has_value());
    EXPECT_TRUE(journal.filter("remove").isEmpty()) << journal.join(", ").toStdString();
}

namespace {

// The keyring-like store whose writes wait until the test lets them through, one at a time;
// removals take effect at once, as they do in the file store.
class HeldWritesKeyring : public KeyringLikeStore
{
public:
    void putAsync(const QString& key, const QString& secret, Done done) override
    {
        if (!holding) {
            KeyringLikeStore::putAsync(key, secret, std::move(done));
            return;
        }
        held.push_back([this, key, secret, done = std::move(done)]() mutable {
            KeyringLikeStore::putAsync(key, secret, std::move(done));
        });
    }
    // Lets the oldest held write through; false when none waits.
    bool releaseOne()
    {
        if (held.empty())
            return false;
        auto write = std::move(held.front());
        held.pop_front();
        write();
        return true;
    }

    bool holding = false;
    std::deque<std::function<void()>> held;
};

} // namespace

// Whatever moment the process ends at, the list on disk names only drives whose items exist:
// removals interleaved with writes that wait for the keyring.
TEST_F(DriveList, RemovalsNeverLeaveTheStoredListNamingADriveWithoutItsItem)
{
    auto owned = std::make_unique<HeldWritesKeyring>();
    HeldWritesKeyring& keyring = *owned;
    CredentialStore::installShared(std::move(owned));
    const auto restoreStore =
        qScopeGuard([] { CredentialStore::installShared(std::make_unique<MemoryCredentialStore>()); });

    DriveManager list;
    const auto make = [](const char* name) {
        auto drive =
            std::make_shared<WebDAV>(QStringLiteral("http://") + name, "u", QStringLiteral("pw-") + name);
        drive->remark = QString::fromLatin1(name);
        return drive;
    };
    auto a = make("a");
    auto b = make("b");
    auto c = make("c");
    for (const auto& drive : {a, b, c})
        list.add(drive);
    ASSERT_TRUE(listSaved(list));

    int checks = 0;
    const auto agree = [&] {
        ++checks;
        storage->waitForWrites();
        const Json saved = storedJson();
        QStringList named;
        for (const Json& drive : saved["drives"])
            named.append(QString::fromStdString(drive["id"].get<std::string>()));
        if (!saved["drive"].is_null())
            named.append(QString::fromStdString(saved["drive"]["id"].get<std::string>()));
        for (const QString& id : std::as_const(named)) {
            if (!keyring.memory.get("drive/" + id))
                return testing::AssertionFailure()
                       << "the stored list names drive " << id.toStdString() << ", whose item is gone";
        }
        return testing::AssertionSuccess();
    };

    keyring.holding = true;
    auto d = make("d");
    list.add(d); // its writes wait, and every save after it
    EXPECT_TRUE(agree());
    list.remove(a);
    EXPECT_TRUE(agree());
    list.remove(c); // the current drive
    EXPECT_TRUE(agree());
    while (keyring.releaseOne()) {
        EXPECT_TRUE(waitUntil([&] { return keyring.held.size() > 0 || !list.isSaving(); }));
        EXPECT_TRUE(agree());
    }
    ASSERT_TRUE(listSaved(list));
    EXPECT_TRUE(agree());
    EXPECT_GE(checks, 5);

    // The next start's sweep takes the removed drives' items, once its list no longer names them.
    keyring.holding = false;
    restart();
    std::unique_ptr<DriveManager> next = DriveManager::load();
    ASSERT_TRUE(next);
    ASSERT_TRUE(listSaved(*next));
    EXPECT_TRUE(agree());
    EXPECT_FALSE(keyring.memory.get("drive/" + a->id).has_value());
    EXPECT_FALSE(keyring.memory.get("drive/" + c->id).has_value());
    EXPECT_TRUE(keyring.memory.get("drive/" + b->id).has_value());
    EXPECT_TRUE(keyring.memory.get("drive/" + d->id).has_value());
}

// An item the store refuses holds the list back: it would name a drive without its password.
TEST_F(DriveList, ARefusedItemHoldsTheListBackUntilTheStoreTakesIt)
{
    WriteJournal journal;
    InstalledJournalledKeyring keyring(journal);
    keyring.store->refuse = true;
    DriveManager list;
    auto nas = std::make_shared<WebDAV>("http://nas/dav", "ann", "dav-secret-8");
    list.add(nas);
    ASSERT_TRUE(listSaved(list));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(list.drive(), nas);

    keyring.store->refuse = false;
    list.setRemark(nas, "NAS");
    ASSERT_TRUE(listSaved(list));
    ASSERT_TRUE(waitUntil([&] { return !stored().isEmpty(); }));
    EXPECT_EQ(storedJson()["drive"]["remark"], "NAS");
    EXPECT_TRUE(keyring.store->memory.get("drive/" + nas->id).has_value());
}
