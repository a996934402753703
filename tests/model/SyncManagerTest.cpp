#include "../core/RunTask.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/LocalCloudRecordStore.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/storage/UserDefaults.h"
#include "model/iCloudSyncManager.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace orvane;

namespace {

// Holds every save until the test opens it.
class Gate : public QObject
{
    Q_OBJECT

public:
    // Remembers the opening for saves that start later, since a signal reaches only those already
    // waiting for it.
    bool isOpen = false;
    void open()
    {
        // Set before the signal, so a save that starts while the signal is being delivered passes
        // straight through.
        isOpen = true;
        Q_EMIT opened();
    }

Q_SIGNALS:
    void opened();
};

// Suspends a save at the gate before anything reaches the folder, which keeps a sync run under way
// for as long as the test needs.
class GatedRecordStore : public LocalCloudRecordStore
{
public:
    using LocalCloudRecordStore::LocalCloudRecordStore;

    // The record is taken by value, so the coroutine owns it while suspended and can still move it
    // on after the caller's copy is gone.
    QCoro::Task<CloudRecord> save(CloudRecord record) override
    {
        // Without this check, a save made after open() would wait for a signal that has already
        // been sent and would never finish.
        if (!gate.isOpen)
            co_await qCoro(&gate, &Gate::opened);
        co_return co_await LocalCloudRecordStore::save(std::move(record));
    }

    Gate gate;
};

// Fails the account query while records still work as in the base class, to show how the manager
// handles a status it cannot get.
class UnreachableAccountStore : public LocalCloudRecordStore
{
public:
    using LocalCloudRecordStore::LocalCloudRecordStore;

    QCoro::Task<CloudAccountStatus> accountStatus() override
    {
        // The co_return below is never reached, but it makes this function a coroutine. The
        // exception is therefore kept in the task and thrown where the task is awaited, not at the
        // call itself.
        throw CloudRecordError("the account service does not answer");
        co_return CloudAccountStatus::available;
    }
};

// Counts the notices posted under one name, whoever sends them. The observer captures this
// object's address, so the counter has to stay where it was built.
class NotificationCounter
{
public:
    explicit NotificationCounter(const QString& name)
        : token_(NotificationCenter::defaultCenter().addObserver(
              name, nullptr, [this](const QString&, const QVariantMap&) { ++count; }))
    {}
    // Unregisters the observer before count goes away, as a later notice would otherwise write to
    // a dead object.
    ~NotificationCounter() { NotificationCenter::defaultCenter().removeObserver(token_); }

    int count = 0;

private:
    // Declared after count, so count is already zero when the observer is registered.
    NotificationCenter::Token token_;
};

using MediaRecord = CacheStorage::MediaRecord;

// The fixed time makes two calls with the same title give equal records, so a test can compare
// saved bytes with a freshly built record. It ends in 500 ms, so the fraction of a second has to
// survive as well.
MediaRecord watched(const QString& title)
{
    return MediaRecord{QList<ORVXMediaModel>{ORVXMediaModel{.id = "42", .title = title, .type = "Movie"}},
                       QDateTime::fromMSecsSinceEpoch(1700000000500, Qt::UTC)};
}

// The manager over stores of its own in a temporary folder, with a clock the test sets.
struct SyncFixture
{
    // Declared first: the stores below build their paths from it, and it is destroyed after them,
    // so the folder outlasts its users.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("preferences.json")};
    CloudKeyValueStore cloud{folder.filePath("cloud-store.json"), folder.filePath("cloud-container")};
    // Uses defaults and cloud, so it must stay declared after both.
    std::shared_ptr<CacheStorage> cache =
        std::make_shared<CacheStorage>(folder.filePath("Floppy"), defaults, cloud);
    std::shared_ptr<LocalCloudRecordStore> records;
    // Starts at 20:00 UTC and moves only when a test moves it, so sync dates can be compared
    // exactly.
    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(20, 0), Qt::UTC);

    // Given no store, it makes a plain one in the folder's "records" entry. A test passes its own
    // store to control saves or the account status.
    explicit SyncFixture(std::shared_ptr<LocalCloudRecordStore> store = {})
        : records(store ? std::move(store)
                        : std::make_shared<LocalCloudRecordStore>(QDir(folder.path()).filePath("records")))
    {
        // Every fixture starts with a history, so a run has something to save unless the test
        // removes it.
        setHistory(watched("Arrival"));
    }

