/*
 * Sorts values by their kind into three disk stores and finds them again by the same kinds. A
 * write and the read that answers it must choose the same store, so setObject and getObjectOfClass
 * have to be changed together; flags pass through the text operations and share their store.
 * Beside the stores, a few listed keys go to the preferences, and others are copied from there to
 * the cloud store. The stores are made once by the constructor and may be null, so they are tested
 * before use.
 */
#include "model/CacheStorage.h"

#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/UserDefaults.h"

namespace orvane {

namespace {

// Reading a flag compares with this exact text, so a missing key, the empty text or "true" all
// read as false.
const QString yes = QStringLiteral("yes");
const QString no = QStringLiteral("no");

// The cloud store's form of a value it may hold; nothing for other kinds.
std::optional<QVariant> cloudValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return value;
    default:
        return std::nullopt;
    }
}

} // namespace

const QStringList CacheStorage::criticalSettings = {
    QStringLiteral("currentSiteId"),
    QStringLiteral("defaultPlayer"),
    QStringLiteral("lastPlaybackPosition"),
    QStringLiteral("selectedMediaSource"),
};

const QStringList CacheStorage::iCloudSynchronizedPreferences = {
    QStringLiteral("userPreferences"),
    QStringLiteral("playbackHistory"),
    QStringLiteral("favorites"),
    QStringLiteral("recentSearches"),
};

CacheStorage::CacheStorage()
    : CacheStorage(defaultFolder(), UserDefaults::standard(), CloudKeyValueStore::shared())
{}

// The preferences and the cloud store are kept as references, so both must outlive this object.
// The three stores share the folder and the limits and are told apart by their names.
CacheStorage::CacheStorage(const QString& folder, UserDefaults& preferences, CloudKeyValueStore& cloudStore,
                           DiskCache::Limits limits)
    : preferences_(preferences)
    , cloudStore_(cloudStore)
    , storage_(TypedDiskCache<QString>::create(folder, QStringLiteral("storage"), limits))
    , data_(TypedDiskCache<QByteArray>::create(folder, QStringLiteral("data"), limits))
    , media_(TypedDiskCache<MediaRecord>::create(folder, QStringLiteral("media"), limits))
{}

CacheStorage::~CacheStorage() = default;

std::shared_ptr<CacheStorage> CacheStorage::shared()
{
    // Made on the first call, and once even when several threads call together, as the language
    // guarantees for a local static.
    static const std::shared_ptr<CacheStorage> instance = std::make_shared<CacheStorage>();
    return instance;
}

QString CacheStorage::defaultFolder()
{
    return paths::dataDir() + QStringLiteral("/Floppy");
}

bool CacheStorage::setBool(bool value, const QString& key)
{
    return setString(value ? yes : no, key);
}

bool CacheStorage::getBoolForKey(const QString& key)
{
    return getStringForKey(key) == yes;
}

bool CacheStorage::setString(const QString& value, const QString& key)
{
    if (storage_)
        storage_->setObject(value, key);
    // True also when the store is absent and the text was dropped, so the answer does not prove
    // that anything was kept.
    return true;
}

std::optional<QString> CacheStorage::getStringForKey(const QString& key)
{
    const std::shared_ptr<const QString> text = storage_ ? storage_->object(key) : nullptr;
    // The optional is filled on either path: a caller cannot tell a missing key from a stored
    // empty text by it.
    return text ? *text : QStringLiteral("");
}

bool CacheStorage::setObject(const KVObject& value, const QString& key)
{
    // The three kinds with a place of their own are tested before the general JSON case. A text
    // encoded as JSON would land in the byte store, where getObjectOfClass does not look for
    // texts.
    if (value.is<MediaRecord>()) {
        // Shared, not copied: the store encodes it on its own thread.
        if (media_)
            media_->setObject(value.share<MediaRecord>(), key);
        return true;
    }
    if (value.is<QByteArray>()) {
        if (data_)
            data_->setObject(value.share<QByteArray>(), key);
        return true;
    }
    // A text is a value like any other; it goes where the text operations keep theirs.
    if (value.is<QString>()) {
        if (storage_)
            storage_->setObject(value.share<QString>(), key);
        return true;
    }
    if (value.isCodableType()) {
        const std::optional<QByteArray> json = value.encode();
        // Nothing has been written at this point, so a value stored earlier under the key stays.
        if (!json)
            return false;
        if (data_)
            data_->setObject(*json, key);
        return true;
    }
    return false;
}

