/*
 * Checks TVPerformanceManager's memory watching and image loading, and the ImageCache under it.
 * Memory figures come from FakeMemory through the reader handed to the manager, so a test sets a
 * figure, calls measure() and then looks at the published usage, the log, the notifications and
 * the cache. Images come from a local FixtureHttpServer, whose request count tells a cached answer
 * from a fetched one. Results may arrive later, so most checks first wait on a condition.
 */
#include "core/platform/ImageCache.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/platform/TVPerformanceManager.h"
#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include <atomic>

using namespace orvane;

namespace {

// Memory numbers the test sets; the manager measures when it is made.
struct FakeMemory
{
    // Resident bytes first, physical second, so the starting usage is 100 / 1000 = 0.1. An empty
    // optional stands for a failed reading.
    std::optional<ProcessMemory> current = ProcessMemory{100, 1000};

    TVPerformanceManager::MemoryReader reader()
    {
        // The reader refers back to this object, so a FakeMemory must outlive its manager; the
        // tests declare it first for that reason.
        return [this] { return current; };
    }
};

QByteArray pngOf(QColor colour, QSize size = {32, 16})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

test::FixtureHttpServer::Response answer(int status, QByteArray body, QByteArray type = "image/png")
{
    test::FixtureHttpServer::Response response;
    response.status = status;
    response.headers.append({"Content-Type", type});
    response.body = std::move(body);
    return response;
}

// Loads and waits for the completion; nothing when none came.
std::optional<std::optional<QImage>> load(TVPerformanceManager& manager, const QUrl& url,
                                          ImageLoadPriority priority = ImageLoadPriority::normal)
{
    // Two levels: the outer one is filled when the completion runs, the inner one when it brought
    // an image. A failed load is thus a filled outer value holding an empty one.
    std::optional<std::optional<QImage>> result;
    manager.loadImage(url, priority, [&](std::optional<QImage> image) { result = std::move(image); });
    test::waitUntil([&] { return result.has_value(); });
    return result;
}

// Waits for the measurement made when the manager was made, then measures again.
void measure(TVPerformanceManager& manager)
{
    // Without this wait the measurement made at construction could still be outstanding and be
    // counted by the spy below in place of the requested one.
    ASSERT_TRUE(test::waitUntil([&] { return manager.memoryUsage() > 0; }));
    QSignalSpy published(&manager, &TVPerformanceManager::memoryUsageChanged);
    manager.updateMemoryUsage();
    ASSERT_TRUE(test::waitUntil([&] { return published.count() == 1; }));
}

} // namespace

TEST(PerformanceManager, MemoryThresholdsRaisePressureAndClearCaches)
{
    // 80% is still normal, 85% and 90% raise pressure with a logged warning, and 95% also empties
    // the cache and posts the notification.
    const struct
    {
        qint64 resident;
        bool pressure;
        // Null means that no line about memory usage may be logged.
        const char* line;
        bool cleared;
    } cases[] = {
        {500, false, nullptr, false},
        {800, false, nullptr, false},
        {850, true, "⚠️ High memory usage: 85%", false},
        {900, true, "⚠️ High memory usage: 90%", false},
        {950, true, "⚠️ Critical memory usage: 95%", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resident);
        FakeMemory memory;
        TVPerformanceManager manager(memory.reader());
        // One entry is enough to show clearing: the count afterwards is 1 if the cache was left
        // alone and 0 if it was emptied.
        manager.imageCache().setObject("https://example.invalid/a.png", QImage(4, 4, QImage::Format_RGB32),
                                       64);
        memory.current = ProcessMemory{c.resident, 1000};
        log::CaptureSink logs;
        int pressureNotices = 0;
        const auto token = NotificationCenter::defaultCenter().addObserver(
            TVPerformanceManager::memoryPressureNotification, nullptr,
            [&](const QString&, const QVariantMap&) { ++pressureNotices; });

        measure(manager);
        // The observer was added without a context object, so nothing ends it but its token. It
        // must go before `pressureNotices` leaves scope, because the default center lives on into
        // the next row.
        NotificationCenter::defaultCenter().removeObserver(token);
        EXPECT_DOUBLE_EQ(manager.memoryUsage(), c.resident / 1000.0);
        EXPECT_EQ(manager.isUnderMemoryPressure(), c.pressure);
        if (c.line) {
            EXPECT_TRUE(logs.contains(QString::fromUtf8(c.line)));
        } else {
            EXPECT_FALSE(logs.contains("memory usage"));
        }
        EXPECT_EQ(manager.imageCache().count(), c.cleared ? 0 : 1);
        EXPECT_EQ(pressureNotices, c.cleared ? 1 : 0);
        EXPECT_EQ(logs.contains("Cleared caches due to memory pressure"), c.cleared);
    }
}

