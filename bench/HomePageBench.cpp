// The home page over a full home: 10 libraries of 20 items, 20 resume items and 10
// recommendations, every picture a 1000 × 1500 PNG poster served from 127.0.0.1.
//
// Two figures, each against a target:
// - frames from assigning the data to the first frame in which every card on screen has its
//   final place (the layout the page settles on): at most 3;
// - growth of resident memory once the remote has moved down through every row and the
//   pictures on screen have arrived, against the same run with every poster served at the
//   poster card's size (219 × 332, the same shape): at most 1.25×.
// Rounds alternate the two poster sizes; each run has its own engine, window, disk cache and
// addresses, so nothing decoded or cached by one run is found by the next.
//
// What the page asks of the renderer, beside those:
// - the offscreen layers (items drawn into a texture of their own) on the settled page;
// - frames drawn and CPU time in 10 s of rest with the carousel paused: target 0 frames and
//   under 1 % of a core;
// - Right along a row: the time to the first frame after the key (split into the key's
//   handling, the wait for the frame, synchronisation and drawing), and to the last frame
//   before the page rests, against a bare screen of plain pictures and titles laid out as the
//   page shows them (interleaved): first frame at most 1.5x the bare screen's. A bare row of
//   posters alone is measured too, for comparison with earlier figures;
// - what a frame of each screen costs at rest, drawn again unchanged.
// On OpenGL (the default; run under `xvfb-run -a -s "-screen 0 1920x1080x24"`) or with
// `software`, Qt's software scene graph offscreen.
//
//   home_page_bench [rounds] [opengl|software]

#include "BenchClock.h"
#include "BenchRenderer.h"
#include "SyntheticPicture.h"

#include "components/CarouselController.h"

#include "core/platform/ProcessMemory.h"
#include "model/ORVXAlbumModel.h"
#include "model/ORVXMediaModel.h"
#include "shell/AppTheme.h"
#include "shell/CarouseViewModel.h"
#include "shell/HomePageData.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/LargeBufferHeap.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

using namespace orvane;

namespace {

constexpr int libraryCount = 10;
constexpr int itemsPerLibrary = 20;
constexpr int resumeCount = 20;
constexpr int recommendationCount = 10;
constexpr int distinctPosters = 8;
constexpr QSize largePoster(1000, 1500);
constexpr QSize cardPoster(219, 332);
constexpr QRectF stage(0, 0, 1920, 1080);
constexpr int frameTarget = 3;
constexpr double memoryTarget = 1.25;
constexpr int idleFrameTarget = 0;
constexpr double idleCoreTarget = 0.01;
constexpr double firstFrameRatioTarget = 1.5;
constexpr int restMilliseconds = 10000;
constexpr int rightPresses = 5;
// No frame for this long after a key: the page rests.
constexpr int quietMilliseconds = 400;

// A poster-like picture: a gradient, shapes and a little grain, so the PNG weighs what a
// real poster's does.
QByteArray makePoster(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(seed * 41 % 360, 150, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 67 % 360, 200, 50));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random{quint32(seed)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 300; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate()));
        painter.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())),
                            random.bounded(size.width() / 8) + 4, random.bounded(size.height() / 8) + 4);
    }
    painter.end();
    bench::addGrain(image, random, 4);
    return bench::encodedPicture(image, "PNG");
}

qint64 resident()
{
    malloc_trim(0);
    const auto memory = ProcessMemory::read();
    return memory ? memory->resident : 0;
}

// Every address of a run is its own ("/<run>/<kind>/<n>/<picture>.png"), so the image
// loader's memory and disk caches of an earlier run hold none of them.
class Home
{
public:
    Home(int port, int run)
        : port_(port)
        , run_(run)
    {}

    ORVXMediaModel item(const QString& kind, int index, const QString& type) const
    {
        ORVXMediaModel media;
        media.id = QStringLiteral("%1-%2").arg(kind).arg(index);
        media.title = QStringLiteral("%1 %2").arg(kind).arg(index);
        media.type = type;
        media.productionYear = QString::number(2000 + index % 25);
        media.overview = QStringLiteral("A story told over two hours, item %1.").arg(index);
        media.image = std::make_shared<ORVXImageModel>();
        media.image->primary = address(kind, index, QStringLiteral("primary"));
        media.image->backdrop = address(kind, index, QStringLiteral("backdrop"));
        return media;
    }

