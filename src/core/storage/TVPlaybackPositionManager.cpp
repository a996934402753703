/*
 * Keeps a resume point and a watched mark for each media item on the local and the cloud side of
 * one position store. A change made here is built as a list of side, key and value entries, handed
 * to the store in a single apply call and followed by a synchronize of the cloud store; logs and
 * notifications come after that. Reads ask the cloud side first and fall back to the local one.
 * Changes from other devices enter through the observer, which copies them to the cloud side of
 * the position store.
 */
#include "core/storage/TVPlaybackPositionManager.h"

#include "core/platform/Log.h"
#include "core/registry/JsonText.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/UserDefaults.h"

#include <QDateTime>
#include <QLocale>

#include <nlohmann/json.hpp>

#include <cmath>

namespace orvane {

namespace {

using Side = PlaybackPositionStore::Side;

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The share as a whole percent, cut toward zero; "nan" or "inf" when it is no finite number.
QString percentText(double share)
{
    // A share of 0.957 gives about 95.7 and prints 95; -0.004 gives -0.4, which trunc makes a
    // negative zero.
    const double percent = share * 100;
    if (!std::isfinite(percent))
        return number(percent);
    // Adding 0 turns a negative zero into 0.
    return QString::number(std::trunc(percent) + 0.0, 'f', 0);
}

// The gate of handleiCloudChange. Bool, double and text do not count, and neither does a reason
// absent from the notification, since an invalid QVariant falls to the default case.
bool isInteger(const QVariant& value)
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
        return true;
    default:
        return false;
    }
}

double systemNow()
{
    // Fractional seconds are the unit of both the record's timestamp and the watched mark: 1500 ms
    // gives 1.5.
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace

TVPlaybackPositionManager::TVPlaybackPositionManager(UserDefaults& userDefaults,
                                                     CloudKeyValueStore& iCloudStore,
                                                     PlaybackPositionStore& positions,
                                                     std::function<double()> now)
    : userDefaults_(userDefaults)
    , iCloudStore_(iCloudStore)
    , positions_(positions)
    , now_(now ? std::move(now) : std::function<double()>(&systemNow))
{
    // The centre must outlive the shared manager, whose destructor removes its observers at
    // exit: made first, it is destroyed last.
    NotificationCenter::defaultCenter();
    // Runs last, when the references it uses are bound. Afterwards the read methods look only at
    // positions_.
    importLegacyValues();
}

TVPlaybackPositionManager::~TVPlaybackPositionManager()
{
    // The registered callbacks hold a raw this pointer, so each token must be given back before
    // the object goes away.
    for (const NotificationCenter::Token token : std::as_const(observers_))
        NotificationCenter::defaultCenter().removeObserver(token);
}

TVPlaybackPositionManager& TVPlaybackPositionManager::shared()
{
    static TVPlaybackPositionManager instance(UserDefaults::standard(), CloudKeyValueStore::shared(),
                                              PlaybackPositionStore::shared());
    return instance;
}

void TVPlaybackPositionManager::importLegacyValues()
{
    // The store's own mark decides whether the move is done, not the absence of old keys, so old
    // keys that turn up later are not collected.
    if (positions_.hasImportedLegacyValues())
        return;
    QList<PlaybackPositionStore::Change> values;
    // Takes both stores through the UserDefaults interface. Matching entries go to the shared list
    // with their side; the returned keys limit the removal below to the two prefixes, so other
    // preferences stay.
    const auto collect = [&values](const UserDefaults& store, PlaybackPositionStore::Side side) {
        QStringList keys;
        const QVariantMap all = store.dictionaryRepresentation();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it.key().startsWith(positionPrefix) || it.key().startsWith(watchedPrefix)) {
                values.append({side, it.key(), it.value()});
                keys.append(it.key());
            }
        }
        return keys;
    };
    const QStringList localKeys = collect(userDefaults_, Side::Local);
    const QStringList cloudKeys = collect(iCloudStore_, Side::Cloud);
    // The old copies go only once the new store holds them; the mark written with them keeps
    // an old copy that could not be removed from being taken over again.
    if (!positions_.importLegacyValues(values)) {
        ORV_LOG(QStringLiteral("init()"),
                QStringLiteral("cannot move the playback positions to their own store"));
        return;
    }
    userDefaults_.remove(localKeys);
    iCloudStore_.remove(cloudKeys);
}

