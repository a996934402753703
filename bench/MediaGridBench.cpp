// A screen of media cards: a grid of 300 cards whose posters are 2000 × 3000 JPEGs served
// from 127.0.0.1, measured until every visible poster shows, with the growth of resident
// memory. Against two anchors in the same round: the same grid of plain Qt Quick pictures
// and titles (the same download, decode, upload and drawing, without the cards: the target,
// at most 1.5x in time and memory), and QImageReader decoding the same files at the card's
// size (the decode alone, for scale).
//
// On OpenGL (the default; run under `xvfb-run -a -s "-screen 0 1920x1080x24"`) or with
// `software`, Qt's software scene graph offscreen.
//
//   media_grid_bench [rounds] [opengl|software]     rounds counted after a warm-up round (3)

#include "BenchRenderer.h"
#include "core/platform/ProcessMemory.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/MediaItem.h"

#include <httplib.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

using namespace orvane;

namespace {

constexpr int cardCount = 300;
constexpr int distinctPosters = 12;
constexpr QSize cardSize(219, 332);

// Noisy content, so the JPEG is as large as a real poster's.
QByteArray makePoster(int seed)
{
    QImage image(2000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 2000, 3000);
    gradient.setColorAt(0, QColor::fromHsv(seed * 29 % 360, 160, 220));
    gradient.setColorAt(1, QColor::fromHsv(seed * 53 % 360, 200, 60));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(seed);
    for (int i = 0; i < 4000; ++i) {
        painter.fillRect(random.bounded(2000), random.bounded(3000), random.bounded(8, 120),
                         random.bounded(8, 120), QColor::fromRgb(random.generate()));
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

qint64 resident()
{
    const auto memory = ProcessMemory::read();
    return memory ? memory->resident : 0;
}

// Each round asks for addresses of its own: the image loader keeps decoded pictures in memory
// by address, and a later round must not find the posters of an earlier one there.
MediaItem cardItem(int index, int port, int round)
{
    ORVXMediaModel record;
    record.id = QString::number(index);
    record.title = QStringLiteral("Poster %1").arg(index);
    record.image = std::make_shared<ORVXImageModel>();
    record.image->primary =
        QStringLiteral("http://127.0.0.1:%1/poster/%2/%3.jpg").arg(port).arg(round).arg(index);
    return MediaItem(record);
}

struct Figures
{
    double milliseconds = 0;
    qint64 growth = 0;
};

// QImageReader on the same bytes at the size the card asks for, one after another, as
// the image loader's single reader thread does.
Figures decodeDirectly(const std::vector<QByteArray>& posters, int count)
{
    malloc_trim(0);
    const qint64 before = resident();
    QElapsedTimer timer;
    timer.start();
    std::vector<QImage> kept;
    for (int i = 0; i < count; ++i) {
        QByteArray bytes = posters[size_t(i % distinctPosters)];
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize full = reader.size();
        reader.setScaledSize(full.scaled(cardSize, Qt::KeepAspectRatioByExpanding));
        kept.push_back(reader.read());
    }
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    // Both sides return freed heap before the reading: what is counted is memory still in use
    // (downloaded bytes are freed once decoded), not what the allocator keeps for later.
    malloc_trim(0);
    Figures figures{milliseconds, resident() - before};
    kept.clear();
    malloc_trim(0);
    return figures;
}

// The artwork images below `item` in the visual tree. A view's delegates are its content
// item's children, not QObject children of the view, so findChildren never sees them.
void collectArtwork(QQuickItem* item, QList<QQuickItem*>& images)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == QLatin1String("artworkImage"))
            images.append(child);
        collectArtwork(child, images);
    }
}

// A screen-filling grid of the items, 8 by 3 cells on screen, showing `cells`.
QByteArray gridQml(const char* imports, const char* cells)
{
    return QByteArray("import QtQuick\n") + imports +
           "GridView {\n"
           "    width: 1920; height: 1080\n"
           "    cellWidth: 240; cellHeight: 400\n"
           "    cacheBuffer: 0\n"
           "    property var items: []\n"
           "    model: items\n" +
           cells + "}\n";
}

// The media grid as a page shows it.
const QByteArray cardGrid = gridQml("import Orvane.Components\n", R"(
    MediaItemTemplate.style: MediaItemCardStyle {}
    delegate: MediaItemTemplateView { item: modelData }
)");

// The anchor: the same grid of posters, each with its title, in plain Qt Quick items.
const QByteArray bareGrid = gridQml("", R"(
    delegate: Item {
        width: 219; height: 380
        Image {
            objectName: "artworkImage"
            width: 219; height: 332
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(219, 332)
            source: modelData.primaryImage
        }
        Text {
            y: 340; width: 219
            text: modelData.title
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 28
        }
    }
)");

