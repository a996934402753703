// Loaded into a program with LD_PRELOAD by start_bench: the app, unchanged, or the bare
// window it is compared with. It watches the program's first Qt Quick window from the inside
// and writes what it saw to $ORVANE_PROBE_OUT, one "name value" line each, times in ms from
// $ORVANE_PROBE_START_NS (CLOCK_MONOTONIC, taken by start_bench right before it started the
// program) or from a key press.
//
// $ORVANE_PROBE_PLAN says what to do after the first frame:
// - "home" (the app): the first poster, the pictures on screen settled, 20 s at rest, the
//   resident memory; then, the carousel paused, Down along the home page, Enter on a card to
//   the detail page and back, Enter on the header of the library named $ORVANE_PROBE_ALBUM to
//   its album, and Down held in the album's grid;
// - "picture" (the bare window with one picture): the first picture, settled, 20 s, memory;
// - "grid" (the bare grid): settled, Down held;
// - "detail" (the app): the home page settled, 5 s at rest (not 20), Down along it as "home"
//   does, then Enter on the card to the detail page and back $ORVANE_PROBE_OPENS times (5 by
//   default), so a page opened first and opened again are both seen;
// - "start" (the app): the first frame, the first poster and the pictures on screen settled,
//   then it quits (for quick interleaved starts under a profiler);
// - "album" (the app): the home page settled, then straight to the album and Down held in it
//   as "home" does (for quick rounds of the held Down under a profiler: the held Down's start
//   and end are written too, as CLOCK_MONOTONIC seconds, the clock of `perf record -k mono`).
// With $ORVANE_PROBE_STILL=1, "album" and "grid" draw their settled screen again and again for
// the held Down's time instead of pressing Down (the same figures are written).
// With $ORVANE_PROBE_GRAB set, "album" presses Down $ORVANE_PROBE_GRAB_DOWNS times (0 unless
// set) instead of holding it, and saves the window as drawn to that file.
// The program is asked to quit at the end.

#include "BenchClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace orvane::bench {
namespace {

// What the whole process has used of the processors: on a loaded machine a steadier measure
// of start-up than the wall clock.
double processCpuMs()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// Pages the process has touched for the first time so far (minor faults). Each costs a trap
// and a zeroed page, in a virtual machine many microseconds; unlike the wall clock, the count
// does not move with the machine's load.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Processor time so far of the drawing (the scene graph's render thread and the software
// rasteriser's threads) and of the GUI thread, in ms, read per thread from /proc: which of the
// two a frame waits for, counted in work rather than in wall time, which the load stretches.
struct ThreadCpu
{
    double drawing = 0;
    // Of the drawing, the render thread's own share: the scene graph's batching and the
    // rasteriser's set-up of each draw, which run one after the other before the rasteriser's
    // threads can share the frame's tiles.
    double render = 0;
    double gui = 0;
};

ThreadCpu threadCpuMs()
{
    ThreadCpu used;
    const QString tasks = QStringLiteral("/proc/self/task");
    const QString self = QString::number(getpid());
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + '/' + tid + QStringLiteral("/comm"));
        QFile schedstat(tasks + '/' + tid + QStringLiteral("/schedstat"));
        if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name = comm.readAll().trimmed();
        const double ms = schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
        if (tid == self)
            used.gui += ms;
        else if (name.startsWith("llvmpipe") || name.startsWith("QSGRenderThread"))
            used.drawing += ms;
        if (name.startsWith("QSGRenderThread"))
            used.render += ms;
    }
    return used;
}

double milliseconds(qint64 from, qint64 to)
{
    return double(to - from) / 1e6;
}

// No frame for this long after the last one: the window rests.
constexpr qint64 quietNs = 400'000'000;
constexpr int restSeconds = 20;
constexpr int glanceSeconds = 5;
constexpr int downPresses = 3;
// Down held: the key repeats at 20 a second for 5 s.
constexpr int heldInterval = 50;
constexpr int heldPresses = 100;
// Image.Status
constexpr int imageReady = 1;
constexpr int imageLoading = 2;

