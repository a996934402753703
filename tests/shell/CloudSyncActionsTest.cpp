// The sync page's operations on a real store file, the cloud stand-in and backup files in
// temporary folders, with the in-memory credential store of every test program.
#include "StoreFixture.h"

#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/ORVXICloudKVStorage.h"
#include "shell/CloudSyncActions.h"
#include "shell/SiteBackupFile.h"
#include "support/FileMode.h"
#include "support/LanguageScope.h"
#include "support/StoreProbe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <chrono>

using namespace orvane;
using namespace std::chrono_literals;
using test::waitUntil;

namespace {

// The actions get this moment through their `now` dependency, so a backup's name is known
// beforehand: it always ends in 2025-03-04T05:06:07Z.json here.
const QDateTime fixedTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC);

// A file that does not open is reported but does not stop the test; the caller goes on with empty
// bytes. ORVANE_TEST_DATA must name the folder that holds `sync`.
QByteArray fixture(const QString& name)
{
    QFile file(qEnvironmentVariable("ORVANE_TEST_DATA") + "/sync/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Answers a marker instead of empty bytes, so a missing file cannot pass for an empty one in a
// comparison.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Opening for writing empties the file first, so a short text written over a longer one leaves no
// tail behind. A partial write counts as a failure.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv
{
public:
    // Without a value the variable is removed, which is not the same as setting it to an empty
    // text. The old value is read in the initialiser list, before the body changes anything.
    ScopedEnv(const char* name, const std::optional<QString>& value)
        : name_(name)
        , old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }
    // A copy would put the old value back a second time, perhaps over a newer one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass literals.
    const char* name_;
    // Empty when the variable was not set before; the destructor then removes it again. Kept as
    // raw bytes, so no text conversion can alter it on the way back.
    std::optional<QByteArray> old_;
};

class SyncFixture : public test::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        // Both paths lie in the temporary folder, so each test starts with an empty cloud. The
        // storage object is given a bare pointer to this store, so the store has to exist first.
        cloudStore =
            std::make_unique<CloudKeyValueStore>(files.filePath("cloud.json"), files.filePath("container"));
        cloud = std::make_unique<ORVXICloudKVStorage>(cloudStore.get());
    }

    void TearDown() override
    {
        // The operations were built with references to the view store, site manager and database,
        // so they go before the base fixture's teardown.
        syncActions.reset();
        StoreFixture::TearDown();
    }

    // Built at the first call and then kept. Anything the object takes at construction has to be
    // ready by then: a test with its own view store calls makeStore() first, and
    // reopenWithShortLockWait() must run earlier, since it replaces the database and the options
    // passed here.
    CloudSyncActions& actions()
    {
        if (!syncActions) {
            ViewStore& viewStore = store ? *store : makeStore();
            syncActions = std::make_unique<CloudSyncActions>(CloudSyncActions::Dependencies{
                .viewStore = viewStore,
                .siteManager = siteManager(),
                .dataManager = *data,
                .cloud = *cloud,
                .credentials = CredentialStore::shared(),
                .now = [] { return fixedTime; },
                .eraseOptions = storeOptions,
            });
        }
        return *syncActions;
    }

    // Runs the operation and answers what it tells the viewer once it has finished.
    QString run(const std::function<void(CloudSyncActions&)>& operation)
    {
        // The spy listens before the operation starts, so a message sent during the call itself is
        // counted too.
        QSignalSpy told(&actions(), &CloudSyncActions::finished);
        operation(actions());
        // When no message comes in time, the marker matches none of the expected texts, so the
        // caller's comparison fails with a readable value.
        if (!waitUntil([&] { return told.count() > 0; }))
            return QStringLiteral("<nothing>");
        // One operation gives one message; a second one sent in the same go would show here.
        EXPECT_EQ(told.count(), 1);
        return told.takeFirst().at(0).toString();
    }

    void storeSites(const QList<SiteModel::Init>& records)
    {
        QList<std::shared_ptr<SiteModel>> sites;
        for (const SiteModel::Init& record : records)
            sites.append(std::make_shared<SiteModel>(record));
        bool done = false;
        // The flag is set only by a successful save, so a failed insert ends as a timed-out wait.
        // The callback writes to a local variable, which is why the wait happens inside this
        // function.
        siteManager().insertSites(sites, [&](bool saved) { done = saved; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    // Writes give up soon while the other program holds the store's lock.
    void reopenWithShortLockWait()
    {
        // Lets go of the database before the same path is opened again with other options.
        data.reset();
        cache.reset();
        // Both waits count: SQLite's busy timeout falls to 50 ms and the store's own lock wait to
        // none. actions() later passes the same options on for the erase, so a reset gives up just
        // as soon.
        storeOptions.busyTimeout = 50ms;
        storeOptions.lockWait = 0ms;
        data = DataManager::open(storePath(), nullptr, storeOptions);
        ASSERT_TRUE(data);
        // The cache works on a particular DataManager, so the new one needs a new cache.
        cache = std::make_unique<CacheManager>(*data);
    }

    QStringList addresses()
    {
        QStringList found;
        for (const auto& site : siteManager().sites())
            found.append(site->serverUrl);
        found.sort();
        return found;
    }

    // Declared before the objects that use its paths: members are destroyed in reverse order, so
    // the folder is deleted last.
    QTemporaryDir files;
    std::unique_ptr<CloudKeyValueStore> cloudStore;
    std::unique_ptr<ORVXICloudKVStorage> cloud;
    std::unique_ptr<CloudSyncActions> syncActions;
    // Read when actions() builds its object; a later change does not go through this fixture to an
    // object already built.
    DataManager::Options storeOptions;
};

// The sites below add 3, 2 and 1 seconds to this, so newest first means Living room, Cabin, Attic,
// a fixed order for the golden file.
const QDateTime older(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);

// A signed-in site whose session still holds a password, a site without a type and a site
// whose session text does not read; the list shows them newest first.
const QList<SiteModel::Init> mixedSites{
    {.name = "Living room",
     .serverUrl = "http://192.168.1.20:8096/emby",
     .username = "viewer",
     .data = R"({"type":"emby","accessToken":"tok-1","serverId":"srv-1",)"
             R"("user":{"id":"u-1","username":"viewer","password":"hunter2"}})",
     .createdAt = older.addSecs(3),
     .siteType = "emby"},
    {.name = "Cabin",
     .serverUrl = "https://cabin.example.org:8920",
     .username = "guest",
     .createdAt = older.addSecs(2)},
    {.name = "Attic",
     .serverUrl = "http://10.0.0.5:8096",
     .username = "kid",
     .data = "{not json",
     .createdAt = older.addSecs(1),
     .siteType = "jellyfin"},
};

} // namespace

TEST_F(SyncFixture, FileBackupsMatchTheGoldenFilesAndTheLaterOneReplacesTheFirst)
{
    // The expected messages are the Chinese texts, so the language is pinned for the length of the
    // test.
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    const ScopedEnv documents("XDG_DOCUMENTS_DIR", files.path());
    const QString expectedPath = files.filePath("Orvane_backup_2025-03-04T05:06:07Z.json");

    EXPECT_EQ(run([](CloudSyncActions& a) { a.backupToFile(); }), "备份成功: " + expectedPath);
    EXPECT_EQ(contents(expectedPath), fixture("backup-empty.json"));
    // Readable and writable by the owner alone.
    EXPECT_EQ(test::fileMode(expectedPath), 0600u);

    // The list changes while the clock stands still, so the second backup has new contents under
    // the old name.
    storeSites(mixedSites);
    // The same second: the same name, written over the first.
    EXPECT_EQ(run([](CloudSyncActions& a) { a.backupToFile(); }), "备份成功: " + expectedPath);
    const QByteArray written = contents(expectedPath);
    EXPECT_EQ(written, fixture("backup-sites.json"));
    // Slashes are written escaped. The raw string keeps the backslash, so the search is for the
    // escaped form as it stands in the file.
    EXPECT_TRUE(written.contains(R"("path": "\/emby")"));
    // The Living room session was stored with this password; the backup must leave it out.
    EXPECT_FALSE(written.contains("hunter2"));
    EXPECT_EQ(QDir(files.path()).entryList({"Orvane_backup_*"}, QDir::Files).size(), 1);
}

TEST_F(SyncFixture, FileBackupFolderAndFailures)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    addSite("http://127.0.0.1:8096");
    const QString name = SiteBackupFile::fileName(fixedTime);
    EXPECT_EQ(name, "Orvane_backup_2025-03-04T05:06:07Z.json");
    // Any zone names the same moment.
    EXPECT_EQ(SiteBackupFile::fileName(fixedTime.toOffsetFromUtc(8 * 3600)), name);

    {
        // Without a documents folder the backup goes home (the test program's own).
        const ScopedEnv unset("XDG_DOCUMENTS_DIR", std::nullopt);
        EXPECT_EQ(SiteBackupFile::folder(), QDir::homePath());
        EXPECT_EQ(run([](CloudSyncActions& a) { a.backupToFile(); }),
                  "备份成功: " + QDir::home().filePath(name));
        EXPECT_EQ(test::fileMode(QDir::home().filePath(name)), 0600u);
        // The home folder is not the temporary one, so nothing else would remove this file.
        QFile::remove(QDir::home().filePath(name));
    }
    {
        // A link where the file goes is replaced, and what it pointed to is left alone.
        const ScopedEnv documents("XDG_DOCUMENTS_DIR", files.path());
        const QString target = files.filePath("elsewhere.txt");
        ASSERT_TRUE(writeFile(target, "keep me"));
        // Makes a link under the backup's own name that points to elsewhere.txt. Writing through
        // it would overwrite "keep me"; the checks below want a plain file in its place.
        ASSERT_TRUE(QFile::link(target, files.filePath(name)));
        EXPECT_EQ(run([](CloudSyncActions& a) { a.backupToFile(); }), "备份成功: " + files.filePath(name));
        EXPECT_FALSE(QFileInfo(files.filePath(name)).isSymLink());
        EXPECT_EQ(contents(target), "keep me");
        EXPECT_EQ(test::fileMode(files.filePath(name)), 0600u);
    }
    {
        // A folder that cannot hold files (even for root): its parent is a plain file.
        ASSERT_TRUE(writeFile(files.filePath("plain"), "x"));
        const ScopedEnv documents("XDG_DOCUMENTS_DIR", files.filePath("plain/backups"));
        const QString message = run([](CloudSyncActions& a) { a.backupToFile(); });
        EXPECT_TRUE(message.startsWith("备份失败: ")) << message.toStdString();
        // Something must follow the prefix, so the viewer gets a reason. Its wording is left open,
        // as it may differ between systems.
        EXPECT_GT(message.size(), QStringLiteral("备份失败: ").size());
    }
}