    void fill(HomePageData& data, CarouseViewModel& carousel) const
    {
        QList<ORVXAlbumModel> libraries;
        QList<QList<ORVXMediaModel>> latest;
        for (int library = 0; library < libraryCount; ++library) {
            ORVXAlbumModel album;
            album.id = QStringLiteral("library-%1").arg(library);
            album.title = QStringLiteral("Library %1").arg(library);
            album.type = QStringLiteral("movies");
            libraries.append(album);
            QList<ORVXMediaModel> items;
            for (int i = 0; i < itemsPerLibrary; ++i)
                items.append(item(QStringLiteral("latest%1").arg(library), i, QStringLiteral("Movie")));
            latest.append(items);
        }
        QList<ORVXMediaModel> resume;
        for (int i = 0; i < resumeCount; ++i) {
            ORVXMediaModel media = item(QStringLiteral("resume"), i,
                                        i % 2 ? QStringLiteral("Episode") : QStringLiteral("Movie"));
            media.userData = ORVXMediaUserData{};
            media.userData->playedPercentage = (i + 1) / double(resumeCount + 1);
            resume.append(media);
        }
        QList<ORVXMediaModel> recommendations;
        for (int i = 0; i < recommendationCount; ++i)
            recommendations.append(item(QStringLiteral("recommended"), i, QStringLiteral("Movie")));

        // In the order the store's home load assigns them.
        data.setAlbums(libraries);
        data.setAlbumMedias(latest);
        data.setResumeMedias(resume);
        data.setRecommendationMedias(recommendations);
        carousel.setRecommendationMedias(recommendations);
    }

private:
    QString address(const QString& kind, int index, const QString& picture) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2/%3/%4/%5.png")
            .arg(port_)
            .arg(run_)
            .arg(kind)
            .arg(index)
            .arg(picture);
    }

    int port_;
    int run_;
};

void collect(QQuickItem* item, const std::function<void(QQuickItem*)>& visit)
{
    for (QQuickItem* child : item->childItems()) {
        visit(child);
        collect(child, visit);
    }
}

// Where the item shows on the stage, cut by every clipping item above it; empty when it
// does not show.
QRectF shownArea(QQuickItem* item)
{
    if (!item->isVisible())
        return {};
    QRectF area = item->mapRectToScene(item->boundingRect()).intersected(stage);
    for (QQuickItem* above = item->parentItem(); above && !area.isEmpty(); above = above->parentItem()) {
        if (above->clip())
            area = area.intersected(above->mapRectToScene(above->boundingRect()));
    }
    return area;
}

bool isCard(const QQuickItem* item)
{
    static const QStringList names{QStringLiteral("sectionCard"),  QStringLiteral("continueWatchingCard"),
                                   QStringLiteral("carouselCard"), QStringLiteral("columnCard0"),
                                   QStringLiteral("columnCard1"),  QStringLiteral("columnCard2")};
    return names.contains(item->objectName());
}

// The cards on screen with their places, in tree order.
using Layout = std::vector<std::pair<QQuickItem*, QRect>>;

Layout cardsOnScreen(QQuickItem* root)
{
    Layout layout;
    collect(root, [&](QQuickItem* item) {
        if (!isCard(item))
            return;
        const QRectF area = shownArea(item);
        if (!area.isEmpty())
            layout.emplace_back(item, item->mapRectToScene(item->boundingRect()).toAlignedRect());
    });
    return layout;
}

// The pictures that failed to load, anywhere on the page.
int failedPictures(QQuickItem* root)
{
    int failed = 0;
    collect(root, [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("artworkImage") &&
            QQmlProperty::read(item, QStringLiteral("status")).toInt() == 3)
            ++failed;
    });
    return failed;
}

