#include "shell/CloudSyncActions.h"

#include <QCoreApplication>

#include "core/platform/Log.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/ORVXICloudKVStorage.h"
#include "model/SiteManager.h"
#include "shell/SiteBackupFile.h"
#include "shell/ViewStore.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace orvane {

namespace {

// Shown as they stand: the viewer reads them in the result dialog.
QString backupDone()
{
    return QCoreApplication::translate("Orvane", "备份成功");
}
QString backupFailed()
{
    return QCoreApplication::translate("Orvane", "备份失败");
}
QString restoreDone()
{
    return QCoreApplication::translate("Orvane", "还原成功");
}
QString restoreFailed()
{
    return QCoreApplication::translate("Orvane", "还原失败");
}
QString resetFailed()
{
    return QCoreApplication::translate("Orvane", "重置失败");
}

} // namespace

CloudSyncActions::CloudSyncActions(QObject* parent)
    : CloudSyncActions(
          Dependencies{
              .viewStore = ViewStore::shared(),
              .siteManager = SiteManager::shared(),
              .dataManager = DataManager::shared(),
              .cloud = ORVXICloudKVStorage::sharedInstance(),
              .credentials = CredentialStore::shared(),
              .now = [] { return QDateTime::currentDateTimeUtc(); },
          },
          parent)
{}

CloudSyncActions::CloudSyncActions(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , dependencies_(std::move(dependencies))
{}

QUrl CloudSyncActions::backupFolderUrl()
{
    return QUrl::fromLocalFile(SiteBackupFile::folder());
}

void CloudSyncActions::backupToCloud()
{
    storeInBackground(QPointer(this), dependencies_.cloud, KVObject(dependencies_.viewStore.backupData()));
}

QCoro::Task<> CloudSyncActions::storeInBackground(QPointer<CloudSyncActions> self, KVStorage& cloud,
                                                  KVObject backup)
{
    // The cloud store keeps its values in a file it writes and syncs at once.
    const bool stored =
        co_await QtConcurrent::run([&cloud, &backup] { return cloud.setObject(backup, cloudKey); });
    if (self)
        Q_EMIT self->finished(stored ? backupDone() : backupFailed());
}

void CloudSyncActions::restoreFromCloud()
{
    restore(dependencies_.cloud.getObject<AppBackupData>(cloudKey));
}

void CloudSyncActions::backupToFile()
{
    writeInBackground(QPointer(this), dependencies_.viewStore.backupData(), SiteBackupFile::folder(),
                      dependencies_.now());
}

QCoro::Task<> CloudSyncActions::writeInBackground(QPointer<CloudSyncActions> self, AppBackupData backup,
                                                  QString folder, QDateTime now)
{
    // Writing and syncing a file can stall for longer than a frame on slow storage.
    const SiteBackupFile::Written written = co_await QtConcurrent::run(
        [&backup, &folder, &now] { return SiteBackupFile::write(backup, folder, now); });
    if (self)
        Q_EMIT self->finished(written.path ? backupDone() + QStringLiteral(": ") + *written.path
                                           : backupFailed() + QStringLiteral(": ") + written.error);
}

void CloudSyncActions::restoreFromFile(const QUrl& file)
{
    if (!file.isLocalFile()) {
        Q_EMIT finished(restoreFailed());
        return;
    }
    restoreInBackground(QPointer(this), file.toLocalFile());
}

QCoro::Task<> CloudSyncActions::restoreInBackground(QPointer<CloudSyncActions> self, QString path)
{
    // Up to 8 MiB of JSON takes a moment to read and check; the page keeps answering meanwhile.
    const std::optional<AppBackupData> backup =
        co_await QtConcurrent::run([&path] { return SiteBackupFile::read(path); });
    if (self)
        self->restore(backup);
}

void CloudSyncActions::restore(const std::optional<AppBackupData>& backup)
{
    if (!backup) {
        Q_EMIT finished(restoreFailed());
        return;
    }
    dependencies_.viewStore.setBackupData(*backup, [self = QPointer(this)](bool stored) {
        if (self)
            Q_EMIT self->finished(stored ? restoreDone() : restoreFailed());
    });
}

void CloudSyncActions::reset()
{
    resetInBackground(QPointer(this), dependencies_);
}

QCoro::Task<> CloudSyncActions::resetInBackground(QPointer<CloudSyncActions> self, Dependencies dependencies)
{
    QStringList erased;
    for (const std::shared_ptr<SiteModel>& site : dependencies.siteManager.sites())
        erased.append(site->id);
    // The shared manager's connection and records belong to the GUI thread, so the erase
    // takes a connection of its own; SQLite's lock orders it with every other writer.
    const QString path = dependencies.dataManager.path();
    const bool cleaned = co_await QtConcurrent::run([&path, &options = dependencies.eraseOptions] {
        QString error;
        const std::unique_ptr<DataManager> store = DataManager::open(path, &error, options);
        if (!store) {
            ORV_LOG("reset()", QStringLiteral("Failed to clean data: ") + error);
            return false;
        }
        return store->clean();
    });
    if (!cleaned) {
        if (self)
            Q_EMIT self->finished(resetFailed());
        co_return;
    }
    // What the shared manager tracked is gone from the file; its records are plain values now.
    dependencies.dataManager.context().detachAll();
    dependencies.dataManager.cacheContext().detachAll();
    SiteManager& sites = dependencies.siteManager;
    sites.fetchSitesSync();
    // With no site left, this also takes the old site's facade out of the registry.
    sites.setCurrentSiteId(std::nullopt);
    // As when a site is deleted: a password must not outlive its site.
    for (const QString& id : std::as_const(erased))
        dependencies.credentials.removeAsync(id, {});
    dependencies.viewStore.resetPageData();
}

} // namespace orvane

#include "moc_CloudSyncActions.cpp"
