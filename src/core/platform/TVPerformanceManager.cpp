/*
 * Loads pictures through a memory cache and empties that cache when the process uses too much
 * memory. A request is answered from the cache or downloaded on the manager's thread, decoded on a
 * pool thread, stored, and handed to the completion on the application's thread. Separately, a
 * timer reads the memory use and queues the ratio to publish(), which updates the properties and
 * compares it with two thresholds. A critical ratio and a system memory warning both end in
 * handleMemoryPressure(). The cache is shared with the decoding jobs, so it can outlive the
 * manager.
 */
#include "core/platform/TVPerformanceManager.h"

#include "core/net/ReplyGuard.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QThreadPool>

namespace orvane {

namespace {

// Completions always run on the application's thread, whoever asked.
void completeOnAppThread(TVPerformanceManager::ImageCompletion completion, std::optional<QImage> image)
{
    // Queued even when the caller is already on that thread, so the completion runs after the
    // calling code has returned to the event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completion = std::move(completion), image = std::move(image)] { completion(image); },
        Qt::QueuedConnection);
}

QNetworkRequest::Priority requestPriority(ImageLoadPriority priority)
{
    switch (priority) {
    case ImageLoadPriority::high:
        return QNetworkRequest::HighPriority;
    case ImageLoadPriority::low:
        return QNetworkRequest::LowPriority;
    case ImageLoadPriority::normal:
        break;
    }
    return QNetworkRequest::NormalPriority;
}

// Other schemes, such as file, and addresses without a host are turned away before any request is
// made.
bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

TVPerformanceManager::TVPerformanceManager(MemoryReader readMemory, QObject* parent)
    : QObject(parent)
    , readMemory_(readMemory ? std::move(readMemory) : MemoryReader([] { return ProcessMemory::read(); }))
    , imageCache_(std::make_shared<ImageCache>(imageCountLimit, imageCostLimit))
{
    // A download that delivers nothing for this long gives up, as a stalled one would never end.
    network_.setTransferTimeout(60 * 1000);
    setupImageCache();
    // Takes a first reading at once, but its result is queued, so no signal is sent from inside
    // the constructor.
    startMemoryMonitoring();
    NotificationCenter::defaultCenter().addObserver(
        memoryWarningNotification, this,
        [this](const QString&, const QVariantMap&) { handleMemoryWarning(); },
        NotificationCenter::Delivery::GuiThread);
}

TVPerformanceManager::~TVPerformanceManager() = default;

// The first call must come from the application's thread once the application object exists: the
// instance becomes its child, and Qt requires parent and child to share a thread.
TVPerformanceManager& TVPerformanceManager::shared()
{
    // Owned by the application, so that its timers end while there is still an event loop.
    static TVPerformanceManager* const instance = new TVPerformanceManager({}, QCoreApplication::instance());
    return *instance;
}

void TVPerformanceManager::setupImageCache()
{
    imageCache_->setCountLimit(imageCountLimit);
    imageCache_->setTotalCostLimit(imageCostLimit);
    // The text spells the limits out, so it has to be changed along with the constants.
    ORV_LOG(QStringLiteral("setupImageCache()"),
            QStringLiteral("Image cache configured: max 100 images, 50MB limit"));
}

void TVPerformanceManager::startMemoryMonitoring()
{
    // Calling this again reuses the timer and restarts its interval; after stopMemoryMonitoring()
    // a new one is made.
    if (!memoryMonitorTimer_) {
        memoryMonitorTimer_ = std::make_unique<QTimer>();
        memoryMonitorTimer_->setInterval(5 * 1000);
        connect(memoryMonitorTimer_.get(), &QTimer::timeout, this, &TVPerformanceManager::updateMemoryUsage);
    }
    memoryMonitorTimer_->start();
    // Without this the first value would come only after five seconds.
    updateMemoryUsage();
}

void TVPerformanceManager::stopMemoryMonitoring()
{
    memoryMonitorTimer_.reset();
}

void TVPerformanceManager::updateMemoryUsage()
{
    const std::optional<ProcessMemory> memory = readMemory_();
    // A failed reading keeps the last published values, and the check on physical prevents a
    // division by zero.
    if (!memory || memory->physical <= 0)
        return;
    const double ratio = double(memory->resident) / double(memory->physical);
    QMetaObject::invokeMethod(
        this, [this, ratio] { publish(ratio); }, Qt::QueuedConnection);
}

void TVPerformanceManager::publish(double ratio)
{
    memoryUsage_ = ratio;
    Q_EMIT memoryUsageChanged();
    const bool pressure = ratio > memoryWarningThreshold;
    // The pressure signal marks a crossing of the warning threshold in either direction, while
    // memoryUsageChanged goes out with every reading.
    if (pressure != isUnderMemoryPressure_) {
        isUnderMemoryPressure_ = pressure;
        Q_EMIT isUnderMemoryPressureChanged();
    }
    const int percent = int(ratio * 100);
    // Tested first, so that a ratio above both thresholds counts as critical. The images are
    // dropped again at each reading for as long as the ratio stays there.
    if (ratio > memoryCriticalThreshold) {
        ORV_LOG(QStringLiteral("updateMemoryUsage()"),
                QStringLiteral("⚠️ Critical memory usage: %1%").arg(percent));
        handleMemoryPressure();
    } else if (ratio > memoryWarningThreshold) {
        ORV_LOG(QStringLiteral("updateMemoryUsage()"),
                QStringLiteral("⚠️ High memory usage: %1%").arg(percent));
    }
}

void TVPerformanceManager::handleMemoryWarning()
{
    ORV_LOG(QStringLiteral("handleMemoryWarning()"),
            QStringLiteral("⚠️ Received memory warning from system"));
    handleMemoryPressure();
}

void TVPerformanceManager::handleMemoryPressure()
{
    // Downloads keep no response cache of their own, so the images are all there is to drop.
    imageCache_->removeAllObjects();
    NotificationCenter::defaultCenter().post(memoryPressureNotification);
    ORV_LOG(QStringLiteral("handleMemoryPressure()"),
            QStringLiteral("Cleared caches due to memory pressure"));
}

void TVPerformanceManager::loadImage(const QUrl& url, ImageLoadPriority priority, ImageCompletion completion)
{
    // Calling an empty std::function throws, so a no-op stands in and the paths below need no
    // check.
    if (!completion)
        completion = [](std::optional<QImage>) {};
    if (std::optional<QImage> cached = imageCache_->object(url.toString(QUrl::FullyEncoded))) {
        // A hit calls the completion right here, on the calling thread and before loadImage()
        // returns. The other outcomes arrive later, so callers must cope with both.
        completion(std::move(cached));
        return;
    }
    if (!isWebUrl(url)) {
        completeOnAppThread(std::move(completion), std::nullopt);
        return;
    }
    // The network manager may be used only on the thread it lives on, so calls from elsewhere are
    // queued to this object's thread.
    if (QThread::currentThread() == thread()) {
        download(url, priority, std::move(completion));
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, url, priority, completion = std::move(completion)]() mutable {
            download(url, priority, std::move(completion));
        },
        Qt::QueuedConnection);
}

