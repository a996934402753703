#pragma once

#include "core/database/DataManager.h"
#include "core/storage/KVObject.h"
#include "model/AppBackupData.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane {

class CredentialStore;
class KVStorage;
class SiteManager;
class ViewStore;

// What the sync page does with the site list: back it up to the cloud store or to a file,
// bring it back from either, and erase the app's data. Each operation that has something to
// tell the viewer says it through finished(), and says it only once it is true: a restore
// reports success after its sites are stored, a failed one reports the failure.
//
// Used on the GUI thread. What waits on storage (the cloud store's write, the backup file,
// the erase of the store) runs on the thread pool; its outcome comes back to the GUI thread.
class CloudSyncActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Where the file picker opens.
    Q_PROPERTY(QUrl backupFolder READ backupFolderUrl CONSTANT)

public:
    // The cloud store's key of the backup record.
    inline static const QString cloudKey = QStringLiteral("@store/sites");

    struct Dependencies
    {
        ViewStore& viewStore;
        SiteManager& siteManager;
        DataManager& dataManager;
        KVStorage& cloud;
        CredentialStore& credentials;
        // The time that names a backup file.
        std::function<QDateTime()> now;
        // How the erase, which runs on a connection of its own, waits for the other
        // program's lock.
        DataManager::Options eraseOptions = {};
    };

    // Over the app's shared store, site list, cloud store and credential store.
    explicit CloudSyncActions(QObject* parent = nullptr);
    CloudSyncActions(Dependencies dependencies, QObject* parent = nullptr);

    static QUrl backupFolderUrl();

    Q_INVOKABLE void backupToCloud();
    Q_INVOKABLE void restoreFromCloud();
    Q_INVOKABLE void backupToFile();
    // A local file the viewer chose; it is read off the GUI thread.
    Q_INVOKABLE void restoreFromFile(const QUrl& file);
    // Erases every site, cache row and IPTV source with its channels, then leaves the app
    // as a fresh install finds it: no sites, no current site, no server facade, empty pages,
    // and none of the erased sites' passwords. Only a failure is reported. The app is put
    // back in order even when the page has gone by the time the erase is done.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void finished(const QString& message);

private:
    static QCoro::Task<> storeInBackground(QPointer<CloudSyncActions> self, KVStorage& cloud,
                                           KVObject backup);
    static QCoro::Task<> writeInBackground(QPointer<CloudSyncActions> self, AppBackupData backup,
                                           QString folder, QDateTime now);
    static QCoro::Task<> restoreInBackground(QPointer<CloudSyncActions> self, QString path);
    static QCoro::Task<> resetInBackground(QPointer<CloudSyncActions> self, Dependencies dependencies);
    void restore(const std::optional<AppBackupData>& backup);

    Dependencies dependencies_;
};

} // namespace orvane