    // Replaces the cached history, or removes it when given nullopt.
    void setHistory(std::optional<MediaRecord> history)
    {
        if (history)
            cache->setObject(*history, iCloudSyncManager::playbackHistoryKey);
        else
            cache->removeKey(iCloudSyncManager::playbackHistoryKey);
        // Waits here so that the next run does not depend on the timing of the cache's writes.
        cache->waitForWrites();
    }

    // Hands out raw pointers and lambdas that capture this fixture, so the fixture must outlive
    // the manager and must not be moved.
    iCloudSyncManager::Environment environment()
    {
        iCloudSyncManager::Environment environment;
        environment.records = records;
        environment.cache = cache;
        environment.cloudStore = &cloud;
        environment.userDefaults = &defaults;
        // Asked anew at each call, so setting siteId between runs changes the user. An empty
        // siteId means no current site, and the record then goes under "default".
        environment.currentSiteId = [this]() -> std::optional<QString> {
            if (siteId.isEmpty())
                return std::nullopt;
            return siteId;
        };
        // Reads the member at each call instead of copying it, so moving now also affects a
        // manager that already exists.
        environment.now = [this] { return now; };
        return environment;
    }

    // Looks the record up in the store itself, under the name the manager derives from the user
    // id. The result is empty when nothing was saved for that user.
    std::optional<CloudRecord> savedFor(const QString& userId) const
    {
        return records->fetch("PlaybackHistory", iCloudSyncManager::playbackHistoryRecordName(userId));
    }

    QString siteId;
};

// Returns the fragments in the order they were logged, not the order they were passed, so
// comparing the result with a list checks the sequence and the number of repeats. Entries that
// match no fragment are ignored.
QStringList linesWith(const log::CaptureSink& logs, const QStringList& fragments)
{
    QStringList found;
    for (const QString& entry : logs.entries()) {
        for (const QString& fragment : fragments) {
            // Matching at the end leaves room for whatever prefix an entry has, and the space
            // stops a fragment from matching the tail of a longer word.
            if (entry.endsWith(" " + fragment))
                found.append(fragment);
        }
    }
    return found;
}

} // namespace

TEST(SyncManager, ARunPushesPreferencesAndKeepsOneHistoryRecordPerUser)
{
    SyncFixture fixture;
    fixture.defaults.setValue("favorites", QVariantList{"7", "9"});
    fixture.defaults.setValue("userPreferences", QVariantMap{{"theme", "dark"}});
    fixture.defaults.setValue("recentSearches", 12); // not a kind the synced keys travel as
    // A preference outside the synced keys, which must stay on this device.
    fixture.defaults.setValue("app.picture.quality", "high");
    iCloudSyncManager manager(fixture.environment());
    log::CaptureSink logs;

    ASSERT_TRUE(test::runTask(manager.syncAll()).finished);
    EXPECT_EQ(linesWith(logs, {"Starting iCloud sync", "Syncing Key-Value Store", "Syncing CloudKit records",
                               "Syncing playback history to CloudKit", "Playback history synced to CloudKit",
                               "Syncing favorites to CloudKit", "Syncing download queue to CloudKit",
                               "iCloud sync completed successfully"}),
              (QStringList{"Starting iCloud sync", "Syncing Key-Value Store", "Syncing CloudKit records",
                           "Syncing playback history to CloudKit", "Playback history synced to CloudKit",
                           "Syncing favorites to CloudKit", "Syncing download queue to CloudKit",
                           "iCloud sync completed successfully"}));
    EXPECT_FALSE(manager.isSyncing());
    EXPECT_EQ(manager.lastSyncDate(), fixture.now);
    EXPECT_TRUE(manager.syncError().isEmpty());

    EXPECT_EQ(fixture.cloud.array("favorites"), (QVariantList{"7", "9"}));
    EXPECT_EQ(fixture.cloud.dictionary("userPreferences"), (QVariantMap{{"theme", "dark"}}));
    EXPECT_FALSE(fixture.cloud.contains("recentSearches"));
    EXPECT_FALSE(fixture.cloud.contains("app.picture.quality"));

    // No current site: the record belongs to "default".
    const std::optional<CloudRecord> first = fixture.savedFor("default");
    // Stops the test here if there is no record, because the following lines dereference it.
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->fields.value("userId"), "default");
    EXPECT_EQ(first->fields.value("timestamp").toDateTime(), fixture.now);
    // The history travels as JSON text, and ordered_json keeps the fields in the order they were
    // written, so the bytes can be compared directly.
    EXPECT_EQ(first->fields.value("historyData").toByteArray(),
              QByteArray::fromStdString(nlohmann::ordered_json(watched("Arrival")).dump()));
    // The 5 opening the third group marks a name-based UUID: the same input gives the same name,
    // which lets a later run find and update the user's record.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$")
                    .match(first->recordName)
                    .hasMatch());

    // Later runs update the user's one record instead of adding another.
    fixture.now = fixture.now.addSecs(300);
    ASSERT_TRUE(test::runTask(manager.syncAll()).finished);
    fixture.siteId = "site-7";
    fixture.now = fixture.now.addSecs(300);
    ASSERT_TRUE(test::runTask(manager.syncAll()).finished);
    fixture.now = fixture.now.addSecs(300);
    ASSERT_TRUE(test::runTask(manager.syncAll()).finished);

    // Four runs leave two records. "default" was saved at 20:00 and 20:05, "site-7" at 20:10 and
    // 20:15, and each record keeps the time of its own last run.
    EXPECT_EQ(fixture.records->recordNames("PlaybackHistory").size(), 2);
    EXPECT_EQ(fixture.savedFor("default")->fields.value("timestamp").toDateTime(),
              QDateTime(QDate(2024, 5, 1), QTime(20, 5), Qt::UTC));
    EXPECT_EQ(fixture.savedFor("site-7")->fields.value("userId"), "site-7");
    EXPECT_EQ(fixture.savedFor("site-7")->fields.value("timestamp").toDateTime(), fixture.now);
    EXPECT_EQ(manager.lastSyncDate(), fixture.now);
}

