#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

enum class StorageWarningLevel
{
    normal,
    low,
    critical,
};

// Watches the space on the volume that holds the app's data, warns when it runs low, and
// measures and empties the app's own cache and temporary folders. Nothing starts it by itself.
class TVStorageManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 totalSpace READ totalSpace NOTIFY totalSpaceChanged)
    Q_PROPERTY(qint64 usedSpace READ usedSpace NOTIFY usedSpaceChanged)
    Q_PROPERTY(qint64 freeSpace READ freeSpace NOTIFY freeSpaceChanged)
    Q_PROPERTY(double usagePercentage READ usagePercentage NOTIFY usagePercentageChanged)
    Q_PROPERTY(QString formattedTotalSpace READ formattedTotalSpace NOTIFY totalSpaceChanged)
    Q_PROPERTY(QString formattedUsedSpace READ formattedUsedSpace NOTIFY usedSpaceChanged)
    Q_PROPERTY(QString formattedFreeSpace READ formattedFreeSpace NOTIFY freeSpaceChanged)

public:
    inline static const QString lowNotification = QStringLiteral("storageSpaceLow");
    inline static const QString criticalNotification = QStringLiteral("storageSpaceCritical");

    static constexpr double lowStorageThreshold = 0.90;
    static constexpr double criticalStorageThreshold = 0.95;

    // One reading of the volume. A value the volume does not report stays empty; a volume
    // that cannot be read at all gives an error text instead.
    struct VolumeCapacity
    {
        std::optional<qint64> total;
        std::optional<qint64> available;
        QString error;
    };
    using VolumeReader = std::function<VolumeCapacity()>;

    struct Environment
    {
        VolumeReader readVolume;
        // The folders cacheSize() measures and clearCache() empties, in this order.
        QStringList cacheFolders;
        // Entries inside those folders that clearing leaves alone.
        QStringList keptPaths;
    };

    // The volume of the data folder; the app's cache folder and its own temporary folder.
    static Environment defaultEnvironment();
    // $TMPDIR/orvane-<uid>: the app's own, never the temporary folder as a whole.
    static QString temporaryFolder();

    explicit TVStorageManager(Environment environment = defaultEnvironment(), QObject* parent = nullptr);
    ~TVStorageManager() override;

    qint64 totalSpace() const { return totalSpace_; }
    qint64 usedSpace() const { return usedSpace_; }
    qint64 freeSpace() const { return freeSpace_; }
    double usagePercentage() const { return usagePercentage_; }

    // Refreshes every 30 seconds; the first refresh comes after the first period. Starting
    // again restarts the one timer.
    void startStorageMonitoring();
    void stopStorageMonitoring();
    const QTimer* storageCheckTimer() const { return storageCheckTimer_.get(); }

    // Reads the volume on the calling thread and publishes on this object's thread.
    void updateStorageInfo();
    bool hasEnoughSpace(qint64 bytes) const;
    StorageWarningLevel currentWarningLevel() const;
    void checkStorageWarnings();

    QString formattedTotalSpace() const;
    QString formattedUsedSpace() const;
    QString formattedFreeSpace() const;

    // Allocated bytes in the cache folders, hidden entries left out.
    qint64 cacheSize() const;
    // Empties the cache folders on a worker thread, without following symbolic links, then
    // refreshes; answers the bytes freed.
    QCoro::Task<qint64> clearCache();

    // A byte count in megabytes or gigabytes (decimal units), e.g. "5 MB", "1.5 GB".
    static QString displayText(qint64 bytes);
    // The allocated size of a folder's entries; nothing when an entry cannot be measured.
    static std::optional<qint64> directorySize(const QString& folder);

Q_SIGNALS:
    void totalSpaceChanged();
    void usedSpaceChanged();
    void freeSpaceChanged();
    void usagePercentageChanged();

private:
    void publish(qint64 total, qint64 available);

    Environment environment_;
    qint64 totalSpace_ = 0;
    qint64 usedSpace_ = 0;
    qint64 freeSpace_ = 0;
    double usagePercentage_ = 0;
    std::unique_ptr<QTimer> storageCheckTimer_;
};

} // namespace orvane
