/*
 * Extends UserDefaults with a folder for large values and with announcements of changes made
 * elsewhere. Reading and ordinary writing are inherited; simulateExternalChange() sends a batch of
 * values through applyChanges() and then tells listeners twice, by signal and by notification.
 */
#include "core/storage/CloudKeyValueStore.h"

#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/storage/AppPaths.h"

namespace orvane {

CloudKeyValueStore::CloudKeyValueStore(const QString& filePath, QString containerPath, QObject* parent)
    : UserDefaults(filePath, parent)
    , containerPath_(std::move(containerPath))
{}

CloudKeyValueStore& CloudKeyValueStore::shared()
{
    static CloudKeyValueStore instance(paths::dataDir() + QStringLiteral("/cloud-store.json"),
                                       defaultContainerPath());
    return instance;
}

QString CloudKeyValueStore::defaultContainerPath()
{
    return paths::dataDir() + QStringLiteral("/cloud-container");
}

bool CloudKeyValueStore::synchronize()
{
    return persistPending();
}

std::optional<QString> CloudKeyValueStore::containerPath() const
{
    if (!containerAvailable_)
        return std::nullopt;
    // Makes the folder again if it has been deleted since the last call.
    return paths::ensureDir(containerPath_);
}

void CloudKeyValueStore::setContainerAvailableForTesting(bool available)
{
    containerAvailable_ = available;
}

void CloudKeyValueStore::simulateExternalChange(ChangeReason reason, const QVariantMap& changedValues)
{
    // Applied before either announcement, so that a listener reading the store finds the new
    // values.
    const QStringList keys = applyChanges(changedValues);
    Q_EMIT changedExternally(reason, keys);
    NotificationCenter::defaultCenter().post(Notification{
        didChangeExternallyNotification,
        QVariant::fromValue(static_cast<QObject*>(this)),
        {{changeReasonKey, int(reason)}, {changedKeysKey, keys}},
    });
}

} // namespace orvane

#include "moc_CloudKeyValueStore.cpp"