void TVPerformanceManager::download(const QUrl& url, ImageLoadPriority priority, ImageCompletion completion)
{
    QNetworkRequest request(url);
    request.setPriority(requestPriority(priority));
    net::boundDecompression(request, net::pictureAnswerLimits, net::ReplyGuard::Body::leftInReply);
    // The request is copied by get(), so its priority and limits have to be set before this.
    QNetworkReply* reply = network_.get(request);
    // A server sending without end is cut off; the aborted reply delivers nothing.
    new net::ReplyGuard(reply, net::pictureAnswerLimits, net::ReplyGuard::Body::leftInReply, reply);
    connect(reply, &QNetworkReply::finished, this,
            [reply, key = url.toString(QUrl::FullyEncoded), cache = imageCache_,
             completion = std::move(completion)] {
                reply->deleteLater();
                // Without an HTTP status the attribute is empty and reads as 0, which fails the
                // range check below.
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // An error page may well be a picture ("not found" artwork); it is still no
                // image of this URL and must not be kept as one.
                const bool delivered =
                    reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
                QByteArray data = delivered ? reply->readAll() : QByteArray();
                // A failed download and an empty body are treated alike: the completion gets no
                // image and nothing is cached.
                if (data.isEmpty()) {
                    completeOnAppThread(completion, std::nullopt);
                    return;
                }
                // Decoding a large picture takes time and would hold up the event loop. The job
                // owns its data and copies of the rest, so it needs neither the reply nor the
                // manager.
                QThreadPool::globalInstance()->start([data = std::move(data), key, cache, completion] {
                    QImage image = QImage::fromData(data);
                    if (image.isNull()) {
                        completeOnAppThread(completion, std::nullopt);
                        return;
                    }
                    // Stored before the completion is queued, so that a repeated request made from
                    // there can find it.
                    cache->setObject(key, image, data.size());
                    completeOnAppThread(completion, std::move(image));
                });
            });
}

bool TVPerformanceManager::shouldPreload(qsizetype index, qsizetype visibleLower, qsizetype visibleUpper)
{
    // Both bounds are inclusive: with rows 10 to 20 visible, 5 to 25 qualify while 4 and 26 do
    // not. The list's own ends are not checked, so the index must be a real one.
    return visibleLower - 5 <= index && index <= visibleUpper + 5;
}

QString TVPerformanceManager::formattedMemoryUsage() const
{
    // One decimal is kept, so 0.4567 gives "45.7%"; the doubled sign prints a single percent sign.
    return QString::asprintf("%.1f%%", memoryUsage_ * 100);
}

std::pair<qint64, qint64> TVPerformanceManager::memoryInfo() const
{
    // Reads afresh instead of using the last published ratio, so the two may differ slightly.
    // Zeros mean that the reading failed.
    const std::optional<ProcessMemory> memory = readMemory_();
    if (!memory)
        return {0, 0};
    return {memory->resident, memory->physical};
}

} // namespace orvane

#include "moc_TVPerformanceManager.cpp"
