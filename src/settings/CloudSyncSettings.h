#pragma once

#include "settings/SettingsStore.h"
#include "settings/SettingsTypes.h"

namespace orvane {

// The backup method the sync page shows first. An unknown stored text reads as the local
// cloud store, so a value written by a newer version never leaves the page without a method.
class CloudSyncSettings : public SettingsStore
{
    Q_OBJECT
    Q_PROPERTY(orvane::SyncType defaultSyncType READ defaultSyncType WRITE setDefaultSyncType NOTIFY
                   defaultSyncTypeChanged)

public:
    explicit CloudSyncSettings(UserDefaults& defaults, QObject* parent = nullptr);

    static CloudSyncSettings& shared();

    SyncType defaultSyncType() const;
    void setDefaultSyncType(SyncType value);

Q_SIGNALS:
    void defaultSyncTypeChanged();
};

} // namespace orvane
