/*
 * Keeps preferences and playback history in step with the cloud. A run starts in syncAll(), from
 * the timer, from startAutoSync() or when an account turns out to be available; it handles the
 * key-value store first and the cloud records second, and isSyncing_ lets one run go at a time. In
 * the other direction, a change reported by the key-value store is copied into the user defaults
 * and announced by a notification. The work is done in coroutines that can outlive the manager, so
 * they hold a `self` guard and test it after a wait before using members again. Stores, clock and
 * current site come from the environment, whose gaps completed() fills.
 */
#include "model/iCloudSyncManager.h"

#include "core/platform/LateOutcome.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/registry/JsonBridge.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/KVStorage.h"
#include "core/storage/LocalCloudRecordStore.h"
#include "core/storage/UserDefaults.h"
#include "model/SiteManager.h"

#include <QLocale>
#include <QUuid>

#include <cmath>
#include <limits>

namespace orvane {

namespace {

// Keys of the fields in the saved history record, and the user id that stands in when no site is
// current. That id also goes into the record name, so changing it would send such a history to a
// different record.
const QString userIdField = QStringLiteral("userId");
const QString timestampField = QStringLiteral("timestamp");
const QString historyDataField = QStringLiteral("historyData");
const QString defaultUserId = QStringLiteral("default");

// Names the playback-history records; any fixed value would do, it must never change.
const QUuid recordNamespace(QStringLiteral("135a6c52-f790-4474-a622-f7d8d68c349f"));

// A number as the log shows it: always with a fractional part (300 seconds read "300.0").
QString decimalText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Only a whole number needs the addition: 0.5 already has its point, 1e+20 has an exponent,
    // and infinity and NaN stay as they are.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// Log text only: two keys read ["a", "b"] and an empty list reads []. Quotes inside a key are not
// escaped.
QString bracketedList(const QStringList& keys)
{
    QStringList quoted;
    for (const QString& key : keys)
        quoted.append(QLatin1Char('"') + key + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The kinds of value the synced preferences travel as: text, bytes, dictionary, array.
bool isSyncedValueKind(const QVariant& value)
{
    // QStringList has a type id of its own, apart from QVariantList, so both are listed. Numbers,
    // booleans and dates are refused.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}

// Checks the type before converting, because QVariant would also turn a text such as "1", a
// boolean or a double into a number.
std::optional<qint64> integerValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

// All or nothing: one item that is not a text rejects the whole list. An empty list is valid and
// comes back empty, not as nullopt.
std::optional<QStringList> stringList(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList keys;
    for (const QVariant& item : value.toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        keys.append(item.toString());
    }
    return keys;
}

// Fills only the members left empty, so a caller may set just the ones it wants to replace.
iCloudSyncManager::Environment completed(iCloudSyncManager::Environment environment)
{
    // Made anew on each call, while the cache, cloud store and defaults are shared objects: two
    // managers with default environments hold separate record store objects.
    if (!environment.records)
        environment.records = std::make_shared<LocalCloudRecordStore>();
    if (!environment.cache)
        environment.cache = CacheStorage::shared();
    if (!environment.cloudStore)
        environment.cloudStore = &CloudKeyValueStore::shared();
    if (!environment.userDefaults)
        environment.userDefaults = &UserDefaults::standard();
    // SiteManager is asked when the function is called, not here, so the answer follows a later
    // change of site.
    if (!environment.currentSiteId)
        environment.currentSiteId = [] { return SiteManager::shared().currentSiteId(); };
    if (!environment.now)
        environment.now = [] { return QDateTime::currentDateTime(); };
    return environment;
}

} // namespace

iCloudSyncManager::Environment iCloudSyncManager::defaultEnvironment()
{
    return completed({});
}

iCloudSyncManager::iCloudSyncManager(Environment environment, QObject* parent)
    : QObject(parent)
    , environment_(completed(std::move(environment)))
{}

iCloudSyncManager::~iCloudSyncManager() = default;

// A version 5 UUID is computed from the namespace and the name, so the same user id gives the same
// record name in every run and on every device. Upper case and the missing braces are part of that
// name and have to stay.
QString iCloudSyncManager::playbackHistoryRecordName(const QString& userId)
{
    return QUuid::createUuidV5(recordNamespace, userId).toString(QUuid::WithoutBraces).toUpper();
}

// Signals only a real change; setting the same state again is silent.
void iCloudSyncManager::setSyncing(bool syncing)
{
    if (isSyncing_ == syncing)
        return;
    isSyncing_ = syncing;
    Q_EMIT isSyncingChanged();
}

void iCloudSyncManager::setSyncError(const QString& error)
{
    if (syncError_ == error)
        return;
    syncError_ = error;
    Q_EMIT syncErrorChanged();
}

void iCloudSyncManager::startAutoSync(double interval)
{
    ORV_LOG(QStringLiteral("startAutoSync(interval:)"),
            QStringLiteral("Starting auto sync with interval: ") + decimalText(interval));
    // Drops an earlier timer, so calling this again replaces the interval and does not leave two
    // timers running.
    stopAutoSync();

    // QTimer takes whole milliseconds in an int. 300 seconds become 300000; zero or a negative
    // interval becomes 1; 3000000 seconds would be 3000000000 and are cut to 2147483647, about
    // 24.8 days. Infinity and NaN get that longest period too, as they cannot be rounded.
    const double milliseconds = interval * 1000;
    const int period =
        std::isfinite(milliseconds)
            ? int(std::clamp(std::llround(milliseconds), 1LL, (long long)std::numeric_limits<int>::max()))
            : std::numeric_limits<int>::max();
    syncTimer_ = std::make_unique<QTimer>();
    syncTimer_->setInterval(period);
    connect(syncTimer_.get(), &QTimer::timeout, this, [this] { syncAll(); });
    syncTimer_->start();
    // The timer first fires after a full period, so the first run is started here. The returned
    // task is dropped: a QCoro coroutine starts at once and goes on without it.
    syncAll();
}

void iCloudSyncManager::stopAutoSync()
{
    ORV_LOG(QStringLiteral("stopAutoSync()"), QStringLiteral("Stopping auto sync"));
    // Ends only the ticking. A run already under way carries on to its end.
    syncTimer_.reset();
}

QCoro::Task<void> iCloudSyncManager::syncAll()
{
    // A request that arrives during a run is dropped, not queued; the next tick or call starts
    // afresh.
    if (isSyncing_) {
        ORV_LOG(QStringLiteral("syncAll()"), QStringLiteral("Sync already in progress"));
        co_return;
    }
    // Marked before any work starts, so a second run cannot slip in while this one waits.
    const auto self = LateOutcome<iCloudSyncManager>::drop(this);
    setSyncing(true);
    // Clears the last failure at the start, so an old error does not stand beside a run in
    // progress.
    setSyncError({});
    ORV_LOG(QStringLiteral("syncAll()"), QStringLiteral("Starting iCloud sync"));

    co_await syncKeyValueStore();
    if (!self)
        co_return;

    // The handlers only note the text. The manager may be gone when the wait ends, so success and
    // failure both pass the check below before a member is touched.
    std::optional<QString> failure;
    try {
        co_await syncCloudKitRecords();
    } catch (const CloudRecordError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;

    if (!failure) {
        // Set on success alone, so after a failure the date still tells of the last good run. It
        // changes before the syncing flag falls, so a listener to that flag already finds the new
        // date.
        lastSyncDate_ = environment_.now();
        Q_EMIT lastSyncDateChanged();
        setSyncing(false);
        ORV_LOG(QStringLiteral("syncAll()"), QStringLiteral("iCloud sync completed successfully"));
        co_return;
    }
    ORV_LOG(QStringLiteral("syncAll()"), QStringLiteral("iCloud sync failed: ") + *failure);
    // The error is in place before the flag falls, so whoever reacts to the end of the run can
    // read its outcome.
    setSyncError(*failure);
    setSyncing(false);
}

QCoro::Task<void> iCloudSyncManager::syncKeyValueStore()
{
    ORV_LOG(QStringLiteral("syncKeyValueStore()"), QStringLiteral("Syncing Key-Value Store"));
    // Comes before synchronize(), which then covers whatever this step has put into the cloud
    // store. Nothing here is awaited, so both calls run straight through in the caller.
    environment_.cache->syncUserPreferences();
    environment_.cloudStore->synchronize();
    co_return;
}

QCoro::Task<void> iCloudSyncManager::syncCloudKitRecords()
{
    ORV_LOG(QStringLiteral("syncCloudKitRecords()"), QStringLiteral("Syncing CloudKit records"));
    const auto self = LateOutcome<iCloudSyncManager>::drop(this);
    // An exception from saving the history is not caught here: it skips the steps below and
    // reaches syncAll(), which turns it into the error text.
    co_await syncPlaybackHistory();
    if (!self)
        co_return;
    co_await syncFavorites();
    co_await syncDownloadQueue();
}

QCoro::Task<void> iCloudSyncManager::syncPlaybackHistory()
{
    ORV_LOG(QStringLiteral("syncPlaybackHistory()"), QStringLiteral("Syncing playback history to CloudKit"));
    const auto self = LateOutcome<iCloudSyncManager>::drop(this);
    // Media lists run to megabytes: read off this thread.
    const std::shared_ptr<const CacheStorage::MediaRecord> history =
        co_await getObjectInBackground<CacheStorage::MediaRecord>(environment_.cache, playbackHistoryKey);
    // Having no history is not an error: nothing is saved, and syncAll() still counts the run as
    // successful.
    if (!self || !history)
        co_return;

    // The id of the current site serves as the user id, so each site has a history record of its
    // own.
    const QString userId = environment_.currentSiteId().value_or(defaultUserId);
    // The name depends on the user id alone, so later saves for the same site address the same
    // record.
    CloudRecord record{playbackHistoryRecordType, playbackHistoryRecordName(userId), {}};
    record.fields.insert(userIdField, userId);
    record.fields.insert(timestampField, environment_.now());
    // Saved without the history rather than not at all when it has no JSON form.
    if (const std::optional<QByteArray> data = jsonData(*history))
        record.fields.insert(historyDataField, *data);

    // A reference of its own keeps the store alive while the save waits, even if the manager and
    // its environment go away. No member is used after the wait, so `self` is not tested again.
    const std::shared_ptr<CloudRecordStore> records = environment_.records;
    co_await records->save(std::move(record));
    ORV_LOG(QStringLiteral("syncPlaybackHistory()"), QStringLiteral("Playback history synced to CloudKit"));
}

QCoro::Task<void> iCloudSyncManager::syncFavorites()
{
    ORV_LOG(QStringLiteral("syncFavorites()"), QStringLiteral("Syncing favorites to CloudKit"));
    co_return;
}

QCoro::Task<void> iCloudSyncManager::syncDownloadQueue()
{
    ORV_LOG(QStringLiteral("syncDownloadQueue()"), QStringLiteral("Syncing download queue to CloudKit"));
    co_return;
}

void iCloudSyncManager::setupNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The contents of the notification are ignored: handleAccountChange() asks the record store
    // for the status itself. Delivery on the GUI thread keeps the handlers from touching the sync
    // state on the poster's thread.
    center.addObserver(
        CloudRecordStore::accountChangedNotification, this,
        [this](const QString&, const QVariantMap&) {
            ORV_LOG(QStringLiteral("setupNotifications()"), QStringLiteral("iCloud account changed"));
            handleAccountChange();
        },
        NotificationCenter::Delivery::GuiThread);
    center.addObserver(
        CloudKeyValueStore::didChangeExternallyNotification, this,
        [this](const Notification& notification) { handleKeyValueStoreChange(notification); },
        NotificationCenter::Delivery::GuiThread, environment_.cloudStore);
}

// Decides from the account status whether syncing goes on. Only a missing or restricted account
// stops the timer; in the uncertain cases it is left running, so a later tick tries again.
QCoro::Task<void> iCloudSyncManager::handleAccountChange()
{
    const QString function = QStringLiteral("handleAccountChange()");
    ORV_LOG(function, QStringLiteral("Handling iCloud account change"));
    const auto self = LateOutcome<iCloudSyncManager>::drop(this);
    // Held locally for the same reason as in syncPlaybackHistory(): the store must outlast the
    // wait.
    const std::shared_ptr<CloudRecordStore> records = environment_.records;
    std::optional<CloudAccountStatus> status;
    try {
        status = co_await records->accountStatus();
    } catch (const std::exception&) {
        // A status that could not be read is treated as unknown: it is logged and the timer is
        // left alone.
        status.reset();
    }
    if (!self)
        co_return;
    if (!status) {
        ORV_LOG(function, QStringLiteral("Unknown iCloud account status"));
        co_return;
    }

    switch (*status) {
    case CloudAccountStatus::available:
        ORV_LOG(function, QStringLiteral("iCloud account available, starting sync"));
        // Runs one sync and does not start the timer again; after a stop, that takes a call to
        // startAutoSync(). If a run is already going, this returns at once.
        co_await syncAll();
        break;
    case CloudAccountStatus::noAccount:
        ORV_LOG(function, QStringLiteral("No iCloud account"));
        stopAutoSync();
        break;
    case CloudAccountStatus::restricted:
        ORV_LOG(function, QStringLiteral("iCloud account restricted"));
        stopAutoSync();
        break;
    case CloudAccountStatus::couldNotDetermine:
        ORV_LOG(function, QStringLiteral("Could not determine iCloud account status"));
        break;
    case CloudAccountStatus::temporarilyUnavailable:
        ORV_LOG(function, QStringLiteral("iCloud temporarily unavailable"));
        break;
    default:
        ORV_LOG(function, QStringLiteral("Unknown iCloud account status"));
        break;
    }
}

void iCloudSyncManager::handleKeyValueStoreChange(const Notification& notification)
{
    const QString function = QStringLiteral("handleKeyValueStoreChange(_:)");
    ORV_LOG(function, QStringLiteral("Key-Value Store changed externally"));
    const QVariantMap& userInfo = notification.userInfo;
    if (userInfo.isEmpty())
        return;
    // A missing reason is an invalid QVariant, for which integerValue() gives nothing, so the
    // notification is dropped without touching any preference.
    const std::optional<qint64> reason = integerValue(userInfo.value(CloudKeyValueStore::changeReasonKey));
    if (!reason)
        return;

    switch (*reason) {
    case CloudKeyValueStore::ServerChange:
        ORV_LOG(function, QStringLiteral("Server change detected"));
        handleServerChange(userInfo);
        break;
    case CloudKeyValueStore::InitialSyncChange:
        ORV_LOG(function, QStringLiteral("Initial sync change detected"));
        handleInitialSync(userInfo);
        break;
    case CloudKeyValueStore::QuotaViolationChange:
        ORV_LOG(function, QStringLiteral("Quota violation detected"));
        handleQuotaViolation();
        break;
    case CloudKeyValueStore::AccountChange:
        ORV_LOG(function, QStringLiteral("Account change detected"));
        // Not awaited, since this handler returns nothing; the coroutine continues by itself from
        // the event loop.
        handleAccountChange();
        break;
    default:
        break;
    }
}

void iCloudSyncManager::handleServerChange(const QVariantMap& userInfo)
{
    const std::optional<QStringList> changedKeys =
        stringList(userInfo.value(CloudKeyValueStore::changedKeysKey));
    // A list that is missing or malformed ends here, before the notification at the end is posted.
    if (!changedKeys)
        return;
    ORV_LOG(QStringLiteral("handleServerChange(_:)"),
            QStringLiteral("Changed keys: ") + bracketedList(*changedKeys));

    // Only the synced preferences, and only in the kinds they are pushed as: anything else
    // in the cloud store is not a preference and must not become one.
    for (const QString& key : *changedKeys) {
        if (!CacheStorage::iCloudSynchronizedPreferences.contains(key))
            continue;
        const QVariant value = environment_.cloudStore->object(key);
        // A key with no value in the cloud store is skipped, so a preference removed there keeps
        // its local value.
        if (!value.isValid() || !isSyncedValueKind(value))
            continue;
        environment_.userDefaults->setValue(key, value);
    }
    // Posted once, after the loop, so listeners find all the new values in place. It is also sent
    // when every key was skipped.
    NotificationCenter::defaultCenter().post(dataChangedNotification);
}

// Treated like any server change: for the listed preferences, the cloud's value replaces the local
// one.
void iCloudSyncManager::handleInitialSync(const QVariantMap& userInfo)
{
    ORV_LOG(QStringLiteral("handleInitialSync(_:)"), QStringLiteral("Handling initial sync"));
    handleServerChange(userInfo);
}

// Only announces the problem; no value is removed and no sync is stopped or repeated.
void iCloudSyncManager::handleQuotaViolation()
{
    ORV_LOG(QStringLiteral("handleQuotaViolation()"), QStringLiteral("iCloud quota exceeded"));
    NotificationCenter::defaultCenter().post(quotaExceededNotification);
}

} // namespace orvane

#include "moc_iCloudSyncManager.cpp"
