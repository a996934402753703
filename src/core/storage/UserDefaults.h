#pragma once

#include "core/storage/TypedValueFile.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace orvane {

// The per-user preference store. Keys are kept verbatim (they may hold "/", "." and
// appended ids); values are typed (bool, integer, double, text, bytes, date, array,
// dictionary). Reads are served from memory; every change is written atomically to one
// file in the config folder. Safe to call from any thread; `changed` is emitted on the
// thread that made the change.
class UserDefaults : public QObject
{
    Q_OBJECT

public:
    explicit UserDefaults(const QString& filePath, QObject* parent = nullptr);

    // The app's preferences: $XDG_CONFIG_HOME/orvane/preferences.json.
    static UserDefaults& standard();

    QVariant object(const QString& key) const; // invalid when absent
    bool contains(const QString& key) const;
    QStringList keys() const;
    QVariantMap dictionaryRepresentation() const;

    // Typed reads: nothing when the key is absent or holds another type.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QVariantList> array(const QString& key) const;
    std::optional<QVariantMap> dictionary(const QString& key) const;

    // Stores the value; false (and nothing changed, in memory or in the file) when it has no
    // stored form or the file could not be written. An invalid QVariant removes the key.
    bool setValue(const QString& key, const QVariant& value);
    // Stores every value with one write of the file, so a reader never finds some of them
    // new and the rest old; false (and nothing changed) when one has no stored form or the
    // write fails. An invalid QVariant removes its key.
    bool setValues(const QVariantMap& values);
    // False (and the key kept) when the file could not be written.
    bool remove(const QString& key);
    // Removes the keys with one write of the file.
    bool remove(const QStringList& keys);

    // Reads the file again, replacing what is in memory (another process wrote it).
    void reload();

Q_SIGNALS:
    void changed(const QString& key);

protected:
    // Writes what is in memory to the file when a change is still waiting for it (an applied
    // change whose write failed); false when that write fails.
    bool persistPending();
    // Applies changes made elsewhere (an invalid value removes its key), writes the file once
    // and announces each key; answers the keys applied. Values with no stored form are
    // skipped and logged. They stay in memory when the write fails: persistPending() tries
    // again.
    QStringList applyChanges(const QVariantMap& changes);

private:
    // Applies the changes and writes the file; when the write fails, memory gets its old
    // values back and nothing is announced.
    bool commit(const QVariantMap& changes);
    bool persistLocked();

    TypedValueFile file_;
    // Keeps the writes of one store in order, and each change with its write.
    QMutex writeMutex_;
    mutable QReadWriteLock lock_;
    QVariantMap values_;
    bool pendingWrite_ = false;
};

} // namespace orvane
