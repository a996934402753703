#pragma once

#include "core/platform/ImageCache.h"
#include "core/platform/ImageLoadPriority.h"
#include "core/platform/ProcessMemory.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

// Watches the app's memory footprint every five seconds, empties its caches when memory
// runs short, and loads images by URL through a small in-memory cache. The shared instance
// starts watching when it is first used.
class TVPerformanceManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double memoryUsage READ memoryUsage NOTIFY memoryUsageChanged)
    Q_PROPERTY(bool isUnderMemoryPressure READ isUnderMemoryPressure NOTIFY isUnderMemoryPressureChanged)
    Q_PROPERTY(QString formattedMemoryUsage READ formattedMemoryUsage NOTIFY memoryUsageChanged)

public:
    inline static const QString memoryPressureNotification = QStringLiteral("memoryPressureDetected");
    // Whoever learns that memory is short posts this; the manager then empties its caches.
    inline static const QString memoryWarningNotification =
        QStringLiteral("ApplicationDidReceiveMemoryWarning");

    static constexpr double memoryWarningThreshold = 0.8;
    static constexpr double memoryCriticalThreshold = 0.9;
    static constexpr qsizetype imageCountLimit = 100;
    static constexpr qint64 imageCostLimit = 50 * 1024 * 1024;

    using MemoryReader = std::function<std::optional<ProcessMemory>()>;
    using ImageCompletion = std::function<void(std::optional<QImage>)>;

    // An empty reader reads /proc/self/statm and the physical page count.
    explicit TVPerformanceManager(MemoryReader readMemory = {}, QObject* parent = nullptr);
    ~TVPerformanceManager() override;

    // Made on first use, which must be on the GUI thread; lives as long as the application.
    static TVPerformanceManager& shared();

    double memoryUsage() const { return memoryUsage_; }
    bool isUnderMemoryPressure() const { return isUnderMemoryPressure_; }
    const QTimer* memoryMonitorTimer() const { return memoryMonitorTimer_.get(); }
    ImageCache& imageCache() { return *imageCache_; }

    void setupImageCache();
    // Measures now and every five seconds; starting again restarts the one timer.
    void startMemoryMonitoring();
    void stopMemoryMonitoring();
    // Measures on the calling thread and publishes on this object's thread.
    void updateMemoryUsage();
    void handleMemoryWarning();
    void handleMemoryPressure();

    // A cached image is answered at once on the calling thread. Otherwise the image is
    // downloaded (http and https only) and the completion runs later on the application's
    // thread, with nothing when the download failed, the server answered with an error
    // status or the data is no image.
    void loadImage(const QUrl& url, ImageLoadPriority priority, ImageCompletion completion);

    // Whether the index lies within five items of the visible range (ends included).
    static bool shouldPreload(qsizetype index, qsizetype visibleLower, qsizetype visibleUpper);

    template <class T, class Predicate>
    static bool valuesMatch(const T& first, const T& second, Predicate&& orElse)
    {
        return first == second || std::forward<Predicate>(orElse)();
    }

    QString formattedMemoryUsage() const;
    // (resident bytes, physical bytes), or (0, 0) when they cannot be read.
    std::pair<qint64, qint64> memoryInfo() const;

Q_SIGNALS:
    void memoryUsageChanged();
    void isUnderMemoryPressureChanged();

private:
    void publish(double ratio);
    void download(const QUrl& url, ImageLoadPriority priority, ImageCompletion completion);

    MemoryReader readMemory_;
    double memoryUsage_ = 0;
    bool isUnderMemoryPressure_ = false;
    std::unique_ptr<QTimer> memoryMonitorTimer_;
    // Shared with decoding jobs, which may finish after the manager is gone.
    std::shared_ptr<ImageCache> imageCache_;
    QNetworkAccessManager network_;
};

} // namespace orvane
