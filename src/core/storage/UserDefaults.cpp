/*
 * Keeps preferences in an in-memory map that mirrors one file, so reads take only a shared lock
 * and do not touch the disk. Local edits go through commit(), which changes memory, saves the
 * whole map and undoes the change if saving fails. Edits made elsewhere go through applyChanges(),
 * which keeps memory as changed and leaves a failed save to persistPending(). One mutex orders the
 * saves while a read-write lock guards the map, and signals go out after both are released.
 */
#include "core/storage/UserDefaults.h"

#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"

namespace orvane {

namespace {

// The stored type must be one of those listed before value<T>() converts it, so the text "5" or
// the double 5.0 does not read as an integer, while an Int 5 reads as a qint64 5. An absent key
// gives an invalid variant, which matches none of them.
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

// file_ is declared before values_ in the class, so it is ready when values_ is loaded from it.
UserDefaults::UserDefaults(const QString& filePath, QObject* parent)
    : QObject(parent)
    , file_(filePath)
    , values_(file_.load())
{}

UserDefaults& UserDefaults::standard()
{
    // Built on the first call, which also loads the file; C++ makes this initialisation happen
    // once even when threads race to it.
    static UserDefaults instance(paths::configDir() + QStringLiteral("/preferences.json"));
    return instance;
}

QVariant UserDefaults::object(const QString& key) const
{
    QReadLocker lock(&lock_);
    return values_.value(key);
}

bool UserDefaults::contains(const QString& key) const
{
    QReadLocker lock(&lock_);
    return values_.contains(key);
}

QStringList UserDefaults::keys() const
{
    QReadLocker lock(&lock_);
    return values_.keys();
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    // The map is implicitly shared, so this copy is cheap and stays a fixed snapshot while later
    // writes detach from it.
    QReadLocker lock(&lock_);
    return values_;
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    return typed<bool>(object(key), {QMetaType::Bool});
}

std::optional<qint64> UserDefaults::integer(const QString& key) const
{
    return typed<qint64>(object(key), {QMetaType::LongLong, QMetaType::Int, QMetaType::ULongLong});
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::Double)
        return value.toDouble();
    // Whole numbers widen to double, so a stored 3 reads as 3.0; the reverse does not hold, since
    // integer() refuses a stored double.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return double(value.toLongLong());
    return std::nullopt;
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    return typed<QString>(object(key), {QMetaType::QString});
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    return typed<QByteArray>(object(key), {QMetaType::QByteArray});
}

std::optional<QVariantList> UserDefaults::array(const QString& key) const
{
    // A QStringList is accepted too and becomes a list of string variants.
    return typed<QVariantList>(object(key), {QMetaType::QVariantList, QMetaType::QStringList});
}

std::optional<QVariantMap> UserDefaults::dictionary(const QString& key) const
{
    return typed<QVariantMap>(object(key), {QMetaType::QVariantMap});
}

bool UserDefaults::setValue(const QString& key, const QVariant& value)
{
    // An invalid variant skips the check because it stands for a removal, which commit() carries
    // out.
    if (value.isValid() && !TypedValueFile::isStorable(value)) {
        ORV_LOG("set(_:forKey:)", QStringLiteral("value for %1 has no stored form").arg(key));
        return false;
    }
    return commit({{key, value}});
}

bool UserDefaults::setValues(const QVariantMap& values)
{
    // Every value is checked before commit() touches anything, so one bad entry leaves the whole
    // batch unapplied.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.value().isValid() && !TypedValueFile::isStorable(it.value())) {
            ORV_LOG("set(_:forKey:)", QStringLiteral("value for %1 has no stored form").arg(it.key()));
            return false;
        }
    }
    return values.isEmpty() || commit(values);
}

bool UserDefaults::remove(const QString& key)
{
    return remove(QStringList{key});
}