TEST(PerformanceManager, AFailedMeasurementPublishesNothing)
{
    FakeMemory memory;
    TVPerformanceManager manager(memory.reader());
    ASSERT_TRUE(test::waitUntil([&] { return manager.memoryUsage() == 0.1; })) << "measured when made";
    // From here the reader returns nothing, as when the system gives no figures.
    memory.current.reset();
    QSignalSpy published(&manager, &TVPerformanceManager::memoryUsageChanged);
    manager.updateMemoryUsage();
    QCoreApplication::processEvents();
    EXPECT_EQ(published.count(), 0);
    // The last good value stays; a failed reading does not reset it to 0.
    EXPECT_DOUBLE_EQ(manager.memoryUsage(), 0.1);
    EXPECT_EQ(manager.memoryInfo(), (std::pair<qint64, qint64>{0, 0}));
    memory.current = ProcessMemory{3, 7};
    // The new pair shows up without an update or a wait: memoryInfo() asks the reader itself and
    // does not return the published figures. On failure it gave two zeros above.
    EXPECT_EQ(manager.memoryInfo(), (std::pair<qint64, qint64>{3, 7}));
}

TEST(PerformanceManager, MonitoringKeepsOneFiveSecondTimerAndHearsMemoryWarnings)
{
    FakeMemory memory;
    TVPerformanceManager manager(memory.reader());
    const QTimer* timer = manager.memoryMonitorTimer();
    ASSERT_NE(timer, nullptr);
    // The timer runs although the test has not started it, so the constructor begins monitoring.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    manager.startMemoryMonitoring();
    // A second start must keep the running timer; a further one would double the measurements.
    EXPECT_EQ(manager.memoryMonitorTimer(), timer);
    manager.stopMemoryMonitoring();
    EXPECT_EQ(manager.memoryMonitorTimer(), nullptr);

    manager.imageCache().setObject("k", QImage(2, 2, QImage::Format_RGB32), 16);
    log::CaptureSink logs;
    // Posted after monitoring was stopped, so hearing the system's warning does not depend on the
    // timer.
    NotificationCenter::defaultCenter().post(TVPerformanceManager::memoryWarningNotification);
    ASSERT_TRUE(test::waitUntil([&] { return manager.imageCache().count() == 0; }));
    EXPECT_TRUE(logs.contains("⚠️ Received memory warning from system"));
}

TEST(PerformanceManager, TheSystemMeasurementReadsThisProcess)
{
    const std::optional<ProcessMemory> memory = ProcessMemory::read();
    ASSERT_TRUE(memory.has_value());
    EXPECT_GT(memory->resident, 0);
    EXPECT_GT(memory->physical, memory->resident);

    // The second field is the resident page count: 250 pages of 4096 bytes give 1024000. A missing
    // second field or one that is no number gives no value, as the next two lines check.
    EXPECT_EQ(ProcessMemory::residentBytes("1000 250 30 4 0 500 0\n", 4096), 250 * 4096);
    EXPECT_FALSE(ProcessMemory::residentBytes("1000", 4096).has_value());
    EXPECT_FALSE(ProcessMemory::residentBytes("1000 x 30", 4096).has_value());
    EXPECT_FALSE(ProcessMemory::read("/nonexistent/statm").has_value());
}