// Separates having nothing to save, which counts as success and moves the sync date, from a save
// that fails, which sets the error and keeps the old date.
TEST(SyncManager, AMissingHistoryOrAFailedSave)
{
    const struct
    {
        const char* name;
        bool history;
        bool storeWorks;
    } cases[] = {
        {"no history saves nothing and succeeds", false, true},
        {"a failed save ends the run", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SyncFixture fixture;
        if (!c.storeWorks) {
            // The record folder cannot be made: a file stands in its place.
            QFile blocker(fixture.folder.filePath("records"));
            // Opening for writing creates the file, and it stays in the folder after blocker
            // closes at the end of this block.
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        iCloudSyncManager manager(fixture.environment());
        // A run with nothing to save first, so a failed run can be seen to leave its date alone.
        fixture.setHistory(std::nullopt);
        // Succeeds even with the folder blocked, because without a history no save is tried.
        ASSERT_TRUE(test::runTask(manager.syncAll()).finished);
        const QDateTime before = manager.lastSyncDate();
        ASSERT_EQ(before, fixture.now);
        if (c.history)
            fixture.setHistory(watched("Dune"));
        // Moves the clock from 20:00 to 20:01, so a date set by the second run differs from the
        // one before it.
        fixture.now = fixture.now.addSecs(60);

        log::CaptureSink logs;
        ASSERT_TRUE(test::runTask(manager.syncAll()).finished);
        EXPECT_FALSE(manager.isSyncing());
        // Holds in both cases, once because there was nothing to save and once because the save
        // failed.
        EXPECT_FALSE(fixture.savedFor("default").has_value());
        if (c.storeWorks) {
            EXPECT_TRUE(manager.syncError().isEmpty());
            EXPECT_EQ(manager.lastSyncDate(), fixture.now);
            EXPECT_TRUE(logs.contains("iCloud sync completed successfully"));
            EXPECT_FALSE(logs.contains("Playback history synced to CloudKit"));
            continue;
        }
        EXPECT_TRUE(logs.contains("iCloud sync failed: record "));
        EXPECT_FALSE(manager.syncError().isEmpty());
        EXPECT_EQ(manager.lastSyncDate(), before);
        EXPECT_FALSE(logs.contains("Syncing favorites to CloudKit")) << "later steps do not run";
    }
}

TEST(SyncManager, ASecondRunWhileOneIsUnderWayChangesNothing)
{
    // The gated store needs a folder before the fixture exists, so it gets one of its own.
    QTemporaryDir records;
    auto gated = std::make_shared<GatedRecordStore>(records.path());
    SyncFixture fixture(gated);
    iCloudSyncManager manager(fixture.environment());
    QSignalSpy syncing(&manager, &iCloudSyncManager::isSyncingChanged);
    QSignalSpy errors(&manager, &iCloudSyncManager::syncErrorChanged);

    // A QCoro task starts running when it is called, so this run has already gone as far as the
    // closed gate when the call returns.
    auto first = manager.syncAll();
    EXPECT_TRUE(manager.isSyncing()) << "marked before the work started";
    // Created after the first run began, so it holds only what the second call logs.
    log::CaptureSink logs;
    EXPECT_TRUE(test::runTask(manager.syncAll()).finished);
    EXPECT_EQ(logs.entries().size(), 1);
    EXPECT_TRUE(logs.contains("Sync already in progress"));
    EXPECT_TRUE(manager.isSyncing());
    // The one change is the first run's step from false to true. The refused call must not signal
    // again, set an error or set a date.
    EXPECT_EQ(syncing.count(), 1);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_FALSE(manager.lastSyncDate().isValid());

    // Lets the held save go on. The first task can finish only after this.
    gated->gate.open();
    const auto finished = test::runTask(std::move(first));
    ASSERT_TRUE(finished.finished);
    EXPECT_FALSE(manager.isSyncing());
    EXPECT_EQ(manager.lastSyncDate(), fixture.now);
    EXPECT_EQ(gated->recordNames("PlaybackHistory").size(), 1);
}

TEST(SyncManager, AutoSyncKeepsOneTimerWithTheLatestInterval)
{
    SyncFixture fixture;
    iCloudSyncManager manager(fixture.environment());
    log::CaptureSink logs;

    manager.startAutoSync(300);
    // Starting goes through a stop even when no timer exists yet, so both lines appear, in this
    // order.
    EXPECT_EQ(linesWith(logs, {"Starting auto sync with interval: 300.0", "Stopping auto sync"}),
              (QStringList{"Starting auto sync with interval: 300.0", "Stopping auto sync"}));
    ASSERT_TRUE(test::waitUntil([&] { return manager.lastSyncDate().isValid(); })) << "one run at once";
    ASSERT_NE(manager.syncTimer(), nullptr);
    // The interval is given in seconds and the timer counts milliseconds, so 300 becomes 300000.
    EXPECT_EQ(manager.syncTimer()->interval(), 300000);

    // Replaces the 300-second timer with one of 50 ms. The wait below asks for four completed
    // runs; the two starts account for at most two, so the new timer has to fire repeatedly.
    manager.startAutoSync(0.05);
    ASSERT_NE(manager.syncTimer(), nullptr);
    EXPECT_TRUE(manager.syncTimer()->isActive());
    EXPECT_EQ(manager.syncTimer()->interval(), 50);
    EXPECT_TRUE(logs.contains("Starting auto sync with interval: 0.05"));
    // The timer keeps running syncs.
    ASSERT_TRUE(test::waitUntil(
        [&] { return logs.entries().filter("iCloud sync completed successfully").size() >= 4; }));
    EXPECT_EQ(fixture.records->recordNames("PlaybackHistory").size(), 1);

    manager.stopAutoSync();
    // Stopping drops the timer altogether, so a null pointer is how the tests recognise that auto
    // sync is off.
    EXPECT_EQ(manager.syncTimer(), nullptr);
}

// Each status is announced to a manager that is already syncing automatically, so the test sees
// both whether a new run starts and whether the timer survives.
TEST(SyncManager, AccountChangesStartOrStopSyncing)
{
    const struct
    {
        CloudAccountStatus status;
        const char* line;
        bool syncs;
        bool stopsAutoSync;
    } cases[] = {
        {CloudAccountStatus::available, "iCloud account available, starting sync", true, false},
        {CloudAccountStatus::restricted, "iCloud account restricted", false, true},
        {CloudAccountStatus::couldNotDetermine, "Could not determine iCloud account status", false, false},
        {CloudAccountStatus::temporarilyUnavailable, "iCloud temporarily unavailable", false, false},
        {CloudAccountStatus::noAccount, "No iCloud account", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SyncFixture fixture;
        iCloudSyncManager manager(fixture.environment());
        manager.setupNotifications();
        manager.startAutoSync(600);
        // The run from startAutoSync must finish before the clock moves, or it could take the new
        // date and look like a run caused by the account change.
        ASSERT_TRUE(test::waitUntil([&] { return manager.lastSyncDate().isValid(); }));
        fixture.now = fixture.now.addDays(1);

        log::CaptureSink logs;
        // noAccount is where the store starts: announce a change away and back.
        if (c.status == CloudAccountStatus::noAccount)
            fixture.records->setAccountStatus(CloudAccountStatus::couldNotDetermine);
        fixture.records->setAccountStatus(c.status);
        // The status is handled asynchronously, so the line may come after the change has been
        // announced.
        ASSERT_TRUE(test::waitUntil([&] { return logs.contains(c.line); }));
        EXPECT_TRUE(logs.contains("iCloud account changed"));
        EXPECT_TRUE(logs.contains("Handling iCloud account change"));
        if (c.syncs) {
            // The timer is ten minutes away, so only a run started by the account change can set
            // the new day's date.
            EXPECT_TRUE(test::waitUntil([&] { return manager.lastSyncDate() == fixture.now; }));
        } else {
            EXPECT_NE(manager.lastSyncDate(), fixture.now);
        }
        // Checks both directions: the timer must be gone for restricted and noAccount, and still
        // there for the other three.
        EXPECT_EQ(manager.syncTimer() == nullptr, c.stopsAutoSync);
    }

    QTemporaryDir records;
    SyncFixture unreachable(std::make_shared<UnreachableAccountStore>(records.path()));
    iCloudSyncManager manager(unreachable.environment());
    manager.startAutoSync(600);
    log::CaptureSink logs;
    // Called directly, without setupNotifications. The store's exception must not escape: the task
    // finishes, the status is logged as unknown and auto sync goes on.
    ASSERT_TRUE(test::runTask(manager.handleAccountChange()).finished);
    EXPECT_TRUE(logs.contains("Unknown iCloud account status"));
    EXPECT_NE(manager.syncTimer(), nullptr);
}

TEST(SyncManager, ChangesFromElsewhereCopyOnlyTheSyncedPreferences)
{
    SyncFixture fixture;
    fixture.defaults.setValue("playbackHistory", QByteArray("local history"));
    fixture.defaults.setValue("userPreferences", QVariantMap{{"theme", "light"}});
    // Set before the manager listens, so it causes no notice. The account change further down then
    // meets a status that starts no sync.
    fixture.records->setAccountStatus(CloudAccountStatus::couldNotDetermine);
    iCloudSyncManager manager(fixture.environment());
    manager.setupNotifications();
    NotificationCounter dataChanged(iCloudSyncManager::dataChangedNotification);
    NotificationCounter quota(iCloudSyncManager::quotaExceededNotification);

    log::CaptureSink logs;
    // Leaves a cloud value that differs from the local one, before the change below reports the
    // key with a null value.
    fixture.cloud.setValue("playbackHistory", QByteArray("stale"));
    fixture.cloud.simulateExternalChange(CloudKeyValueStore::ServerChange,
                                         {{"favorites", QVariantList{"1", "2"}},
                                          {"recentSearches", QStringList{"dune"}},
                                          {"userPreferences", 5},
                                          {"@store/sites", QByteArray("{\"sites\":[]}")},
                                          {"playback_position_42", 812.5},
                                          {"currentSiteId", "planted"},
                                          {"playbackHistory", QVariant()}});
    EXPECT_TRUE(logs.contains("Server change detected"));
    // The keys are expected in sorted order by character code: "@" comes before the letters, and
    // "playbackHistory" before "playback_position_42" because "H" sorts before "_".
    EXPECT_TRUE(logs.contains("Changed keys: [\"@store/sites\", \"currentSiteId\", \"favorites\", "
                              "\"playbackHistory\", \"playback_position_42\", \"recentSearches\", "
                              "\"userPreferences\"]"));
    EXPECT_EQ(fixture.defaults.array("favorites"), (QVariantList{"1", "2"}));
    EXPECT_TRUE(fixture.defaults.contains("recentSearches"));
    // The cloud sent the number 5 where a map belongs, so the local map stays.
    EXPECT_EQ(fixture.defaults.dictionary("userPreferences"), (QVariantMap{{"theme", "light"}}))
        << "wrong type";
    EXPECT_EQ(fixture.defaults.data("playbackHistory"), QByteArray("local history")) << "removed elsewhere";
    EXPECT_FALSE(fixture.defaults.contains("@store/sites"));
    EXPECT_FALSE(fixture.defaults.contains("playback_position_42"));
    EXPECT_FALSE(fixture.defaults.contains("currentSiteId"));
    // One notice for the whole change, not one for each key.
    EXPECT_EQ(dataChanged.count, 1);

    fixture.cloud.simulateExternalChange(CloudKeyValueStore::InitialSyncChange,
                                         {{"favorites", QVariantList{"3"}}});
    EXPECT_TRUE(logs.contains("Handling initial sync"));
    EXPECT_EQ(fixture.defaults.array("favorites"), (QVariantList{"3"}));
    // An initial sync copies and announces just as a server change does.
    EXPECT_EQ(dataChanged.count, 2);

    fixture.cloud.simulateExternalChange(CloudKeyValueStore::QuotaViolationChange,
                                         {{"favorites", QVariantList{"4"}}});
    EXPECT_TRUE(logs.contains("iCloud quota exceeded"));
    EXPECT_EQ(quota.count, 1);
    EXPECT_EQ(fixture.defaults.array("favorites"), (QVariantList{"3"})) << "a quota change copies nothing";

    fixture.cloud.simulateExternalChange(CloudKeyValueStore::AccountChange, {});
    // An account change is passed on to the account status check, which answers later, hence the
    // wait.
    EXPECT_TRUE(test::waitUntil([&] { return logs.contains("Could not determine iCloud account status"); }));

    // Another store's changes are not ours to copy.
    CloudKeyValueStore other(fixture.folder.filePath("other.json"),
                             fixture.folder.filePath("other-container"));
    // The manager was given fixture.cloud, so the same kind of notice from another store must
    // change neither the preferences nor the notice count.
    other.simulateExternalChange(CloudKeyValueStore::ServerChange, {{"favorites", QVariantList{"9"}}});
    EXPECT_EQ(fixture.defaults.array("favorites"), (QVariantList{"3"}));
    EXPECT_EQ(dataChanged.count, 2);
}

// Passes broken notices straight to the handler and uses the number of logged lines to see how far
// each one got.
TEST(SyncManager, MalformedChangeNoticesAreIgnoredAfterTheFirstLine)
{
    SyncFixture fixture;
    iCloudSyncManager manager(fixture.environment());
    NotificationCounter dataChanged(iCloudSyncManager::dataChangedNotification);
    const QString reasonKey = CloudKeyValueStore::changeReasonKey;
    const QString keysKey = CloudKeyValueStore::changedKeysKey;
    const struct
    {
        const char* name;
        QVariantMap userInfo;
        // Log lines expected: 1 when the reason is missing, unknown or not an integer, 2 when
        // reason 0 is accepted but no usable keys follow, and 3 for the case with reason 1. The
        // type counts as well as the value: 0.0 is refused where the integer 0 is accepted.
        int lines;
    } cases[] = {
        {"no user info", {}, 1},
        {"a reason that is no integer", {{reasonKey, "0"}}, 1},
        {"a fractional reason", {{reasonKey, 0.0}}, 1},
        {"an unknown reason", {{reasonKey, 9}}, 1},
        {"no changed keys", {{reasonKey, 0}}, 2},
        {"changed keys that are no texts", {{reasonKey, 0}, {keysKey, QVariantList{1, 2}}}, 2},
        {"changed keys of another type", {{reasonKey, 1}, {keysKey, "favorites"}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sink for each case, so the line count starts from zero.
        log::CaptureSink logs;
        manager.handleKeyValueStoreChange(
            {CloudKeyValueStore::didChangeExternallyNotification, {}, c.userInfo});
        // value(0) gives an empty string when nothing was logged, so the check fails instead of
        // reading past the end.
        EXPECT_TRUE(logs.entries().value(0).endsWith("Key-Value Store changed externally"));
        EXPECT_EQ(logs.entries().size(), c.lines);
        // The counter is shared by all cases, so zero here also covers the ones before.
        EXPECT_EQ(dataChanged.count, 0);
    }
}

#include "SyncManagerTest.moc"
