#include "shell/CloudSyncActions.h"

#include "core/database/DataManager.h"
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
const QString backupDone = QStringLiteral("备份成功");
const QString backupFailed = QStringLiteral("备份失败");
const QString restoreDone = QStringLiteral("还原成功");
const QString restoreFailed = QStringLiteral("还原失败");
const QString resetFailed = QStringLiteral("重置失败");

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
    const bool stored =
        dependencies_.cloud.setObject(KVObject(dependencies_.viewStore.backupData()), cloudKey);
    Q_EMIT finished(stored ? backupDone : backupFailed);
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
        Q_EMIT self->finished(written.path ? backupDone + QStringLiteral(": ") + *written.path
                                           : backupFailed + QStringLiteral(": ") + written.error);
}

void CloudSyncActions::restoreFromFile(const QUrl& file)
{
    if (!file.isLocalFile()) {
        Q_EMIT finished(restoreFailed);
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
        Q_EMIT finished(restoreFailed);
        return;
    }
    dependencies_.viewStore.setBackupData(*backup, [self = QPointer(this)](bool stored) {
        if (self)
            Q_EMIT self->finished(stored ? restoreDone : restoreFailed);
    });
}

void CloudSyncActions::reset()
{
    QStringList erased;
    for (const std::shared_ptr<SiteModel>& site : dependencies_.siteManager.sites())
        erased.append(site->id);
    if (!dependencies_.dataManager.clean()) {
        Q_EMIT finished(resetFailed);
        return;
    }
    SiteManager& sites = dependencies_.siteManager;
    sites.fetchSitesSync();
    // With no site left, this also takes the old site's facade out of the registry.
    sites.setCurrentSiteId(std::nullopt);
    // As when a site is deleted: a password must not outlive its site.
    for (const QString& id : std::as_const(erased))
        dependencies_.credentials.removeAsync(id, {});
    dependencies_.viewStore.resetPageData();
}

} // namespace orvane
