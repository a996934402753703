/*
 * Keeps a string-keyed map of variants in memory and mirrors it to a file. Reads copy out under
 * the read lock, and the typed getters narrow what object() returns. Writers change the map under
 * the write lock, release it, then call persist() and emit their signals, so a slot that reads the
 * store finds the new state and does not block on the writer's lock.
 */
#include "core/CloudKeyValueStore.h"

#include "core/AppPaths.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"

namespace orvane {

namespace {

// Matches the stored type exactly instead of converting whatever QVariant could: the text "1" read
// as an integer gives nothing. The list names the stored types accepted, which value<T>() then
// turns into T.
template <typename T>
std::optional<T> typed(const QVariant& value, std::initializer_list<int> types)
{
    for (int type : types) {
        if (value.typeId() == type)
            return value.value<T>();
    }
    return std::nullopt;
}

} // namespace

// The initial values are read through file_, so the class must declare file_ before values_.
CloudKeyValueStore::CloudKeyValueStore(const QString& filePath, QString containerPath, QObject* parent)
    : QObject(parent)
    , file_(filePath, true)
    , containerPath_(std::move(containerPath))
    , values_(file_.load())
{}

CloudKeyValueStore& CloudKeyValueStore::shared()
{
    static CloudKeyValueStore instance(paths::dataDir() + QStringLiteral("/cloud-store.json"),
                                       paths::dataDir() + QStringLiteral("/cloud-container"));
    return instance;
}

QVariant CloudKeyValueStore::object(const QString& key) const
{
    QReadLocker lock(&lock_);
    return values_.value(key);
}

bool CloudKeyValueStore::contains(const QString& key) const
{
    QReadLocker lock(&lock_);
    return values_.contains(key);
}

QStringList CloudKeyValueStore::keys() const
{
    QReadLocker lock(&lock_);
    return values_.keys();
}

QVariantMap CloudKeyValueStore::dictionaryRepresentation() const
{
    QReadLocker lock(&lock_);
    return values_;
}

std::optional<bool> CloudKeyValueStore::boolValue(const QString& key) const
{
    return typed<bool>(object(key), {QMetaType::Bool});
}

std::optional<qint64> CloudKeyValueStore::integer(const QString& key) const
{
    return typed<qint64>(object(key), {QMetaType::LongLong, QMetaType::Int, QMetaType::ULongLong});
}

std::optional<double> CloudKeyValueStore::doubleValue(const QString& key) const
{
    // Stored integers count as doubles too, so 3 reads as 3.0; a bool or a numeric text gives
    // nothing.
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::Double)
        return value.toDouble();
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return double(value.toLongLong());
    return std::nullopt;
}

std::optional<QString> CloudKeyValueStore::string(const QString& key) const
{
    return typed<QString>(object(key), {QMetaType::QString});
}

std::optional<QByteArray> CloudKeyValueStore::data(const QString& key) const
{
    return typed<QByteArray>(object(key), {QMetaType::QByteArray});
}

std::optional<QVariantList> CloudKeyValueStore::array(const QString& key) const
{
    return typed<QVariantList>(object(key), {QMetaType::QVariantList, QMetaType::QStringList});
}

std::optional<QVariantMap> CloudKeyValueStore::dictionary(const QString& key) const
{
    return typed<QVariantMap>(object(key), {QMetaType::QVariantMap});
}

bool CloudKeyValueStore::setValue(const QString& key, const QVariant& value)
{
    // An invalid variant means removal, and this succeeds even if the key was absent.
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    if (!TypedValueFile::isStorable(value)) {
        ORV_LOG("set(_:forKey:)", QStringLiteral("value for %1 has no stored form").arg(key));
        return false;
    }
    {
        QWriteLocker lock(&lock_);
        values_.insert(key, value);
    }
    // The lock's scope has ended here because persist() takes lock_ again for reading. True tells
    // the caller that the value was accepted into memory, not that the file was saved.
    persist();
    Q_EMIT changed(key);
    return true;
}

void CloudKeyValueStore::remove(const QString& key)
{
    {
        QWriteLocker lock(&lock_);
        // An absent key changes nothing, so there is neither a save nor a signal.
        if (values_.remove(key) == 0)
            return;
    }
    persist();
    Q_EMIT changed(key);
}

bool CloudKeyValueStore::synchronize()
{
    return persist();
}

std::optional<QString> CloudKeyValueStore::containerPath() const
{
    if (!containerAvailable_)
        return std::nullopt;
    return paths::ensureDir(containerPath_);
}

void CloudKeyValueStore::setContainerAvailableForTesting(bool available)
{
    containerAvailable_ = available;
}

void CloudKeyValueStore::simulateExternalChange(ChangeReason reason, const QVariantMap& changedValues)
{
    // Values without a stored form are dropped here, before the lock is taken. Invalid ones stay
    // in as removals: {a: 1, b: invalid} sets a, removes b and reports both keys.
    QVariantMap applied;
    for (auto it = changedValues.begin(); it != changedValues.end(); ++it) {
        if (!it.value().isValid() || TypedValueFile::isStorable(it.value()))
            applied.insert(it.key(), it.value());
        else
            ORV_LOG("simulateExternalChange()",
                    QStringLiteral("value for %1 has no stored form").arg(it.key()));
    }
    {
        // One lock spans the whole loop, so readers see either none or all of the change.
        QWriteLocker lock(&lock_);
        for (auto it = applied.begin(); it != applied.end(); ++it) {
            if (it.value().isValid())
                values_.insert(it.key(), it.value());
            else
                values_.remove(it.key());
        }
    }
    if (!applied.isEmpty())
        persist();

    const QStringList keys = applied.keys();
    for (const QString& key : keys)
        Q_EMIT changed(key);
    // Sent even when nothing was applied, then with an empty key list. By now memory has been
    // updated and the save attempted.
    Q_EMIT changedExternally(reason, keys);
    NotificationCenter::defaultCenter().post(Notification{
        didChangeExternallyNotification,
        QVariant::fromValue(static_cast<QObject*>(this)),
        {{changeReasonKey, int(reason)}, {changedKeysKey, keys}},
    });
}

// Locks writeMutex_ first and lock_ second, inside dictionaryRepresentation(). A caller still
// holding lock_ for writing would deadlock.
bool CloudKeyValueStore::persist() const
{
    // Saving the newest in-memory state under the write mutex makes the last file written
    // always match memory, whichever of two racing writers saves last.
    QMutexLocker writing(&writeMutex_);
    return file_.save(dictionaryRepresentation());
}

} // namespace orvane