void collect(QQuickItem* item, const std::function<void(QQuickItem*)>& visit)
{
    for (QQuickItem* child : item->childItems()) {
        visit(child);
        collect(child, visit);
    }
}

// Where the item lies on the window, cut by every clipping item above it; empty when an item
// above it is hidden. The item's own visibility is not asked: on OpenGL a card's picture is
// drawn by a rounded copy that uses the hidden image's texture.
QRectF shownArea(QQuickItem* item, const QRectF& window)
{
    QRectF area = item->mapRectToScene(item->boundingRect()).intersected(window);
    for (QQuickItem* above = item->parentItem(); above && !area.isEmpty(); above = above->parentItem()) {
        if (!above->isVisible() || above->opacity() <= 0)
            return {};
        if (above->clip())
            area = area.intersected(above->mapRectToScene(above->boundingRect()));
    }
    return area;
}

int statusOf(const QQuickItem* item)
{
    return item->property("status").toInt();
}

class Probe : public QObject
{
public:
    Probe()
        : start_(qEnvironmentVariableIsSet("ORVANE_PROBE_START_NS")
                     ? qgetenv("ORVANE_PROBE_START_NS").toLongLong()
                     : monotonicNs())
        , plan_(qEnvironmentVariable("ORVANE_PROBE_PLAN", QStringLiteral("picture")))
        , album_(qEnvironmentVariable("ORVANE_PROBE_ALBUM"))
        , out_(qEnvironmentVariable("ORVANE_PROBE_OUT"))
        , opens_(qEnvironmentVariableIntValue("ORVANE_PROBE_OPENS") > 0
                     ? qEnvironmentVariableIntValue("ORVANE_PROBE_OPENS")
                     : 5)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!window_ && (event->type() == QEvent::Expose || event->type() == QEvent::Show)) {
            if (auto* window = qobject_cast<QQuickWindow*>(watched)) {
                QCoreApplication::instance()->removeEventFilter(this);
                watch(window);
            }
        }
        return false;
    }

