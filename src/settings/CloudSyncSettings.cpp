/*
 * Keeps the default sync method as an enumeration under one preference key, which the constructor
 * links to the change signal.
 */
#include "settings/CloudSyncSettings.h"

namespace orvane {

namespace {

const QString kDefaultSyncType = QStringLiteral("app.sync.default");

} // namespace

CloudSyncSettings::CloudSyncSettings(UserDefaults& defaults, QObject* parent)
    : SettingsStore(defaults, parent)
{
    watch(kDefaultSyncType, &CloudSyncSettings::defaultSyncTypeChanged);
}

CloudSyncSettings& CloudSyncSettings::shared()
{
    return sharedInstance<CloudSyncSettings>();
}

SyncType CloudSyncSettings::defaultSyncType() const
{
    // Icloud is the fallback handed to readEnum, so the caller gets a usable method.
    return readEnum(kDefaultSyncType, SyncType::Icloud);
}

void CloudSyncSettings::setDefaultSyncType(SyncType value)
{
    writeEnum(kDefaultSyncType, value);
}

} // namespace orvane

#include "moc_CloudSyncSettings.cpp"