// Every poster on screen either shown or given up on.
bool picturesSettled(QQuickItem* root)
{
    bool settled = true;
    collect(root, [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("artworkImage") && !shownArea(item).isEmpty() &&
            QQmlProperty::read(item, QStringLiteral("status")).toInt() == 2)
            settled = false;
    });
    return settled;
}

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Sleeps in the event loop, so the process's own CPU time is what the page costs.
void pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Items the renderer draws into a texture of their own before drawing the frame.
int offscreenLayers(QQuickItem* root)
{
    int layers = 0;
    collect(root, [&](QQuickItem* item) {
        if (QQmlProperty::read(item, QStringLiteral("layer.enabled")).toBool() ||
            item->inherits("QQuickShaderEffectSource"))
            ++layers;
    });
    return layers;
}

// The frames a window draws, with their times.
class FrameLog
{
public:
    explicit FrameLog(QQuickWindow& window)
    {
        clock_.start();
        const auto stamp = [this](std::vector<qint64>& into) {
            return [this, &into] { into.push_back(clock_.nsecsElapsed()); };
        };
        connections_ = {
            QObject::connect(&window, &QQuickWindow::frameSwapped, &window, stamp(frames_)),
            QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, stamp(syncs_),
                             Qt::DirectConnection),
            QObject::connect(&window, &QQuickWindow::beforeRendering, &window, stamp(renders_),
                             Qt::DirectConnection),
        };
    }
    ~FrameLog()
    {
        for (const auto& connection : connections_)
            QObject::disconnect(connection);
    }

    qint64 now() const { return clock_.nsecsElapsed(); }
    int since(qint64 start) const
    {
        return int(
            std::count_if(frames_.begin(), frames_.end(), [&](qint64 frame) { return frame >= start; }));
    }

    // After a key at `start`: milliseconds to the first frame and to the last one before the
    // window rested for quietMilliseconds; -1 when nothing was drawn.
    std::pair<double, double> response(qint64 start)
    {
        waitFor(
            [&] {
                const qint64 last = frames_.empty() || frames_.back() < start ? start : frames_.back();
                return now() - last > qint64(quietMilliseconds) * 1000000;
            },
            10000);
        const auto first =
            std::find_if(frames_.begin(), frames_.end(), [&](qint64 frame) { return frame >= start; });
        if (first == frames_.end())
            return {-1, -1};
        return {double(*first - start) / 1e6, double(frames_.back() - start) / 1e6};
    }

    // Where the first frame after `start` spent its time, up to the points given: the key's
    // handling up to `handled`, then the wait for the frame, the layout and synchronisation,
    // and the drawing up to the swap.
    struct Phases
    {
        double handling = 0;
        double waiting = 0;
        double synchronising = 0;
        double drawing = 0;
    };
    Phases phases(qint64 start, qint64 handled) const
    {
        const auto after = [](const std::vector<qint64>& stamps, qint64 from) {
            const auto it = std::find_if(stamps.begin(), stamps.end(), [&](qint64 t) { return t >= from; });
            return it == stamps.end() ? from : *it;
        };
        const qint64 sync = after(syncs_, handled);
        const qint64 render = after(renders_, sync);
        const qint64 swap = after(frames_, render);
        return {double(handled - start) / 1e6, double(sync - handled) / 1e6, double(render - sync) / 1e6,
                double(swap - render) / 1e6};
    }

private:
    QElapsedTimer clock_;
    std::vector<qint64> frames_;
    std::vector<qint64> syncs_;
    std::vector<qint64> renders_;
    std::vector<QMetaObject::Connection> connections_;
};

struct Response
{
    std::vector<double> first;
    std::vector<double> settled;
};

// The named items from the window down to the one holding the remote's focus.
QString focusPath(QQuickWindow& window)
{
    QStringList names;
    for (QQuickItem* item = window.activeFocusItem(); item; item = item->parentItem()) {
        if (!item->objectName().isEmpty())
            names.prepend(item->objectName());
    }
    return names.join(QLatin1Char('/'));
}