bool UserDefaults::remove(const QStringList& keys)
{
    QVariantMap removals;
    {
        QReadLocker lock(&lock_);
        for (const QString& key : keys) {
            // Absent keys are dropped, so removing only unknown keys succeeds without a write or a
            // signal.
            if (values_.contains(key))
                removals.insert(key, QVariant());
        }
    }
    return removals.isEmpty() || commit(removals);
}

bool UserDefaults::commit(const QVariantMap& changes)
{
    {
        // Held from the change to the end of its save or rollback, so two commits cannot
        // interleave. It is always taken before lock_ here.
        QMutexLocker writing(&writeMutex_);
        QVariantMap before;
        const bool wasPending = pendingWrite_;
        {
            // The write lock must end before persistLocked(), which takes lock_ for reading; the
            // lock is not recursive, so holding it would deadlock.
            QWriteLocker lock(&lock_);
            before = values_;
            for (auto it = changes.begin(); it != changes.end(); ++it) {
                if (it.value().isValid())
                    values_.insert(it.key(), it.value());
                else
                    values_.remove(it.key());
            }
        }
        if (!persistLocked()) {
            // A value that is not in the file must not be served as if it were: the caller
            // hears of the failure and the next start would not find it anyway.
            QWriteLocker lock(&lock_);
            values_ = std::move(before);
            // The failed save set the flag, but this change has just been withdrawn; only an
            // earlier applied change may still be waiting.
            pendingWrite_ = wasPending;
            return false;
        }
    }
    // Emitted with no lock held, so a directly connected slot may read or write the store again.
    // There is no comparison with the old value: setting an equal one still saves and announces.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        Q_EMIT changed(it.key());
    return true;
}

void UserDefaults::reload()
{
    // The file is read before the lock is taken, so readers are not held up by the disk.
    QVariantMap fresh = file_.load();
    QStringList touched;
    {
        QWriteLocker lock(&lock_);
        // Finds new and altered keys, then the loop below finds vanished ones, so no key is listed
        // twice. With {a:1, b:2} in memory and {a:1, c:3} in the file, touched becomes c, b.
        for (auto it = fresh.begin(); it != fresh.end(); ++it) {
            if (values_.value(it.key()) != it.value())
                touched.append(it.key());
        }
        for (auto it = values_.begin(); it != values_.end(); ++it) {
            if (!fresh.contains(it.key()))
                touched.append(it.key());
        }
        values_ = std::move(fresh);
    }
    for (const QString& key : touched)
        Q_EMIT changed(key);
}

QStringList UserDefaults::applyChanges(const QVariantMap& changes)
{
    QStringList applied;
    {
        QWriteLocker lock(&lock_);
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (!it.value().isValid()) {
                values_.remove(it.key());
            } else if (TypedValueFile::isStorable(it.value())) {
                values_.insert(it.key(), it.value());
            } else {
                ORV_LOG("applyChanges(_:)", QStringLiteral("value for %1 has no stored form").arg(it.key()));
                continue;
            }
            // Reached by removals as well, even of a key that was not there.
            applied.append(it.key());
        }
    }
    if (!applied.isEmpty()) {
        QMutexLocker writing(&writeMutex_);
        pendingWrite_ = true;
        // The result is not needed here: on failure pendingWrite_ stays true and persistPending()
        // can save later.
        persistLocked();
    }
    for (const QString& key : applied)
        Q_EMIT changed(key);
    return applied;
}

bool UserDefaults::persistPending()
{
    QMutexLocker writing(&writeMutex_);
    return !pendingWrite_ || persistLocked();
}

// The caller must hold writeMutex_, which guards pendingWrite_, and must not hold lock_. A success
// also clears an older pending change, since the whole map is saved.
bool UserDefaults::persistLocked()
{
    // Saving the newest in-memory state makes the last file written always match memory,
    // whichever of two racing writers saves last.
    pendingWrite_ = !file_.save(dictionaryRepresentation());
    return !pendingWrite_;
}

} // namespace orvane

#include "moc_UserDefaults.cpp"