TEST(PerformanceManager, ASecondLoadOfAnImageMakesNoRequest)
{
    test::FixtureHttpServer server;
    server.on("GET", "/poster.png", answer(200, pngOf(Qt::red)));
    FakeMemory memory;
    TVPerformanceManager manager(memory.reader());

    const auto first = load(manager, server.url("/poster.png"), ImageLoadPriority::high);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(first->has_value());
    EXPECT_EQ((*first)->size(), QSize(32, 16));
    EXPECT_EQ(QColor((*first)->pixel(3, 3)), QColor(Qt::red));
    EXPECT_EQ(server.requestCount(), 1);
    // An entry's cost is the size of the encoded download, not of the decoded pixels. Encoding the
    // same picture again gives the same number of bytes to compare with.
    EXPECT_EQ(manager.imageCache().totalCost(), pngOf(Qt::red).size());

    // A cached image is answered at once, on the calling thread.
    std::optional<QImage> second;
    manager.loadImage(server.url("/poster.png"), ImageLoadPriority::low,
                      [&](std::optional<QImage> image) { second = std::move(image); });
    // There is no wait between the call and this check, so the completion must have run inside
    // loadImage().
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->size(), QSize(32, 16));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(PerformanceManager, FailedOrUnusableDownloadsGiveNothingAndAreNotCached)
{
    test::FixtureHttpServer server;
    // A server's "not found" artwork is still no image of the asked URL.
    server.on("GET", "/missing.png", answer(404, pngOf(Qt::gray)));
    server.on("GET", "/broken.png", answer(200, "this is no image"));
    server.on("GET", "/empty.png", answer(200, {}));
    FakeMemory memory;
    TVPerformanceManager manager(memory.reader());

    for (const char* path : {"/missing.png", "/broken.png", "/empty.png"}) {
        SCOPED_TRACE(path);
        // The round number is also the number of requests expected so far, since a failure that
        // was remembered would leave the second round without one.
        for (int round = 1; round <= 2; ++round) {
            const auto result = load(manager, server.url(path));
            ASSERT_TRUE(result.has_value()) << "the completion always comes";
            EXPECT_FALSE(result->has_value());
            EXPECT_EQ(server.requestsTo(path).size(), round) << "nothing was cached";
        }
    }
    EXPECT_EQ(manager.imageCache().count(), 0);

    // Only web addresses are fetched.
    const qsizetype requests = server.requestCount();
    // A local file, inline data and an empty URL must each complete with no image and leave the
    // server's request count unchanged.
    for (const QUrl& url : {QUrl("file:///etc/hostname"), QUrl("data:image/png;base64,AAAA"), QUrl()}) {
        const auto result = load(manager, url);
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->has_value());
    }
    EXPECT_EQ(server.requestCount(), requests);
}

TEST(ImageCache, KeepsTheMostRecentlyUsedWithinCountAndCost)
{
    ImageCache cache(TVPerformanceManager::imageCountLimit, TVPerformanceManager::imageCostLimit);
    const QImage image(1, 1, QImage::Format_RGB32);
    // Fills the cache to its count limit with entries of cost 1, "0" being the oldest.
    for (int i = 0; i < 100; ++i)
        cache.setObject(QString::number(i), image, 1);
    // Reading counts as use, so this moves "0" to the front and leaves "1" as the next to go.
    ASSERT_TRUE(cache.object("0").has_value()); // now the most recent
    cache.setObject("100", image, 1);
    EXPECT_EQ(cache.count(), 100);
    EXPECT_TRUE(cache.object("0").has_value());
    EXPECT_FALSE(cache.object("1").has_value()) << "the least recently used went first";

    // The 100 entries of cost 1 and this one would come to 50 bytes over 50 MiB, so older entries
    // have to make room.
    cache.setObject("big", image, 50 * 1024 * 1024 - 50);
    EXPECT_LE(cache.totalCost(), TVPerformanceManager::imageCostLimit);
    EXPECT_TRUE(cache.object("big").has_value());
    // One byte over 50 MiB on its own: no eviction could make it fit, so it is not kept.
    cache.setObject("too big", image, 50 * 1024 * 1024 + 1);
    EXPECT_FALSE(cache.object("too big").has_value());

    // Stores under a key already in use, with a much smaller cost.
    cache.setObject("big", image, 10);
    EXPECT_TRUE(cache.object("big").has_value());
    cache.removeAllObjects();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.totalCost(), 0);
}

TEST(PerformanceManager, SmallHelpers)
{
    const struct
    {
        // The range 10 to 20 is widened by five at both ends, inclusive: 5 and 25 pass, 4 and 26
        // do not.
        qsizetype index;
        bool preload;
    } cases[] = {{5, true}, {15, true}, {25, true}, {4, false}, {26, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TVPerformanceManager::shouldPreload(c.index, 10, 20), c.preload) << c.index;

    FakeMemory memory;
    memory.current = ProcessMemory{4567, 10000};
    TVPerformanceManager manager(memory.reader());
    ASSERT_TRUE(test::waitUntil([&] { return manager.memoryUsage() > 0; }));
    // 4567 / 10000 is 45.67%, rounded to one decimal.
    EXPECT_EQ(manager.formattedMemoryUsage(), "45.7%");

    int asked = 0;
    // The comma expression counts the question and then answers it. Equal values match without
    // asking, so the false answer has no effect and `asked` stays 0.
    EXPECT_TRUE(TVPerformanceManager::valuesMatch(3, 3, [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(TVPerformanceManager::valuesMatch(3, 4, [&] { return ++asked, true; }));
    EXPECT_FALSE(
        TVPerformanceManager::valuesMatch(QString("a"), QString("b"), [&] { return ++asked, false; }));
    // Both unequal pairs asked once, and the callback's answer became the result.
    EXPECT_EQ(asked, 2);
}
