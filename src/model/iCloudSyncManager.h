#pragma once

#include "core/storage/CloudRecordStore.h"
#include "model/CacheStorage.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class CloudKeyValueStore;
class UserDefaults;
struct Notification;

// Keeps the user's preferences, playback history and cloud account in step: pushes the
// synced preferences to the cloud key-value store, saves the playback history as one record
// per user in the private cloud database, copies the synced preferences changed elsewhere
// (CacheStorage::iCloudSynchronizedPreferences, nothing else) into the local preferences,
// and follows account changes. Its state is meant for a status
// view. Nothing makes one by itself; run it on the GUI thread.
class iCloudSyncManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
    Q_PROPERTY(QDateTime lastSyncDate READ lastSyncDate NOTIFY lastSyncDateChanged)
    Q_PROPERTY(QString syncError READ syncError NOTIFY syncErrorChanged)

public:
    inline static const QString dataChangedNotification = QStringLiteral("iCloudDataChanged");
    inline static const QString quotaExceededNotification = QStringLiteral("iCloudQuotaExceeded");
    inline static const QString playbackHistoryRecordType = QStringLiteral("PlaybackHistory");
    // Where the local cache keeps the playback history (a media list).
    inline static const QString playbackHistoryKey = QStringLiteral("playbackHistory");

    struct Environment
    {
        std::shared_ptr<CloudRecordStore> records;
        // Pushes the synced preferences and holds the playback history.
        std::shared_ptr<CacheStorage> cache;
        CloudKeyValueStore* cloudStore = nullptr;
        UserDefaults* userDefaults = nullptr;
        // The current site's id; nothing when no site is current.
        std::function<std::optional<QString>()> currentSiteId;
        std::function<QDateTime()> now;
    };

    // The app's own: the local record store, the shared cache, cloud store and preferences,
    // and the site manager's current site. Parts left empty in a given environment are
    // filled from these.
    static Environment defaultEnvironment();

    explicit iCloudSyncManager(Environment environment = defaultEnvironment(), QObject* parent = nullptr);
    ~iCloudSyncManager() override;

    bool isSyncing() const { return isSyncing_; }
    QDateTime lastSyncDate() const { return lastSyncDate_; }
    // The text of the error that ended the last run; empty after a good one.
    QString syncError() const { return syncError_; }
    const QTimer* syncTimer() const { return syncTimer_.get(); }

    void startAutoSync(double interval);
    void stopAutoSync();

    QCoro::Task<void> syncAll();
    QCoro::Task<void> syncKeyValueStore();
    QCoro::Task<void> syncCloudKitRecords();
    QCoro::Task<void> syncPlaybackHistory();
    QCoro::Task<void> syncFavorites();
    QCoro::Task<void> syncDownloadQueue();

    void setupNotifications();
    QCoro::Task<void> handleAccountChange();
    void handleKeyValueStoreChange(const Notification& notification);
    void handleServerChange(const QVariantMap& userInfo);
    void handleInitialSync(const QVariantMap& userInfo);
    void handleQuotaViolation();

    // The record name of a user's playback history: the same for every run of one user.
    static QString playbackHistoryRecordName(const QString& userId);

Q_SIGNALS:
    void isSyncingChanged();
    void lastSyncDateChanged();
    void syncErrorChanged();

private:
    void setSyncing(bool syncing);
    void setSyncError(const QString& error);

    Environment environment_;
    bool isSyncing_ = false;
    QDateTime lastSyncDate_;
    QString syncError_;
    std::unique_ptr<QTimer> syncTimer_;
};

} // namespace orvane