TEST_F(SyncFixture, CloudBackupRestoresOnceStoredAndNotTwice)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    storeSites(mixedSites);
    EXPECT_EQ(run([](CloudSyncActions& a) { a.backupToCloud(); }), "备份成功");
    const QStringList before = addresses();

    // Erased, then brought back from the cloud copy.
    ASSERT_TRUE(data->clean());
    // clean() empties the store on disk; the list in memory is read anew so that the restore
    // starts from nothing in both places.
    siteManager().fetchSitesSync();
    ASSERT_TRUE(siteManager().sites().isEmpty());
    EXPECT_EQ(run([](CloudSyncActions& a) { a.restoreFromCloud(); }), "还原成功");
    // Told only once the sites are in the list.
    EXPECT_EQ(addresses(), before);
    // Counted through a separate connection, so this is what was really saved and not just the
    // list in memory.
    EXPECT_EQ(test::StoreProbe(storePath()).count("SiteModel"), 3);

    // The same copy again adds nothing more, and says so truthfully.
    EXPECT_EQ(run([](CloudSyncActions& a) { a.restoreFromCloud(); }), "还原成功");
    // Every site in the copy is already there, so three stay three and the restore still counts as
    // a success.
    EXPECT_EQ(addresses(), before);

    // The session comes back from the copy without the password.
    const auto livingRoom = std::find_if(siteManager().sites().cbegin(), siteManager().sites().cend(),
                                         [](const auto& site) { return site->name == "Living room"; });
    // Must hold before the iterator is followed below; the same goes for the session and its user
    // two lines on.
    ASSERT_NE(livingRoom, siteManager().sites().cend());
    const std::optional<ORVXSiteModel> session = (*livingRoom)->session();
    ASSERT_TRUE(session && session->user);
    EXPECT_EQ(session->accessToken, "tok-1");
    EXPECT_EQ(session->user->id, "u-1");
    // The stored session had "hunter2". Token and user id survive the round trip, so only the
    // password was dropped.
    EXPECT_FALSE(session->user->password);
}