KVObject CacheStorage::getObjectOfClass(const KVClass& kind, const QString& key)
{
    if (kind.is<MediaRecord>())
        return media_ ? KVObject::shared(media_->object(key)) : KVObject();
    if (kind.is<QString>())
        return storage_ ? KVObject::shared(storage_->object(key)) : KVObject();
    // Bytes and JSON records share this store with no mark of which they are; the kind asked for
    // decides how the entry is read. A record asked for as bytes comes back as its JSON.
    const std::shared_ptr<const QByteArray> bytes = data_ ? data_->object(key) : nullptr;
    if (!bytes)
        return {};
    if (kind.is<QByteArray>())
        return KVObject::shared(bytes);
    if (!kind.isDecodable())
        return {};
    QString error;
    KVObject value = kind.decode(*bytes, &error);
    // A failed decoding is logged and answered with a null object, like a missing key; the entry
    // itself is not removed here.
    if (value.isNull())
        log::write(QStringLiteral("Decoding error for key ") + key + QStringLiteral(": ") + error);
    return value;
}

void CacheStorage::removeKey(const QString& key)
{
    // The key may name a different value in each store, and the caller gives no kind, so none can
    // be skipped.
    if (storage_)
        storage_->removeObject(key);
    if (data_)
        data_->removeObject(key);
    if (media_)
        media_->removeObject(key);
}

void CacheStorage::storeCriticalSetting(const QString& key, const QVariant& value)
{
    const QString function = QStringLiteral("storeCriticalSetting(_:value:)");
    // Other keys are refused with a log line only; the caller gets no answer to tell it so.
    if (!criticalSettings.contains(key)) {
        ORV_LOG(function, QStringLiteral("Warning: ") + key + QStringLiteral(" is not a critical setting"));
        return;
    }
    preferences_.setValue(key, value);
    ORV_LOG(function, QStringLiteral("Stored critical setting: ") + key);
}

void CacheStorage::syncUserPreferences()
{
    ORV_LOG(QStringLiteral("syncUserPreferences()"), QStringLiteral("Syncing user preferences to iCloud"));
    for (const QString& key : iCloudSynchronizedPreferences) {
        const QVariant value = preferences_.object(key);
        // A preference that was never set is passed over, so its absence here does not touch what
        // the cloud store holds under that key.
        if (value.isValid())
            syncToiCloud(key, value);
    }
}

void CacheStorage::syncToiCloud(const QString& key, const QVariant& value)
{
    const QString function = QStringLiteral("syncToiCloud(_:value:)");
    // Always passed when called from syncUserPreferences, which walks this same list; it guards
    // direct calls.
    if (!iCloudSynchronizedPreferences.contains(key)) {
        ORV_LOG(function,
                QStringLiteral("Warning: ") + key + QStringLiteral(" is not configured for iCloud sync"));
        return;
    }
    if (const std::optional<QVariant> stored = cloudValue(value))
        cloudStore_.setValue(key, *stored);
    cloudStore_.synchronize();
    ORV_LOG(function, QStringLiteral("Synced to iCloud: ") + key);
}

void CacheStorage::waitForWrites()
{
    // The stores are waited for in turn, so the call takes as long as their pending writes
    // together and should be kept off a thread that must stay responsive.
    if (storage_)
        storage_->waitForWrites();
    if (data_)
        data_->waitForWrites();
    if (media_)
        media_->waitForWrites();
}

} // namespace orvane