void TVPlaybackPositionManager::savePosition(const QString& mediaId, double position, double duration)
{
    const QString key = positionPrefix + mediaId;
    // Only a real duration divides: 0, a negative or a non-finite one would give infinity or
    // NaN, which JSON cannot hold.
    const double percentage = std::isfinite(duration) && duration > 0 ? position / duration : 0;
    const double timestamp = now_();

    // For a position of 1200 and a duration of 6000 the local side gets a record with percentage
    // 0.2 and the cloud side the bare 1200. With an infinite duration the percentage is 0, the
    // local record is skipped and the cloud side still gets 1200.
    QList<PlaybackPositionStore::Change> changes;
    // JSON has no NaN or infinity: such a record is not written locally.
    if (std::isfinite(position) && std::isfinite(duration) && std::isfinite(percentage) &&
        std::isfinite(timestamp)) {
        const nlohmann::ordered_json record = {
            {"position", position},
            {"duration", duration},
            {"percentage", percentage},
            {"timestamp", timestamp},
        };
        changes.append({Side::Local, key, QByteArray::fromStdString(dumpJson(record))});
    }
    // Neither can the cloud side keep a non-finite position.
    if (std::isfinite(position))
        changes.append({Side::Cloud, key, position});
    // A position that is no number says nothing about how far the viewer got: an infinite
    // one would otherwise mark the item watched and throw its resume point away.
    const bool watched =
        std::isfinite(position) && std::isfinite(percentage) && percentage >= watchedThreshold;
    // The mark joins the position in one change, written in one transaction: a crash in
    // between would keep the position and lose the mark, offering to resume a finished item.
    if (watched)
        changes.append(watchedChanges(mediaId));
    // At 5700 of 6000 the share is 0.95, which reaches the threshold. The list then holds the new
    // position, the mark and empty values for both position keys; the empty values come last
    // because they must win over the position added above.
    positions_.apply(changes);
    iCloudStore_.synchronize();

    ORV_LOG(QStringLiteral("savePosition(mediaId:position:duration:)"),
            QStringLiteral("Saved playback position for %1: %2s / %3s (%4%)")
                .arg(mediaId, number(position), number(duration), percentText(percentage)));
    // Announced only after the apply call, so an observer that calls isWatched asks a store that
    // has already been given the mark.
    if (watched)
        announceWatched(mediaId);
}

std::optional<TVPlaybackPositionManager::Position>
TVPlaybackPositionManager::getPosition(const QString& mediaId) const
{
    const QString key = positionPrefix + mediaId;
    const std::optional<double> cloudPosition = positions_.doubleValue(Side::Cloud, key);
    // A cloud value of 0 or less is no resume point and lets the local record answer: after a save
    // at 0 of 6000 the result is position 0 with duration 6000.
    if (cloudPosition && *cloudPosition > 0) {
        ORV_LOG(QStringLiteral("getPosition(mediaId:)"),
                QStringLiteral("Retrieved position from iCloud for %1: %2s")
                    .arg(mediaId, number(*cloudPosition)));
        // An ordinary save above 0 fills both sides, so this branch also answers for items played
        // on this device, and the duration in the local record is then not returned.
        return Position{*cloudPosition, 0};
    }

    const std::optional<QByteArray> data = positions_.data(Side::Local, key);
    if (!data)
        return std::nullopt;
    const nlohmann::json record = parseJsonOrDiscarded<nlohmann::json>(*data);
    // Turns away a discarded parse result as well as valid JSON of another kind, such as an array,
    // so damaged data reads as no position.
    if (!record.is_object())
        return std::nullopt;
    const auto position = record.find("position");
    const auto duration = record.find("duration");
    // Percentage and timestamp are not required: a record with just these two numbers still
    // counts.
    if (position == record.end() || duration == record.end() || !position->is_number() ||
        !duration->is_number())
        return std::nullopt;
    const Position found{position->get<double>(), duration->get<double>()};
    ORV_LOG(QStringLiteral("getPosition(mediaId:)"),
            QStringLiteral("Retrieved position from local storage for %1: %2s / %3s")
                .arg(mediaId, number(found.position), number(found.duration)));
    return found;
}