TEST_F(SyncFixture, CloudRestoreWithoutAReadableRecordFailsAndAddsNothing)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    // With one site there beforehand, a count of one after each case shows both that nothing was
    // added and that nothing was lost.
    addSite("http://127.0.0.1:8096");
    struct Case
    {
        const char* name;
        // No value means the key is removed from the cloud, which is a different case from a
        // record that does not read.
        std::optional<QByteArray> record;
    };
    const Case cases[] = {
        {"no record", std::nullopt},
        {"not JSON", QByteArray("{\"sites\": [")},
        {"no sites", QByteArray(R"({"backup": []})")},
        {"an entry without a type", QByteArray(R"({"sites": [{"remark": "x"}]})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is replaced or removed in each round, so no case sees what the one before it
        // left.
        if (c.record)
            ASSERT_TRUE(cloudStore->setValue(CloudSyncActions::cloudKey, *c.record));
        else
            cloudStore->remove(CloudSyncActions::cloudKey);
        EXPECT_EQ(run([](CloudSyncActions& a) { a.restoreFromCloud(); }), "还原失败");
        EXPECT_EQ(siteManager().sites().size(), 1);
    }
}

TEST_F(SyncFixture, ARestoreWhoseSitesCannotBeSavedSaysSo)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    // Comes before the first run(), so the operations are built on the reopened database.
    reopenWithShortLockWait();
    // The record itself is good, which leaves the save as the only step that can fail.
    ASSERT_TRUE(cloudStore->setValue(CloudSyncActions::cloudKey, fixture("backup-sites.json")));
    test::StoreProbe other(storePath());
    // Takes SQLite's write lock at once, without changing anything. Other connections cannot write
    // until the rollback.
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));

    EXPECT_EQ(run([](CloudSyncActions& a) { a.restoreFromCloud(); }), "还原失败");
    ASSERT_TRUE(other.execute("ROLLBACK"));
    // The list must not show sites that never reached the disk.
    EXPECT_TRUE(siteManager().sites().isEmpty());
    EXPECT_EQ(other.count("SiteModel"), 0);
}