// Presses Right rightPresses times, each once the window rests, and logs the responses.
void pressRight(QQuickWindow& window, Response& into)
{
    std::printf("  Right from %s\n", qPrintable(focusPath(window)));
    FrameLog log(window);
    log.response(log.now());
    for (int press = 0; press < rightPresses; ++press) {
        const qint64 start = log.now();
        QTest::keyClick(&window, Qt::Key_Right);
        const qint64 handled = log.now();
        const auto [first, settled] = log.response(start);
        const FrameLog::Phases phases = log.phases(start, handled);
        if (first >= 0) {
            into.first.push_back(first);
            into.settled.push_back(settled);
        }
        std::printf("    %.1f / %.1f ms (key %.1f, wait %.1f, sync %.1f, draw %.1f)\n", first, settled,
                    phases.handling, phases.waiting, phases.synchronising, phases.drawing);
    }
}

// The time to draw the window again unchanged, from the request to the swap: what any frame
// of this screen costs the renderer, whatever moved. The median of a few.
double frameCost(QQuickWindow& window)
{
    FrameLog log(window);
    std::vector<double> costs;
    for (int i = 0; i < 9; ++i) {
        pause(50);
        const qint64 start = log.now();
        window.update();
        const auto [first, settled] = log.response(start);
        if (first >= 0)
            costs.push_back(first);
    }
    std::sort(costs.begin(), costs.end());
    return costs.empty() ? -1 : costs[costs.size() / 2];
}

struct Run
{
    int frames = 0;
    int cards = 0;
    int rows = 0;
    qint64 growth = 0;
    int layers = 0;
    int idleFrames = 0;
    double idleCore = 0;
    // A frame of the page at rest, drawn again unchanged.
    double frame = 0;
};

Run showHome(int port, int run, const QString& cacheFolder, Response& right)
{
    ImageNetworkFactory network(cacheFolder);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setNetworkAccessManagerFactory(&network);
    HomePageData data;
    CarouseViewModel carousel;
    AppTheme theme;
    theme.setViewport(QSizeF(stage.size()));
    QQuickWindow window;
    window.resize(stage.size().toSize());
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvane.Pages\n"
                      "FocusScope { width: 1920; height: 1080; focus: true\n"
                      "  property var stageData; property var stageCarousel; property var stageTheme\n"
                      "  HomePage { objectName: 'page'; focus: true; homeData: stageData;\n"
                      "    carouselModel: stageCarousel; theme: stageTheme }\n"
                      "}\n",
                      QUrl(QStringLiteral("homeBench.qml")));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.createWithInitialProperties({
        {QStringLiteral("stageData"), QVariant::fromValue(&data)},
        {QStringLiteral("stageCarousel"), QVariant::fromValue(&carousel)},
        {QStringLiteral("stageTheme"), QVariant::fromValue(&theme)},
    })));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    root->setParentItem(window.contentItem());
    window.show();
    window.requestActivate();
    // What an empty page costs is paid whatever the page shows; it is not counted.
    pause(300);
    const qint64 before = resident();

    // Each frame's cards on screen, taken after the frame's layout, before it is drawn.
    std::vector<Layout> frames;
    const auto connection = QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [&] { frames.push_back(cardsOnScreen(root.get())); }, Qt::DirectConnection);
    Home(port, run).fill(data, carousel);
    // The layout the page settles on: the last frame's, a while later. Pictures arriving do
    // not move cards, and the carousel's first turn comes only after 5 s.
    QElapsedTimer settling;
    settling.start();
    waitFor([&] { return settling.elapsed() > 1500 && frames.size() >= 5; }, 4000);
    QObject::disconnect(connection);
    if (frames.empty() || frames.back() != cardsOnScreen(root.get())) {
        std::fprintf(stderr, "the page did not settle\n");
        std::exit(1);
    }
    const Layout settled = frames.back();
    // The first of the frames that already drew that layout and kept it.
    size_t first = frames.size();
    while (first > 0 && frames[first - 1] == settled)
        --first;
    Run figures;
    figures.frames = int(first) + 1;
    figures.cards = int(settled.size());

    // The remote down through every row, each row's pictures waited for.
    QQuickItem* page = root->findChild<QQuickItem*>(QStringLiteral("page"));
    QMetaObject::invokeMethod(page, "enterFirst");
    pause(100);
    QQuickItem* focused = nullptr;
    while (window.activeFocusItem() != focused && figures.rows < 100) {
        focused = window.activeFocusItem();
        ++figures.rows;
        waitFor([&] { return picturesSettled(root.get()); }, 60000);
        QTest::keyClick(&window, Qt::Key_Down);
        pause(300);
    }
    waitFor([&] { return picturesSettled(root.get()); }, 60000);
    pause(300);
    figures.growth = resident() - before;
    figures.layers = offscreenLayers(root.get());

    // Back to the first row, then along it.
    for (int row = 0; row < figures.rows; ++row)
        QTest::keyClick(&window, Qt::Key_Up);
    waitFor([&] { return picturesSettled(root.get()); }, 60000);
    QTest::keyClick(&window, Qt::Key_Down);
    waitFor([&] { return picturesSettled(root.get()); }, 60000);
    pressRight(window, right);
    figures.frame = frameCost(window);

    // At rest, the carousel paused: every fade and move has ended a second later.
    for (CarouselController* controller : root->findChildren<CarouselController*>())
        controller->setShown(false);
    pause(1000);
    {
        FrameLog log(window);
        const qint64 start = log.now();
        // The GUI thread, which with the basic render loop also draws, is the page's own cost;
        // the process's total also holds the picture server's threads polling their connections.
        const double cpu = bench::threadCpuMs();
        pause(restMilliseconds);
        figures.idleFrames = log.since(start);
        figures.idleCore = (bench::threadCpuMs() - cpu) / restMilliseconds;
    }
    // A picture that failed was never decoded: the memory figure would be too low.
    if (const int failed = failedPictures(root.get()); failed > 0) {
        std::fprintf(stderr, "%d pictures failed to load\n", failed);
        std::exit(1);
    }
    root.reset();
    return figures;
}