void TVPlaybackPositionManager::clearPosition(const QString& mediaId)
{
    const QString key = positionPrefix + mediaId;
    // An empty value stands for removal of the key. Both sides go in one change, because
    // getPosition could still find the item if either kept its position.
    positions_.apply({{Side::Local, key, {}}, {Side::Cloud, key, {}}});
    iCloudStore_.synchronize();
    logCleared(mediaId);
}

void TVPlaybackPositionManager::logCleared(const QString& mediaId) const
{
    ORV_LOG(QStringLiteral("clearPosition(mediaId:)"),
            QStringLiteral("Cleared playback position for ") + mediaId);
}

void TVPlaybackPositionManager::markAsWatched(const QString& mediaId)
{
    // The same entries and announcement as a save that reaches the threshold, but with no position
    // to write first.
    positions_.apply(watchedChanges(mediaId));
    iCloudStore_.synchronize();
    announceWatched(mediaId);
}

QList<PlaybackPositionStore::Change> TVPlaybackPositionManager::watchedChanges(const QString& mediaId) const
{
    const QString watchedKey = watchedPrefix + mediaId;
    const QString positionKey = positionPrefix + mediaId;
    // Read once so that both sides carry the same time. The time is also the flag: isWatched tests
    // for more than 0, so a clock passed to the constructor must return a positive number for the
    // mark to count.
    const double now = now_();
    return {
        {Side::Local, watchedKey, now},
        {Side::Cloud, watchedKey, now},
        {Side::Local, positionKey, {}},
        {Side::Cloud, positionKey, {}},
    };
}

void TVPlaybackPositionManager::announceWatched(const QString& mediaId)
{
    // The position was dropped together with the marking, hence this log line too. Callers must
    // have applied watchedChanges before they come here.
    logCleared(mediaId);
    ORV_LOG(QStringLiteral("markAsWatched(mediaId:)"), QStringLiteral("Marked %1 as watched").arg(mediaId));
    NotificationCenter::defaultCenter().post(mediaMarkedAsWatchedNotification, {{mediaIdKey, mediaId}});
}

bool TVPlaybackPositionManager::isWatched(const QString& mediaId) const
{
    const QString key = watchedPrefix + mediaId;
    // Either side is enough, so a mark from another device counts without a local one. A missing
    // value and a stored 0 both read as not watched.
    if (positions_.doubleValue(Side::Cloud, key).value_or(0) > 0)
        return true;
    return positions_.doubleValue(Side::Local, key).value_or(0) > 0;
}

void TVPlaybackPositionManager::unmarkAsWatched(const QString& mediaId)
{
    const QString key = watchedPrefix + mediaId;
    // Both marks must go, since isWatched accepts either. The position that marking removed is not
    // brought back.
    positions_.apply({{Side::Local, key, {}}, {Side::Cloud, key, {}}});
    iCloudStore_.synchronize();
    ORV_LOG(QStringLiteral("unmarkAsWatched(mediaId:)"),
            QStringLiteral("Unmarked %1 as watched").arg(mediaId));
    NotificationCenter::defaultCenter().post(mediaUnmarkedAsWatchedNotification, {{mediaIdKey, mediaId}});
}

bool TVPlaybackPositionManager::isInProgress(const QString& mediaId, double duration) const
{
    const std::optional<Position> stored = getPosition(mediaId);
    if (!stored)
        return false;
    // A cloud hit has duration 0, so a caller's 6000 is used: a position of 1200 gives 0.2 and
    // true, while 5700 gives 0.95 and false.
    const double reference = stored->duration > 0 ? stored->duration : duration;
    // Written as a negation so that NaN, for which the comparison is false, is turned away along
    // with 0 and negative values.
    if (!(reference > 0))
        return false;
    const double share = stored->position / reference;
    return share > 0.05 && share < watchedThreshold;
}

