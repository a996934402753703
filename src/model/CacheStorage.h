#pragma once

#include "core/storage/KVStorage.h"
#include "core/storage/TypedDiskCache.h"
#include "model/CacheDataModel.h"
#include "model/ORVXMediaModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace orvane {

class CloudKeyValueStore;
class UserDefaults;

// The local key-value cache: three stores in the data folder, one for texts, one for bytes
// and one for media lists, each with a small memory layer. It holds the drive list and the
// album lists, which clearing the cache must not take away, hence the data folder. Each
// store keeps its own entries: the same key in two stores names two values. Only JSON is
// written: bytes as bytes, records through their own JSON form; anything else is refused.
// Media lists are encoded and written on a worker thread of their store (see DiskCache);
// getObjectInBackground() also decodes them off the caller's thread.
//
// Registered in the BeanContainer under KVStorage at start-up and then used from the GUI
// thread and from coroutines; each store has its own lock.
class CacheStorage : public KVStorage
{
public:
    // What the media store keeps: one media list with the time it was saved.
    using MediaRecord = CacheDataModel<QList<ORVXMediaModel>>;

    // storeCriticalSetting() writes only these keys to the preference store.
    static const QStringList criticalSettings;
    // syncUserPreferences() and syncToiCloud() copy only these keys to the cloud store.
    static const QStringList iCloudSynchronizedPreferences;

    // $XDG_DATA_HOME/orvane/Floppy, the standard preferences and the shared cloud store.
    CacheStorage();
    // A store whose folder cannot be made is absent: its writes are dropped and its reads
    // answer nothing.
    CacheStorage(const QString& folder, UserDefaults& preferences, CloudKeyValueStore& cloudStore,
                 DiskCache::Limits limits = {});
    ~CacheStorage() override;

    static std::shared_ptr<CacheStorage> shared();
    static QString defaultFolder();

    // Each nothing when it could not be created.
    TypedDiskCache<QString>* storage() const { return storage_.get(); }
    TypedDiskCache<QByteArray>* data() const { return data_.get(); }
    TypedDiskCache<MediaRecord>* media() const { return media_.get(); }

    // Kept as the texts "yes" and "no" in the text store.
    bool setBool(bool value, const QString& key) override;
    bool getBoolForKey(const QString& key) override;
    bool setString(const QString& value, const QString& key) override;
    // The empty text when the key holds none.
    std::optional<QString> getStringForKey(const QString& key) override;
    // A media list goes to the media store, bytes and JSON records to the byte store; no
    // value and anything without a JSON form answer false.
    bool setObject(const KVObject& value, const QString& key) override;
    using KVStorage::setObject;
    KVObject getObjectOfClass(const KVClass& kind, const QString& key) override;
    // From all three stores.
    void removeKey(const QString& key) override;

    void storeCriticalSetting(const QString& key, const QVariant& value);
    void syncUserPreferences();
    void syncToiCloud(const QString& key, const QVariant& value);

    // Blocks until every write made so far is on disk.
    void waitForWrites();

private:
    UserDefaults& preferences_;
    CloudKeyValueStore& cloudStore_;
    std::unique_ptr<TypedDiskCache<QString>> storage_;
    std::unique_ptr<TypedDiskCache<QByteArray>> data_;
    std::unique_ptr<TypedDiskCache<MediaRecord>> media_;
};

} // namespace orvane
