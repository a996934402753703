#include "drives/DriveManager.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/registry/JsonText.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/KVStorage.h"
#include "drives/DriveProviders.h"

#include <QPointer>

namespace orvane {

const QString DriveManager::storeKey = QStringLiteral("@store/drives");
const QString DriveManager::unreadableCopyKey = QStringLiteral("@store/drives.unreadable");

DriveManager& DriveManager::shared()
{
    static DriveManager* const instance = [] {
        std::unique_ptr<DriveManager> loaded = load();
        return loaded ? loaded.release() : new DriveManager();
    }();
    return *instance;
}

std::unique_ptr<DriveManager> DriveManager::load()
{
    const QString function = QStringLiteral("load()");
    const std::shared_ptr<KVStorage> storage = BeanContainer::shared().getBean<KVStorage>();
    if (!storage)
        return nullptr;
    const std::optional<QByteArray> bytes = storage->getObject<QByteArray>(storeKey);
    if (!bytes)
        return nullptr;
    QString problem;
    QStringList skipped;
    std::optional<StoredDriveList> list = StoredDriveList::read(*bytes, &problem, &skipped);
    if (!list) {
        // The next save replaces them; a list that merely reads wrong today is kept aside.
        storage->setObject(*bytes, unreadableCopyKey);
        ORV_LOG(function, QStringLiteral("the stored drive list cannot be read (%1); it is kept under %2")
                              .arg(problem, unreadableCopyKey));
        return nullptr;
    }
    for (const QString& line : std::as_const(skipped))
        ORV_LOG(function, QStringLiteral("a stored drive cannot be read and is kept as it is: ") + line);
    return std::unique_ptr<DriveManager>(new DriveManager(std::move(*list)));
}

DriveManager::DriveManager(QObject* parent)
    : QObject(parent)
{}

DriveManager::DriveManager(StoredDriveList list)
    : list_(std::move(list))
{
    loadSecrets();
    // Secrets still inside the stored list move to the credential store now.
    storeSecrets();
}

DriveManager::~DriveManager() = default;

QList<std::shared_ptr<Drive>> DriveManager::drives() const
{
    QList<std::shared_ptr<Drive>> drives;
    for (const StoredDriveList::Element& element : list_.elements) {
        if (element.drive)
            drives.append(element.drive);
    }
    return drives;
}

QList<std::shared_ptr<Drive>> DriveManager::records() const
{
    QList<std::shared_ptr<Drive>> all = drives();
    if (list_.current && !all.contains(list_.current))
        all.append(list_.current);
    return all;
}

bool DriveManager::holds(const std::shared_ptr<Drive>& drive) const
{
    return records().contains(drive);
}

void DriveManager::save()
{
    const QString function = QStringLiteral("save()");
    QString problem;
    const std::optional<QByteArray> bytes = list_.write(&problem);
    if (!bytes) {
        ORV_LOG(function, QStringLiteral("the drive list cannot be encoded: ") + problem);
        return;
    }
    const std::shared_ptr<KVStorage> storage = BeanContainer::shared().getBean<KVStorage>();
    if (!storage)
        ORV_LOG(function, QStringLiteral("no key-value store is registered; the drive list is not saved"));
    else if (!storage->setObject(*bytes, storeKey))
        ORV_LOG(function, QStringLiteral("the key-value store did not take the drive list"));
    storeSecrets();
}

void DriveManager::add(std::shared_ptr<Drive> drive)
{
    if (!drive)
        return;
    list_.elements.push_back(StoredDriveList::Element{.drive = drive});
    list_.current = std::move(drive);
    save();
    Q_EMIT drivesChanged();
    Q_EMIT driveChanged();
}

void DriveManager::select(std::shared_ptr<Drive> drive)
{
    const std::shared_ptr<Drive> previous = std::exchange(list_.current, std::move(drive));
    save();
    forgetSecretsOf(previous);
    Q_EMIT driveChanged();
}

void DriveManager::remove(const std::shared_ptr<Drive>& drive)
{
    const bool wasCurrent = drive && list_.current == drive;
    if (wasCurrent)
        list_.current.reset();
    std::erase_if(list_.elements, [&](const StoredDriveList::Element& element) {
        return element.drive && element.drive == drive;
    });
    save();
    forgetSecretsOf(drive);
    Q_EMIT drivesChanged();
    if (wasCurrent)
        Q_EMIT driveChanged();
}

void DriveManager::setRemark(const std::shared_ptr<Drive>& drive, const QString& remark)
{
    if (!drive)
        return;
    drive->remark = remark;
    save();
    Q_EMIT drivesChanged();
    if (drive == list_.current)
        Q_EMIT driveChanged();
}

std::shared_ptr<ORVXFileProvider> DriveManager::provider() const
{
    return makeFileProvider(list_.current);
}

void DriveManager::loadSecrets()
{
    for (const std::shared_ptr<Drive>& drive : records()) {
        if (drive->secretsKeptInList)
            continue;
        drive->beginLoadingSecrets();
        const std::weak_ptr<Drive> weak = drive;
        CredentialStore::shared().getAsync(drive->credentialKey(), [weak](std::optional<QString> item) {
            const std::shared_ptr<Drive> drive = weak.lock();
            if (!drive)
                return;
            const auto secrets = item ? parseJsonOrDiscarded<nlohmann::ordered_json>(item->toUtf8())
                                      : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
            if (secrets.is_object()) {
                drive->setSecrets(secrets);
                drive->storedSecrets = item;
            } else {
                if (item)
                    ORV_LOG(QStringLiteral("load()"),
                            QStringLiteral("the credential item of drive %1 cannot be read").arg(drive->id));
                // Nothing to write back until the record changes: a store that could not
                // answer today must not have its item replaced by empty values.
                drive->storedSecrets = QString::fromStdString(dumpJson(drive->secrets()));
            }
            drive->finishLoadingSecrets();
        });
    }
}

void DriveManager::storeSecrets()
{
    const QPointer<DriveManager> self(this);
    for (const std::shared_ptr<Drive>& drive : records()) {
        const std::weak_ptr<Drive> weak = drive;
        drive->storeSecrets([self, weak](bool stored) {
            const std::shared_ptr<Drive> drive = weak.lock();
            if (!stored || !drive || !drive->secretsKeptInList)
                return;
            drive->secretsKeptInList = false;
            // Written again without them, now that the store holds them.
            if (self && self->holds(drive))
                self->save();
        });
    }
}

void DriveManager::forgetSecretsOf(const std::shared_ptr<Drive>& drive)
{
    if (!drive || holds(drive))
        return;
    for (const std::shared_ptr<Drive>& other : records()) {
        if (other->id == drive->id)
            return;
    }
    drive->storedSecrets.reset();
    CredentialStore::shared().removeAsync(drive->credentialKey(), {});
}

} // namespace orvane

#include "moc_DriveManager.cpp"