std::optional<double> TVPlaybackPositionManager::resumePosition(const QString& mediaId) const
{
    const std::optional<Position> stored = getPosition(mediaId);
    // A 0 from a local record is returned as 0, which differs from nothing: that means no usable
    // record was found.
    return stored ? std::optional<double>(stored->position) : std::nullopt;
}

QStringList TVPlaybackPositionManager::inProgressMediaIds() const
{
    QStringList ids;
    // An item known only from the cloud side is not listed. The share is not looked at either, so
    // an item at 1 % appears here although isInProgress answers false for it.
    const QStringList keys = positions_.keys(Side::Local);
    for (const QString& key : keys) {
        if (!key.startsWith(positionPrefix))
            continue;
        const QString mediaId = key.mid(positionPrefix.size());
        // A local record can remain while the mark comes from the cloud, as when another device
        // finished the item.
        if (!isWatched(mediaId))
            ids.append(mediaId);
    }
    return ids;
}

void TVPlaybackPositionManager::clearAllPositions()
{
    QList<PlaybackPositionStore::Change> removals;
    const QStringList keys = positions_.keys(Side::Local);
    for (const QString& key : keys) {
        // Keys with other prefixes are left alone; each match is queued for both sides and all go
        // in one change.
        if (key.startsWith(positionPrefix) || key.startsWith(watchedPrefix)) {
            removals.append({Side::Local, key, {}});
            removals.append({Side::Cloud, key, {}});
        }
    }
    positions_.apply(removals);
    iCloudStore_.synchronize();
    ORV_LOG(QStringLiteral("clearAllPositions()"),
            QStringLiteral("Cleared all playback positions and watched status"));
}

void TVPlaybackPositionManager::syncWithiCloud()
{
    iCloudStore_.synchronize();
    positions_.synchronize();
    ORV_LOG(QStringLiteral("syncWithiCloud()"),
            QStringLiteral("Triggered iCloud sync for playback positions"));
}

void TVPlaybackPositionManager::startObservingiCloudChanges()
{
    // The token is kept for the destructor, which needs it to remove the callback.
    observers_.append(NotificationCenter::defaultCenter().addObserver(
        CloudKeyValueStore::didChangeExternallyNotification, nullptr,
        [this](const Notification& notification) { handleiCloudChange(notification); },
        NotificationCenter::Delivery::PostingThread, &iCloudStore_));
}

void TVPlaybackPositionManager::handleiCloudChange(const Notification& notification)
{
    const QVariant reason = notification.userInfo.value(CloudKeyValueStore::changeReasonKey);
    // Without an integer reason nothing is copied and no notification goes out.
    if (!isInteger(reason))
        return;
    // What another device wrote reaches the cloud store; positions and marks live on the
    // cloud side of the position store.
    QList<PlaybackPositionStore::Change> arrived;
    const QStringList changedKeys =
        notification.userInfo.value(CloudKeyValueStore::changedKeysKey).toStringList();
    for (const QString& key : changedKeys) {
        // The notification lists only key names, so the value is read from the cloud store. Local
        // records stay as they are; a position above 0 that arrives here still takes precedence in
        // getPosition.
        if (key.startsWith(positionPrefix) || key.startsWith(watchedPrefix))
            arrived.append({Side::Cloud, key, iCloudStore_.object(key)});
    }
    positions_.apply(arrived);
    ORV_LOG(QStringLiteral("handleiCloudChange(_:)"),
            QStringLiteral("iCloud playback data changed, reason: ") + QString::number(reason.toLongLong()));
    // Sent even when none of the changed keys was a position or a mark, and after the apply call,
    // so that listeners can read the new values.
    NotificationCenter::defaultCenter().post(playbackPositionsDidSyncNotification);
}

} // namespace orvane