TEST_F(SyncFixture, CloudBackupIntoAStoreThatCannotBeWrittenFails)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    addSite("http://127.0.0.1:8096");
    // A plain file stands where the store's folder would have to be, so the folder cannot be made
    // whatever the user's rights.
    ASSERT_TRUE(writeFile(files.filePath("plain"), "x"));
    CloudKeyValueStore unwritable(files.filePath("plain/cloud.json"), files.filePath("plain/container"));
    // Replaces the working store that SetUp() put in, for the backup that follows.
    cloud->setClient(unwritable);
    EXPECT_EQ(run([](CloudSyncActions& a) { a.backupToCloud(); }), "备份失败");
}

TEST_F(SyncFixture, FileRestoreIsAllOrNothingExceptForAddressesTheClientsWouldNotOpen)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    const QByteArray golden = fixture("backup-sites.json");
    QByteArray oversized = R"({"sites": []})";
    // Spaces after the closing brace are still valid JSON, so only the size can make this fail:
    // the 13 bytes of the object put it 13 over the cap.
    oversized.append(QByteArray(SiteBackupFile::maxFileBytes, ' '));
    struct Case
    {
        const char* name;
        QByteArray file;
        const char* message;
        // Compared with addresses(), so the entries are in text order.
        QStringList added;
    };
    // The entry without a type comes after a good one for a.test, and the empty list shows that
    // the good one is not added either. The `file` address is only left out: b.test beside it is
    // still added, with its port written out as :443.
    const Case cases[] = {
        {"a golden file",
         golden,
         "还原成功",
         {"http://10.0.0.5:8096", "http://192.168.1.20:8096/emby", "https://cabin.example.org:8920"}},
        {"not JSON", "<html></html>", "还原失败", {}},
        {"over the cap", oversized, "还原失败", {}},
        {"no sites", R"({"site": []})", "还原失败", {}},
        {"an entry without a type",
         R"({"sites": [{"type": "emby", "endpoint": {"remark": "", "protocol": "http", "host": "a.test", "port": 80,)"
         R"( "path": ""}}, {"remark": "no type"}]})",
         "还原失败",
         {}},
        {"a local address among web ones",
         R"({"sites": [{"type": "emby", "endpoint": {"remark": "", "protocol": "file", "host": "", "port": 0,)"
         R"( "path": "\/etc"}}, {"type": "emby", "endpoint": {"remark": "", "protocol": "https", "host": "b.test",)"
         R"( "port": 443, "path": ""}}]})",
         "还原成功",
         {"https://b.test:443"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no sites, so the addresses afterwards come from its own file
        // alone.
        ASSERT_TRUE(data->clean());
        siteManager().fetchSitesSync();
        const QString path = files.filePath("chosen.json");
        ASSERT_TRUE(writeFile(path, c.file));
        EXPECT_EQ(run([&](CloudSyncActions& a) { a.restoreFromFile(QUrl::fromLocalFile(path)); }),
                  QString::fromUtf8(c.message));
        EXPECT_EQ(addresses(), c.added);
    }
    // Only a file on this machine can be restored from; a web address fails like an unreadable
    // file.
    EXPECT_EQ(run([](CloudSyncActions& a) { a.restoreFromFile(QUrl("https://a.test/backup.json")); }),
              "还原失败");
}

TEST_F(SyncFixture, ResetLeavesTheAppAsAFreshInstall)
{
    QString firstId;
    addSite("http://127.0.0.1:8096", &firstId);
    storeSites(mixedSites);
    // Checked beforehand, or its absence after the reset would prove nothing.
    ASSERT_TRUE(BeanContainer::shared().getBean<IApiCompat>());
    QStringList ids;
    for (const auto& site : siteManager().sites()) {
        // Noted now, because the list is empty by the time the credentials are looked up again.
        ids.append(site->id);
        ASSERT_TRUE(CredentialStore::shared().put(site->id, "pw-" + site->id));
    }
    // Made before the first actions() call, so the reset works on the very view store whose pages
    // are filled here.
    ViewStore& viewStore = makeStore();
    viewStore.homePageData()->setRecommendationMedias(test::medias({"r1"}));
    viewStore.starPageData()->setMovieItems(test::medias({"s1"}));
    viewStore.historyPageData()->setMedias(test::medias({"h1"}));
    viewStore.saveHomeCache();
    viewStore.markSitePageDataLoaded();
    test::StoreProbe probe(storePath());
    // The IPTV rows are written straight into the tables, so the reset has something to erase
    // there as well.
    ASSERT_TRUE(
        probe.execute(R"(INSERT INTO "IPTVDataSource" ("id", "name", "url", "createdAt", "updatedAt"))"
                      R"( VALUES ('src', 'TV', 'http://127.0.0.1/tv.m3u', 0, 0))"));
    ASSERT_TRUE(
        probe.execute(R"(INSERT INTO "IPTVChannel" ("id", "name", "dataSource") VALUES ('c', 'One', 1))"));

    // Watched without run(), which would wait for a message: a reset that works sends none, as the
    // count at the end confirms.
    QSignalSpy told(&actions(), &CloudSyncActions::finished);
    actions().reset();
    // Everything after the erase happens in one go on the GUI thread.
    ASSERT_TRUE(waitUntil([&] { return siteManager().sites().isEmpty(); }));

    for (const char* table : {"SiteModel", "CacheModel", "IPTVDataSource", "IPTVChannel"})
        EXPECT_EQ(probe.count(table), 0) << table;
    EXPECT_TRUE(siteManager().sites().isEmpty());
    EXPECT_FALSE(siteManager().currentSiteId());
    EXPECT_FALSE(BeanContainer::shared().getBean<IApiCompat>());
    EXPECT_TRUE(viewStore.homePageData()->recommendationMedias().isEmpty());
    EXPECT_TRUE(viewStore.starPageData()->movieItems().isEmpty());
    EXPECT_TRUE(viewStore.historyPageData()->medias().isEmpty());
    EXPECT_FALSE(viewStore.isPageDataLoaded(NavigationItem::account));
    // Waited for and not checked at once, since the credentials may go later than the sites do.
    EXPECT_TRUE(waitUntil([&] {
        return std::none_of(ids.cbegin(), ids.cend(),
                            [](const QString& id) { return CredentialStore::shared().get(id).has_value(); });
    }));
    EXPECT_EQ(told.count(), 0);
}

TEST_F(SyncFixture, AResetThatCannotEraseSaysSoAndKeepsEverything)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    // The other program holds the store's write lock for longer than a write waits.
    reopenWithShortLockWait();
    // Added before the lock is taken; afterwards this write would fail as well.
    addSite("http://127.0.0.1:8096");
    test::StoreProbe other(storePath());
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));

    EXPECT_EQ(run([](CloudSyncActions& a) { a.reset(); }), "重置失败");
    ASSERT_TRUE(other.execute("ROLLBACK"));
    EXPECT_EQ(siteManager().sites().size(), 1);
    // The signed-in server stays registered too: nothing in memory is cleared unless the erase has
    // worked.
    EXPECT_TRUE(BeanContainer::shared().getBean<IApiCompat>());
    EXPECT_EQ(other.count("SiteModel"), 1);
}