// A grid shown in a window of its own; done when every visible card's poster is ready.
// Each run has an engine of its own: the image loader's thread keeps the network manager it
// made first for the engine's whole life, so a network factory (and its disk cache) cannot
// be swapped under a running engine.
Figures showGrid(const QByteArray& qml, int port, int round, const QString& cacheFolder, int* visibleCount)
{
    ImageNetworkFactory network(cacheFolder);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setNetworkAccessManagerFactory(&network);
    QQuickWindow window;
    window.resize(1920, 1080);
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("grid.qml")));
    std::unique_ptr<QQuickItem> grid(qobject_cast<QQuickItem*>(component.create()));
    if (!grid) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    grid->setParentItem(window.contentItem());
    // The growth counted is that of the cards and their posters, not of the engine, the
    // window and its buffers, which every page pays whatever it shows: the empty window has
    // drawn a frame before the reading.
    bool drawn = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { drawn = true; });
    window.show();
    QElapsedTimer waiting;
    waiting.start();
    while (!drawn && waiting.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    malloc_trim(0);
    const qint64 before = resident();

    QVariantList items;
    for (int i = 0; i < cardCount; ++i)
        items.append(QVariant::fromValue(cardItem(i, port, round)));
    QElapsedTimer timer;
    timer.start();
    grid->setProperty("items", items);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QList<QQuickItem*> images;
        collectArtwork(grid.get(), images);
        int ready = 0;
        int visible = 0;
        for (QQuickItem* image : images) {
            const QRectF area = image->mapRectToScene(QRectF(0, 0, image->width(), image->height()));
            if (!area.intersects(QRectF(0, 0, 1920, 1080)))
                continue;
            ++visible;
            ready += image->property("status").toInt() == 1 ? 1 : 0;
        }
        if (visible > 0 && ready == visible) {
            *visibleCount = visible;
            break;
        }
        if (timer.elapsed() > 120000) {
            std::fprintf(stderr, "posters did not all show: %d of %d visible ready\n", ready, visible);
            for (QQuickItem* image : images) {
                std::fprintf(stderr, "  status %d, %gx%g, %s\n", image->property("status").toInt(),
                             image->width(), image->height(),
                             qPrintable(image->property("source").toString()));
            }
            std::exit(1);
        }
    }
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    // Both sides return freed heap before the reading: what is counted is memory still in use
    // (downloaded bytes are freed once decoded), not what the allocator keeps for later.
    malloc_trim(0);
    Figures figures{milliseconds, resident() - before};
    grid.reset();
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!bench::chooseRenderer(argc > 2 ? argv[2] : nullptr))
        return 1;
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    std::vector<QByteArray> posters;
    for (int i = 0; i < distinctPosters; ++i)
        posters.push_back(makePoster(i + 1));
    std::printf("poster JPEG: 2000x3000, %lld KiB on average\n",
                qint64(std::accumulate(posters.begin(), posters.end(), qsizetype(0),
                                       [](qsizetype sum, const QByteArray& b) { return sum + b.size(); }) /
                       distinctPosters / 1024));

    httplib::Server server;
    server.Get(R"(/poster/\d+/(\d+)\.jpg)",
               [&](const httplib::Request& request, httplib::Response& response) {
                   const QByteArray& bytes = posters[size_t(std::stoi(request.matches[1]) % distinctPosters)];
                   response.set_content(bytes.constData(), size_t(bytes.size()), "image/jpeg");
               });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    std::vector<double> gridTimes, bareTimes, directTimes;
    std::vector<qint64> gridGrowth, bareGrowth, directGrowth;
    // Round 0 warms up and is not counted: the first grid of a process loads the card types and
    // their modules, which no later grid pays again, and with three rounds it would take the
    // median's place.
    for (int round = 0; round <= rounds; ++round) {
        // Each grid a cold disk cache and addresses of its own; which goes first alternates.
        const auto show = [&](const QByteArray& qml, int run, int* visible) {
            QTemporaryDir cache;
            return showGrid(qml, port, run, cache.filePath(QStringLiteral("images")), visible);
        };
        int visible = 0;
        int bareVisible = 0;
        Figures grid;
        Figures bare;
        if (round % 2 == 0) {
            grid = show(cardGrid, 2 * round, &visible);
            bare = show(bareGrid, 2 * round + 1, &bareVisible);
        } else {
            bare = show(bareGrid, 2 * round + 1, &bareVisible);
            grid = show(cardGrid, 2 * round, &visible);
        }
        const Figures direct = decodeDirectly(posters, visible);
        std::printf(
            "round %d%s: %d visible posters; grid %.1f ms, +%lld KiB; bare grid (%d posters) %.1f ms, "
            "+%lld KiB; QImageReader %.1f ms, +%lld KiB\n",
            round, round == 0 ? " (warm-up, not counted)" : "", visible, grid.milliseconds,
            grid.growth / 1024, bareVisible, bare.milliseconds, bare.growth / 1024, direct.milliseconds,
            direct.growth / 1024);
        std::fflush(stdout);
        if (round == 0)
            continue;
        gridTimes.push_back(grid.milliseconds);
        bareTimes.push_back(bare.milliseconds);
        directTimes.push_back(direct.milliseconds);
        gridGrowth.push_back(grid.growth);
        bareGrowth.push_back(bare.growth);
        directGrowth.push_back(direct.growth);
    }
    const auto median = [](auto values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const auto ratio = [](double value, double anchor) { return value / std::max(1.0, anchor); };
    const double timeRatio = ratio(median(gridTimes), median(bareTimes));
    const double memoryRatio = ratio(double(median(gridGrowth)), double(median(bareGrowth)));
    std::printf(
        "median: grid %.1f ms, +%lld KiB; bare grid %.1f ms, +%lld KiB; QImageReader %.1f ms, +%lld KiB\n",
        median(gridTimes), median(gridGrowth) / 1024, median(bareTimes), median(bareGrowth) / 1024,
        median(directTimes), median(directGrowth) / 1024);
    std::printf("against the bare grid: time %.2fx, memory %.2fx (targets <= 1.5) %s; "
                "against decoding alone: time %.2fx, memory %.2fx\n",
                timeRatio, memoryRatio, timeRatio <= 1.5 && memoryRatio <= 1.5 ? "met" : "NOT MET",
                ratio(median(gridTimes), median(directTimes)),
                ratio(double(median(gridGrowth)), double(median(directGrowth))));

    server.stop();
    serving.join();
    return 0;
}
