#pragma once

#include "core/storage/UserDefaults.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <optional>

namespace orvane {

// The key-value store that would follow the user between devices. Linux has no such service,
// so this is a local stand-in: nothing is synced between machines. It is a preference store
// kept in an owner-only file in the data folder and announces changes made
// "elsewhere" (for tests, simulateExternalChange()) the way callers expect to hear of them:
// the changedExternally signal and, on the default notification centre, a notification named
// didChangeExternallyNotification whose object is the store and whose user info holds the
// reason (an int) under changeReasonKey and the changed keys (a QStringList) under
// changedKeysKey. Safe to call from any thread; signals and the notification come on the thread
// that made the change.
class CloudKeyValueStore : public UserDefaults
{
    Q_OBJECT

public:
    enum ChangeReason
    {
        ServerChange = 0,
        InitialSyncChange = 1,
        QuotaViolationChange = 2,
        AccountChange = 3,
    };
    Q_ENUM(ChangeReason)

    inline static const QString didChangeExternallyNotification =
        QStringLiteral("CloudKeyValueStoreDidChangeExternally");
    inline static const QString changeReasonKey = QStringLiteral("CloudKeyValueStoreChangeReason");
    inline static const QString changedKeysKey = QStringLiteral("CloudKeyValueStoreChangedKeys");

    CloudKeyValueStore(const QString& filePath, QString containerPath, QObject* parent = nullptr);

    // $XDG_DATA_HOME/orvane/cloud-store.json, container defaultContainerPath().
    static CloudKeyValueStore& shared();
    // $XDG_DATA_HOME/orvane/cloud-container
    static QString defaultContainerPath();

    // Writes what is in memory to the file when a change is still waiting for it; false when
    // that fails. Every change is written as it is made, so with nothing waiting this does
    // nothing.
    bool synchronize();

    // The folder for values too large for the store; created on first use. Nothing when
    // there is no container, as on a device signed out of the cloud.
    std::optional<QString> containerPath() const;
    void setContainerAvailableForTesting(bool available);

    // Applies values as if another device had written them (an invalid value removes its key),
    // then announces the change with the reason and the keys of `changedValues`.
    void simulateExternalChange(ChangeReason reason, const QVariantMap& changedValues);

Q_SIGNALS:
    void changedExternally(orvane::CloudKeyValueStore::ChangeReason reason, const QStringList& changedKeys);

private:
    QString containerPath_;
    std::atomic_bool containerAvailable_{true};
};

} // namespace orvane