TEST_F(SyncFixture, TheResetWaitsForTheOtherProgramOffTheGuiThread)
{
    addSite("http://127.0.0.1:8096");
    test::StoreProbe other(storePath());
    // The lock waits are not shortened here, so the erase can outlast the lock instead of giving
    // up.
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));

    QSignalSpy told(&actions(), &CloudSyncActions::finished);
    // Has to return while the lock is held. The rollback below runs on this same thread, so a
    // reset that waited here would keep the lock from ever being released in time.
    actions().reset();
    // Back before the erase could start: the lock is still held.
    EXPECT_EQ(siteManager().sites().size(), 1);
    ASSERT_TRUE(other.execute("ROLLBACK"));

    EXPECT_TRUE(waitUntil([&] { return siteManager().sites().isEmpty(); }));
    EXPECT_EQ(other.count("SiteModel"), 0);
    EXPECT_EQ(told.count(), 0);
}

TEST_F(SyncFixture, AResetFinishesAfterThePageHasGone)
{
    QString id;
    addSite("http://127.0.0.1:8096", &id);
    ASSERT_TRUE(CredentialStore::shared().put(id, "pw"));

    actions().reset();
    // The operations object is destroyed straight after the start, as when the viewer leaves the
    // page. What follows must not need it: sites, signed-in server and credentials still go.
    syncActions.reset();

    EXPECT_TRUE(waitUntil([&] { return siteManager().sites().isEmpty(); }));
    EXPECT_FALSE(BeanContainer::shared().getBean<IApiCompat>());
    EXPECT_TRUE(waitUntil([&] { return !CredentialStore::shared().get(id).has_value(); }));
}