template <typename T>
T median(std::vector<T> values)
{
    if (values.empty())
        return T{};
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The anchors, in plain Qt Quick: the same posters at the card's size, a ring on the current
// one, Right moving along the first row, scrolled by the view's own highlight.
// - a bare row: one row of posters alone;
// - a bare screen: what the home page shows at that moment, in the same places: rows of
//   posters each with its title below, under the row's name, the first row at the top.
// The first frame after a key is a whole new frame of what is on screen, so only an anchor
// that shows as much draws as much.
enum class Anchor
{
    row,
    screen
};

QByteArray anchorQml(Anchor anchor, int port, int run)
{
    const QString poster =
        QStringLiteral("Image { objectName: 'artworkImage'; x: 8; y: 8; width: 219; height: 332\n"
                       "  asynchronous: true; fillMode: Image.PreserveAspectCrop\n"
                       "  sourceSize: Qt.size(219, 332)\n"
                       "  source: 'http://127.0.0.1:%1/%2/bare' + row + '/' + index + '/primary.png' }\n")
            .arg(port)
            .arg(run);
    const QString ring =
        QStringLiteral("Rectangle { anchors.fill: parent; color: 'transparent'; radius: 12\n"
                       "  border.width: 5\n"
                       "  border.color: parent.ListView.isCurrentItem ? 'white' : 'transparent' }\n");
    if (anchor == Anchor::row) {
        return (QStringLiteral("import QtQuick\n"
                               "ListView { width: 1920; height: 1080; focus: true; property int row: 0\n"
                               "  orientation: ListView.Horizontal; spacing: 24\n"
                               "  model: 20; highlightMoveDuration: 300\n"
                               "  delegate: Item { width: 235; height: 348\n") +
                poster + ring + QStringLiteral("  }\n}\n"))
            .toUtf8();
    }
    // The home page's rows: a 28-pixel name in a 72-pixel header, 16 below it the strip of
    // cards (8 of padding around each poster, its title under it), 32 between rows; the first
    // strip 60 from the top, as the page scrolls it.
    return (QStringLiteral("import QtQuick\n"
                           "FocusScope { width: 1920; height: 1080\n"
                           "  Column { y: -28; spacing: 32\n"
                           "    Repeater { model: 3\n"
                           "      Column { required property int index; readonly property int row: index\n"
                           "        spacing: 16; width: 1920\n"
                           "        Text { x: 80; height: 72; verticalAlignment: Text.AlignVCenter\n"
                           "          text: 'Library ' + row; color: 'white'\n"
                           "          font.pixelSize: 28; font.weight: Font.DemiBold }\n"
                           "        ListView { width: 1920; height: 392; focus: row === 0\n"
                           "          orientation: ListView.Horizontal; spacing: 12; leftMargin: 72\n"
                           "          model: 20; highlightMoveDuration: 200; cacheBuffer: 0\n"
                           "          delegate: Item { width: 235; height: 392\n") +
            poster +
            QStringLiteral("            Text { x: 13; y: 344; width: 209; topPadding: 4; text: 'Library ' + "
                           "row + ' ' + index\n"
                           "              horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight\n"
                           "              color: 'white'; font.pixelSize: 20 }\n") +
            ring + QStringLiteral("          }\n        }\n      }\n    }\n  }\n}\n"))
        .toUtf8();
}

void bareAnchor(Anchor anchor, int port, int run, const QString& cacheFolder, Response& right, double* frame)
{
    ImageNetworkFactory network(cacheFolder);
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&network);
    QQuickWindow window;
    window.resize(stage.size().toSize());
    QQmlComponent component(&engine);
    component.setData(anchorQml(anchor, port, run), QUrl(QStringLiteral("bareAnchor.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    root->setParentItem(window.contentItem());
    root->forceActiveFocus();
    window.show();
    window.requestActivate();
    waitFor([&] { return picturesSettled(root.get()); }, 60000);
    pause(300);
    pressRight(window, right);
    *frame = frameCost(window);
}

} // namespace

int main(int argc, char* argv[])
{
    // As the app does at start.
    keepLargeBuffersOffTheHeap();
    if (!bench::chooseRenderer(argc > 2 ? argv[2] : nullptr))
        return 1;
    // Frames are counted on the GUI thread, between layout and drawing.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    std::vector<QByteArray> large;
    std::vector<QByteArray> small;
    qsizetype largeBytes = 0;
    for (int i = 0; i < distinctPosters; ++i) {
        large.push_back(makePoster(largePoster, i + 1));
        small.push_back(makePoster(cardPoster, i + 1));
        largeBytes += large.back().size();
    }
    std::printf("posters: %dx%d PNG, %lld KiB on average; card size %dx%d\n", largePoster.width(),
                largePoster.height(), static_cast<long long>(largeBytes / distinctPosters / 1024),
                cardPoster.width(), cardPoster.height());

    // Even runs are served large posters, odd runs card-size ones.
    httplib::Server server;
    server.Get(R"(/(\d+)/[a-z0-9]+/(\d+)/[a-z]+\.png)",
               [&](const httplib::Request& request, httplib::Response& response) {
                   const auto& posters = std::stoi(request.matches[1]) % 2 == 0 ? large : small;
                   const QByteArray& bytes = posters[size_t(std::stoi(request.matches[2]) % distinctPosters)];
                   response.set_content(bytes.constData(), size_t(bytes.size()), "image/png");
               });
    // The image loader keeps its connections open between requests; a server that closes them
    // after a few requests or seconds makes pictures fail under load.
    server.set_keep_alive_max_count(100000);
    server.set_keep_alive_timeout(120);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    std::vector<int> frames;
    std::vector<int> layers;
    std::vector<int> idleFrames;
    std::vector<double> idleCore;
    Response homeRight;
    Response bareRowRight;
    Response bareScreenRight;
    std::vector<double> homeFrame;
    std::vector<double> bareRowFrame;
    std::vector<double> bareScreenFrame;
    std::vector<qint64> largeGrowth;
    std::vector<qint64> cardGrowth;
    for (int round = 0; round < rounds; ++round) {
        for (int run = 2 * round; run < 2 * round + 2; ++run) {
            QTemporaryDir cache;
            const Run figures = showHome(port, run, cache.filePath(QStringLiteral("images")), homeRight);
            const bool largeRun = run % 2 == 0;
            std::printf("round %d, %s posters: %d cards on screen laid out in frame %d; %d rows walked, "
                        "+%lld KiB\n",
                        round + 1, largeRun ? "large" : "card-size", figures.cards, figures.frames,
                        figures.rows, static_cast<long long>(figures.growth / 1024));
            std::printf("  %d offscreen layers; at rest %d frames in %d s, GUI thread %.1f %% of a core\n",
                        figures.layers, figures.idleFrames, restMilliseconds / 1000, figures.idleCore * 100);
            std::printf("  a frame of the page at rest: %.1f ms\n", figures.frame);
            std::fflush(stdout);
            homeFrame.push_back(figures.frame);
            frames.push_back(figures.frames);
            layers.push_back(figures.layers);
            idleFrames.push_back(figures.idleFrames);
            idleCore.push_back(figures.idleCore);
            (largeRun ? largeGrowth : cardGrowth).push_back(figures.growth);
        }
        for (const Anchor anchor : {Anchor::row, Anchor::screen}) {
            QTemporaryDir cache;
            double frame = 0;
            bareAnchor(anchor, port, 2 * round + 1, cache.filePath(QStringLiteral("images")),
                       anchor == Anchor::row ? bareRowRight : bareScreenRight, &frame);
            std::printf("round %d, bare %s: a frame at rest %.1f ms\n", round + 1,
                        anchor == Anchor::row ? "row" : "screen", frame);
            std::fflush(stdout);
            (anchor == Anchor::row ? bareRowFrame : bareScreenFrame).push_back(frame);
        }
    }
    const int worstFrames = *std::max_element(frames.begin(), frames.end());
    const double memoryRatio = double(median(largeGrowth)) / double(std::max<qint64>(1, median(cardGrowth)));
    const auto ratio = [](double value, double anchor) { return value / std::max(0.1, anchor); };
    const double firstRatio = ratio(median(homeRight.first), median(bareScreenRight.first));
    std::printf("offscreen layers on the page: %d; at rest: %d frames in %d s (target %d), %.1f %% of a core "
                "(target < %.0f %%)\n",
                median(layers), median(idleFrames), restMilliseconds / 1000, idleFrameTarget,
                median(idleCore) * 100, idleCoreTarget * 100);
    std::printf("Right along a row: first frame %.1f ms, settled %.1f ms; bare screen %.1f / %.1f ms; "
                "first frame %.2fx (target <= %.1f), settled %.2fx\n",
                median(homeRight.first), median(homeRight.settled), median(bareScreenRight.first),
                median(bareScreenRight.settled), firstRatio, firstFrameRatioTarget,
                ratio(median(homeRight.settled), median(bareScreenRight.settled)));
    std::printf("  bare row alone %.1f / %.1f ms: first frame %.2fx, settled %.2fx\n",
                median(bareRowRight.first), median(bareRowRight.settled),
                ratio(median(homeRight.first), median(bareRowRight.first)),
                ratio(median(homeRight.settled), median(bareRowRight.settled)));
    std::printf("a frame at rest: home %.1f ms, bare screen %.1f ms (%.2fx), bare row %.1f ms (%.2fx)\n",
                median(homeFrame), median(bareScreenFrame), ratio(median(homeFrame), median(bareScreenFrame)),
                median(bareRowFrame), ratio(median(homeFrame), median(bareRowFrame)));
    const bool met = worstFrames <= frameTarget && memoryRatio <= memoryTarget &&
                     median(idleFrames) <= idleFrameTarget && median(idleCore) < idleCoreTarget &&
                     firstRatio <= firstFrameRatioTarget;
    std::printf("frames to full layout: at most %d (target <= %d); memory growth: large %lld KiB, "
                "card-size %lld KiB, %.2fx (target <= %.2f) %s\n",
                worstFrames, frameTarget, static_cast<long long>(median(largeGrowth) / 1024),
                static_cast<long long>(median(cardGrowth) / 1024), memoryRatio, memoryTarget,
                met ? "met" : "NOT MET");

    server.stop();
    serving.join();
    return met ? 0 : 2;
}