private:
    void watch(QQuickWindow* window)
    {
        window_ = window;
        // Both on the render thread while the GUI thread waits (or both on the GUI thread).
        connect(
            window, &QQuickWindow::beforeSynchronizing, this, [this] { beforeSync(); }, Qt::DirectConnection);
        connect(
            window, &QQuickWindow::frameSwapped, this, [this] { swapped(); }, Qt::DirectConnection);
        poll_.setInterval(20);
        connect(&poll_, &QTimer::timeout, this, [this] {
            // A step replaces itself: the copy keeps what it holds alive while it runs.
            if (const std::function<void()> step = step_)
                step();
        });
        poll_.start();
        // Watched from the start: a picture may come with the first frame.
        if (plan_ != QLatin1String("grid"))
            watchFrames([this] { return posterShown(); });
        step_ = [this] { waitFirstFrame(); };
    }

    QRectF windowArea() const { return QRectF(QPointF(0, 0), window_->size()); }

    // A card's picture drawn in this frame: ready, on screen and no longer fully transparent.
    bool posterShown()
    {
        bool shown = false;
        const QRectF area = windowArea();
        collect(window_->contentItem(), [&](QQuickItem* item) {
            if (!shown && item->objectName() == QLatin1String("artworkImage") &&
                statusOf(item) == imageReady && item->opacity() > 0 && !shownArea(item, area).isEmpty())
                shown = true;
        });
        return shown;
    }

    // Asks `shown` at each frame's synchronisation, when the GUI thread waits, until it holds;
    // the time of that frame is then in watchedFrame_.
    void watchFrames(std::function<bool()> shown)
    {
        std::lock_guard lock(watchMutex_);
        watch_ = std::move(shown);
        watchedInSync_ = false;
        watchedFrame_ = 0;
    }

    void beforeSync()
    {
        std::lock_guard lock(watchMutex_);
        if (!watch_ || watchedInSync_)
            return;
        const qint64 before = monotonicNs();
        watchedInSync_ = watch_();
        walkNs_ += monotonicNs() - before;
    }

    void swapped()
    {
        const qint64 now = monotonicNs();
        {
            std::lock_guard lock(framesMutex_);
            if (frames_.empty()) {
                firstFrameCpu_ = processCpuMs();
                firstFrameFaults_ = double(minorFaults());
            }
            frames_.push_back(now);
        }
        std::lock_guard lock(watchMutex_);
        if (watchedInSync_ && !watchedFrame_) {
            watchedFrame_ = now;
            watchedCpu_ = processCpuMs();
            watchedFaults_ = double(minorFaults());
            watch_ = nullptr;
        }
    }

    qint64 watchedFrame()
    {
        std::lock_guard lock(watchMutex_);
        return watchedFrame_;
    }

    std::vector<qint64> framesSince(qint64 from)
    {
        std::lock_guard lock(framesMutex_);
        std::vector<qint64> since;
        std::copy_if(frames_.begin(), frames_.end(), std::back_inserter(since),
                     [&](qint64 frame) { return frame >= from; });
        return since;
    }

    qint64 lastFrame()
    {
        std::lock_guard lock(framesMutex_);
        return frames_.empty() ? 0 : frames_.back();
    }

    bool resting() { return monotonicNs() - std::max(lastFrame(), keyAt_) > quietNs; }

    // Every card picture on screen shown or given up on.
    bool picturesSettled()
    {
        bool settled = true;
        const QRectF area = windowArea();
        collect(window_->contentItem(), [&](QQuickItem* item) {
            if (settled && item->objectName() == QLatin1String("artworkImage") &&
                statusOf(item) == imageLoading && !shownArea(item, area).isEmpty())
                settled = false;
        });
        return settled;
    }

    // The bytes of the decoded pictures on screen (or, `anywhere`, of every picture the window
    // holds), one copy per address and size.
    qint64 decodedPictures(bool anywhere)
    {
        QHash<QString, qint64> pictures;
        const QRectF area = windowArea();
        const qreal ratio = window_->effectiveDevicePixelRatio();
        collect(window_->contentItem(), [&](QQuickItem* item) {
            if (!item->inherits("QQuickImageBase") || statusOf(item) != imageReady ||
                (!anywhere && shownArea(item, area).isEmpty()))
                return;
            const qint64 width = qint64(item->implicitWidth() * ratio);
            const qint64 height = qint64(item->implicitHeight() * ratio);
            pictures.insert(QStringLiteral("%1 %2x%3")
                                .arg(item->property("source").toUrl().toString())
                                .arg(width)
                                .arg(height),
                            width * height * 4);
        });
        qint64 bytes = 0;
        for (qint64 picture : std::as_const(pictures))
            bytes += picture;
        return bytes;
    }

    static qint64 residentBytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return 0;
    }

    void write(const char* name, double value)
    {
        lines_ += QByteArray(name) + ' ' + QByteArray::number(value, 'f', 2) + '\n';
    }

    void finish()
    {
        step_ = nullptr;
        poll_.stop();
        QFile file(out_);
        if (!out_.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(lines_);
        else
            std::fputs(lines_.constData(), stdout);
        QCoreApplication::quit();
    }

    void fail(const char* why)
    {
        lines_ += QByteArray("# ") + why + '\n';
        write("failed", 1);
        finish();
    }

    // Gives up on a step that never ends.
    bool overdue(qint64 since, int seconds)
    {
        if (monotonicNs() - since < qint64(seconds) * 1000000000)
            return false;
        return true;
    }

    void press(Qt::Key key, bool repeat = false)
    {
        const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
        QCoreApplication::sendEvent(window_, &down);
        if (!repeat) {
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(window_, &up);
        }
    }

    void waitFirstFrame()
    {
        if (!lastFrame())
            return;
        write("first_frame", milliseconds(start_, framesSince(0).front()));
        {
            std::lock_guard lock(framesMutex_);
            write("first_frame_cpu", firstFrameCpu_);
            write("first_frame_faults", firstFrameFaults_);
        }
        // No window manager under Xvfb gives the window the keyboard.
        window_->requestActivate();
        stepStart_ = monotonicNs();
        if (plan_ == QLatin1String("grid")) {
            step_ = [this] { settle([this] { holdDown("held"); }); };
        } else {
            step_ = [this] { waitPoster(); };
        }
    }

    void waitPoster()
    {
        if (const qint64 frame = watchedFrame()) {
            write("first_poster", milliseconds(start_, frame));
            {
                std::lock_guard lock(watchMutex_);
                write("first_poster_cpu", watchedCpu_);
                write("first_poster_faults", watchedFaults_);
            }
            write("probe_walk", milliseconds(0, walkNs_));
            stepStart_ = monotonicNs();
            step_ = [this] {
                settle([this] {
                    if (plan_ == QLatin1String("start"))
                        finish();
                    else if (plan_ == QLatin1String("album")) {
                        pauseCarousel();
                        openAlbum();
                    } else if (plan_ == QLatin1String("detail"))
                        glance();
                    else
                        rest();
                });
            };
        } else if (overdue(stepStart_, 120)) {
            fail("no poster shown in 120 s");
        }
    }

    // Then `next`, once the pictures on screen are in and the window rests.
    void settle(std::function<void()> next)
    {
        if (picturesSettled() && resting()) {
            write("settled", milliseconds(start_, lastFrame()));
            step_ = nullptr;
            next();
        } else if (overdue(stepStart_, 120)) {
            fail("the pictures did not settle in 120 s");
        }
    }

    void rest()
    {
        step_ = nullptr;
        const qint64 from = monotonicNs();
        QTimer::singleShot(restSeconds * 1000, this, [this, from] {
            write("rest_frames", double(framesSince(from).size()));
            write("resident_mib", double(residentBytes()) / (1 << 20));
            write("decoded_mib", double(decodedPictures(false)) / (1 << 20));
            write("decoded_all_mib", double(decodedPictures(true)) / (1 << 20));
            if (plan_ == QLatin1String("home"))
                navigate();
            else
                finish();
        });
    }

    // The detail plan's short look at the settled home page before the first key, as a viewer
    // takes to choose.
    void glance()
    {
        step_ = nullptr;
        QTimer::singleShot(glanceSeconds * 1000, this, [this] { navigate(); });
    }

    // After a key at keyAt_: the first frame, the first frame `shown` held in (when given), and
    // the last frame once the pictures settled and the window rested.
    void measureKey(const char* name, std::function<bool()> shown, std::function<void()> next)
    {
        stepStart_ = keyAt_;
        if (shown)
            watchFrames(shown);
        step_ = [=, this] {
            const std::vector<qint64> frames = framesSince(keyAt_);
            if (frames.empty() || !picturesSettled() || !resting() || (shown && !watchedFrame())) {
                if (overdue(stepStart_, 60))
                    fail("a key's response did not settle in 60 s");
                return;
            }
            const QByteArray key(name);
            write((key + "_first").constData(), milliseconds(keyAt_, frames.front()));
            if (shown)
                write((key + "_shown").constData(), milliseconds(keyAt_, watchedFrame()));
            write((key + "_settled").constData(), milliseconds(keyAt_, frames.back()));
            step_ = nullptr;
            next();
        };
    }

    void pauseCarousel()
    {
        for (QObject* object : window_->contentItem()->findChildren<QObject*>()) {
            if (qstrcmp(object->metaObject()->className(), "orvane::CarouselController") == 0)
                object->setProperty("shown", false);
        }
    }

    QQuickItem* findItem(const std::function<bool(QQuickItem*)>& match)
    {
        QQuickItem* found = nullptr;
        collect(window_->contentItem(), [&](QQuickItem* item) {
            if (!found && match(item))
                found = item;
        });
        return found;
    }

    QQuickItem* shownPage(const char* name)
    {
        const QRectF area = windowArea();
        return findItem([&](QQuickItem* item) {
            return item->objectName() == QLatin1String(name) && item->isVisible() && item->opacity() > 0 &&
                   !shownArea(item, area).isEmpty();
        });
    }

    // Once the window rests (the last key's work done), `then`.
    void afterRest(std::function<void()> then)
    {
        step_ = [this, then] {
            if (resting() && picturesSettled()) {
                step_ = nullptr;
                then();
            }
        };
    }

    void navigate()
    {
        pauseCarousel();
        keyAt_ = monotonicNs();
        afterRest([this] { down(0); });
    }

    void down(int done)
    {
        if (done == downPresses) {
            afterRest([this] { enterDetail(); });
            return;
        }
        keyAt_ = monotonicNs();
        press(Qt::Key_Down);
        measureKey("home_down", nullptr, [this, done] { afterRest([this, done] { down(done + 1); }); });
    }

    void enterDetail()
    {
        keyAt_ = monotonicNs();
        press(Qt::Key_Return);
        measureKey(
            "detail", [this] { return shownPage("mediaPage") != nullptr; },
            [this] {
                afterRest([this] {
                    keyAt_ = monotonicNs();
                    press(Qt::Key_Escape);
                    if (plan_ != QLatin1String("detail"))
                        afterRest([this] { openAlbum(); });
                    else if (--opens_ > 0)
                        afterRest([this] { enterDetail(); });
                    else
                        afterRest([this] { finish(); });
                });
            });
    }

    void openAlbum()
    {
        // The header button of the library's row, as Up from the row's strip reaches it.
        QQuickItem* header = findItem([&](QQuickItem* item) {
            if (item->objectName() != QLatin1String("sectionHeaderButton"))
                return false;
            for (QQuickItem* above = item->parentItem(); above; above = above->parentItem()) {
                if (above->property("title").toString() == album_)
                    return true;
            }
            return false;
        });
        if (!header) {
            fail("no home row for the album");
            return;
        }
        QMetaObject::invokeMethod(header, "forceActiveFocus");
        keyAt_ = monotonicNs();
        afterRest([this] {
            keyAt_ = monotonicNs();
            press(Qt::Key_Return);
            measureKey(
                "album", [this] { return shownPage("albumPage") != nullptr; },
                [this] {
                    if (QQuickItem* grid = shownPage("albumGrid")) {
                        write("album_items", grid->property("count").toDouble());
                        QMetaObject::invokeMethod(grid, "forceActiveFocus");
                    }
                    if (grab_.isEmpty())
                        afterRest([this] { holdDown("album_held"); });
                    else
                        afterRest([this] { grabAlbum(grabDowns_); });
                });
        });
    }

    // `downs` single Down presses into the album, each let settle, then the window as drawn is
    // saved to $ORVANE_PROBE_GRAB: to compare how two builds draw the same screen.
    void grabAlbum(int downs)
    {
        if (downs > 0) {
            press(Qt::Key_Down);
            afterRest([this, downs] { grabAlbum(downs - 1); });
            return;
        }
        // The focused card's growth and the pictures' fades run their course first.
        QTimer::singleShot(1500, this, [this] {
            if (!window_->grabWindow().save(grab_))
                fail("the window could not be saved");
            else
                finish();
        });
    }

    // Down held for heldPresses repeats at heldInterval: frames a second over that time and
    // the longest gap between frames.
    void holdDown(const char* name)
    {
        auto presses = std::make_shared<int>(0);
        const qint64 from = monotonicNs();
        const double cpuFrom = processCpuMs();
        const long faultsFrom = minorFaults();
        const ThreadCpu threadsFrom = threadCpuMs();
        auto timer = new QTimer(this);
        timer->setInterval(heldInterval);
        timer->setTimerType(Qt::PreciseTimer);
        const QByteArray key(name);
        // Still: no key, the same frame drawn again and again, so that what a settled screen
        // costs to draw is seen apart from what scrolling and loading add.
        QMetaObject::Connection redraw;
        if (still_) {
            redraw = connect(window_, &QQuickWindow::frameSwapped, window_, &QQuickWindow::update,
                             Qt::QueuedConnection);
            window_->update();
        }
        connect(timer, &QTimer::timeout, this, [=, this] {
            if (*presses < heldPresses) {
                if (!still_)
                    press(Qt::Key_Down, *presses > 0);
                ++*presses;
                return;
            }
            disconnect(redraw);
            timer->stop();
            timer->deleteLater();
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(window_, &up);
            const qint64 to = monotonicNs();
            std::vector<qint64> frames = framesSince(from);
            std::erase_if(frames, [&](qint64 frame) { return frame > to; });
            qint64 gap = 0;
            for (size_t i = 1; i < frames.size(); ++i)
                gap = std::max(gap, frames[i] - frames[i - 1]);
            write((key + "_fps").constData(), double(frames.size()) / (double(to - from) / 1e9));
            if (plan_ == QLatin1String("album")) {
                write((key + "_from_s").constData(), double(from) / 1e9);
                write((key + "_to_s").constData(), double(to) / 1e9);
            }
            write((key + "_gap").constData(), milliseconds(0, gap));
            // Steadier than the frame rate on a loaded machine: what the process spent per frame.
            if (!frames.empty()) {
                write((key + "_cpu_per_frame").constData(),
                      (processCpuMs() - cpuFrom) / double(frames.size()));
                write((key + "_faults_per_frame").constData(),
                      double(minorFaults() - faultsFrom) / double(frames.size()));
                const ThreadCpu threads = threadCpuMs();
                write((key + "_drawing_cpu_per_frame").constData(),
                      (threads.drawing - threadsFrom.drawing) / double(frames.size()));
                write((key + "_render_cpu_per_frame").constData(),
                      (threads.render - threadsFrom.render) / double(frames.size()));
                write((key + "_gui_cpu_per_press").constData(),
                      (threads.gui - threadsFrom.gui) / heldPresses);
            }
            write((key + "_cpu_per_press").constData(), (processCpuMs() - cpuFrom) / heldPresses);
            write((key + "_faults_per_press").constData(), double(minorFaults() - faultsFrom) / heldPresses);
            finish();
        });
        timer->start();
    }

    qint64 start_;
    QString plan_;
    QString album_;
    QString out_;
    int opens_;
    QString grab_ = qEnvironmentVariable("ORVANE_PROBE_GRAB");
    bool still_ = qEnvironmentVariableIntValue("ORVANE_PROBE_STILL") > 0;
    int grabDowns_ = qEnvironmentVariableIntValue("ORVANE_PROBE_GRAB_DOWNS");
    QByteArray lines_;
    QQuickWindow* window_ = nullptr;
    QTimer poll_;
    std::function<void()> step_;
    qint64 stepStart_ = 0;
    qint64 keyAt_ = 0;

    std::mutex framesMutex_;
    std::vector<qint64> frames_;
    std::mutex watchMutex_;
    std::function<bool()> watch_;
    bool watchedInSync_ = false;
    qint64 watchedFrame_ = 0;
    double firstFrameCpu_ = 0;
    double watchedCpu_ = 0;
    double firstFrameFaults_ = 0;
    double watchedFaults_ = 0;
    qint64 walkNs_ = 0;
};

} // namespace

void installProbe()
{
    new Probe;
}

// Run by QCoreApplication's constructor, in whichever program this is preloaded into.
Q_COREAPP_STARTUP_FUNCTION(installProbe)

} // namespace orvane::bench
