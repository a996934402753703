// The live-TV page over 100,000 channels: for each keystroke of a typed search ("b", "bb",
// "bbc", then Backspace back to "") and each category change, the time from the key (or the
// pick) to the new filtered list, and to the next frame on screen, against the same change
// on the view model alone (no page). The anchor, run between the page's steps on the same
// names, is the plainest correct filter: a case-insensitive `QString::contains` over every
// channel's texts into a list of indices.
//
// Each step's time to the frame is split where the GUI thread hands over: the key's event
// handled (the model and the view's answer to the new rows), the next frame's scene
// synchronised (the view's layout and polish), and the frame swapped (rendering). A frame
// with nothing changed, once a round, is the floor a step's frame cannot go under.
//
// live_tv_page_bench [rounds] [software]   (OpenGL by default, under xvfb-run)
#include "BenchClock.h"
#include "BenchRenderer.h"

#include "iptv/FakeIPTVService.h"
#include "iptv/LiveTVViewModel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace orvane;

namespace {

constexpr int channelCount = 100'000;
constexpr double keystrokeTarget = 2.0;     // ms from a key to the new list
constexpr double frameBudget = 1000.0 / 60; // ms: one frame at 60 Hz

// Names as playlists have them: a few broadcasters' families with numbers and regions, so
// that "b" matches most, "bb" some and "bbc" a few thousand.
test::FakeIPTVService::Channels generatedChannels(QStringList& categories)
{
    const char* const families[] = {"BBC",   "Bloomberg", "Cartoon", "Discovery", "Eurosport", "Fox",
                                    "Globo", "HBO",       "Kabel",   "Rai",       "Sky",       "TVE"};
    const char* const regions[] = {"UK", "US", "DE", "FR", "IT", "ES", "BR", "JP", "CN", "IN"};
    for (int i = 0; i < 24; ++i)
        categories.append(QStringLiteral("Group %1").arg(i));
    test::FakeIPTVService::Channels channels;
    channels.reserve(channelCount);
    for (int i = 0; i < channelCount; ++i) {
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QLatin1String(families[i % std::size(families)]))
                                 .arg(i / 97)
                                 .arg(QLatin1String(regions[(i / 7) % std::size(regions)]));
        auto channel = test::channel(name, categories[(i / 13) % categories.size()],
                                     QStringLiteral("http://127.0.0.1/live/%1.ts").arg(i));
        channel->id = QString::number(i);
        channels.append(std::move(channel));
    }
    return channels;
}

// The anchor: every channel's name and category matched one by one.
struct BareFilter
{
    QStringList names;
    QStringList categories;
    std::vector<int> kept;

    void run(const QString& query, const QString& category)
    {
        kept.clear();
        for (qsizetype at = 0; at < names.size(); ++at) {
            if (!category.isEmpty() && categories[at] != category)
                continue;
            if (!query.isEmpty() && !names[at].contains(query, Qt::CaseInsensitive) &&
                !categories[at].contains(query, Qt::CaseInsensitive))
                continue;
            kept.push_back(int(at));
        }
    }
};

struct Timing
{
    double filteredCpu = 0; // thread CPU from the key to the new list
    double filteredWall = 0;
    double handled = 0; // wall clock from the key until its event has been handled
    double synced = 0;  // wall clock from the key until the next frame's scene is synchronised
    double frame = 0;   // wall clock from the key to the next frame swapped
    double bare = 0;    // thread CPU of the anchor's filter
    double model = 0;   // thread CPU of the same change on a view model no page shows
};

class Stage
{
public:
    Stage(test::FakeIPTVService::Channels channels, QStringList categories)
    {
        service_->channels = std::move(channels);
        service_->categories = std::move(categories);
        service_->stats = {1, 1, QDateTime::currentDateTime()};
        model_ = std::make_unique<LiveTVViewModel>(service_, [](const auto&) {});
        window_.resize(1920, 1080);
        window_.setColor(QColor(0x10, 0x14, 0x1c));
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/IPTV/LiveTVPage.qml")));
        page_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue(model_.get())}})));
        if (!page_) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        page_->setParentItem(window_.contentItem());
        window_.show();
        // The model tells its texts once the new list is in place, however the list told its
        // view (a reset or finer changes).
        QObject::connect(model_.get(), &LiveTVViewModel::textsChanged, [this] {
            if (filteredWall_ >= 0)
                return;
            filteredWall_ = double(clock_.nsecsElapsed()) / 1e6;
            filteredCpu_ = bench::threadCpuMs() - startCpu_;
        });
    }

    bool ready()
    {
        if (!page_)
            return false;
        QElapsedTimer waited;
        waited.start();
        while (page_->property("contentState").toString() != QStringLiteral("grid") &&
               waited.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (page_->property("contentState").toString() != QStringLiteral("grid"))
            return false;
        page_->property("searchField").value<QQuickItem*>()->forceActiveFocus();
        settle();
        return true;
    }

    LiveTVViewModel& model() { return *model_; }

    // One key into the focused field: a typed letter, or Backspace when `letter` is 0.
    Timing key(char letter)
    {
        return measure([&] {
            const Qt::Key code = letter ? Qt::Key(Qt::Key_A + (letter - 'a')) : Qt::Key_Backspace;
            const QString text = letter ? QString(QLatin1Char(letter)) : QString();
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
            QGuiApplication::sendEvent(&window_, &press);
            QGuiApplication::sendEvent(&window_, &release);
        });
    }

    Timing category(int index)
    {
        return measure([&] { model_->selectCategoryAt(index); });
    }

    // A frame with nothing changed: what one frame costs on this machine and renderer.
    Timing idleFrame()
    {
        return measure([&] { window_.update(); });
    }

    // Lets the frames of the last step end before the next key.
    void settle()
    {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

private:
    template <typename Action>
    Timing measure(Action action)
    {
        settle();
        filteredCpu_ = filteredWall_ = -1;
        QEventLoop loop;
        bool swapped = false;
        double frame = -1;
        const auto connection = QObject::connect(&window_, &QQuickWindow::frameSwapped, &loop, [&] {
            if (swapped)
                return;
            swapped = true;
            frame = double(clock_.nsecsElapsed()) / 1e6;
            loop.quit();
        });
        // Told on the render thread while the GUI thread waits: the first frame after the key.
        synced_ = -1;
        const auto syncing = QObject::connect(
            &window_, &QQuickWindow::afterSynchronizing, &window_,
            [this] {
                long long unset = -1;
                synced_.compare_exchange_strong(unset, clock_.nsecsElapsed());
            },
            Qt::DirectConnection);
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
        clock_.start();
        startCpu_ = bench::threadCpuMs();
        action();
        const double handled = double(clock_.nsecsElapsed()) / 1e6;
        if (!swapped)
            loop.exec();
        QObject::disconnect(connection);
        QObject::disconnect(syncing);
        return {filteredCpu_, filteredWall_, handled, double(synced_.load()) / 1e6, frame, 0};
    }

    std::shared_ptr<test::FakeIPTVService> service_ = std::make_shared<test::FakeIPTVService>();
    std::unique_ptr<LiveTVViewModel> model_;
    // Written on the render thread, so it outlives the window.
    std::atomic<long long> synced_{-1};
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> page_;
    QElapsedTimer clock_;
    double startCpu_ = 0;
    double filteredCpu_ = -1;
    double filteredWall_ = -1;
};

double worst(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char* argv[])
{
    if (!bench::chooseRenderer(argc > 2 ? argv[2] : nullptr))
        return 2;
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    QStringList categories;
    test::FakeIPTVService::Channels channels = generatedChannels(categories);
    BareFilter bare;
    for (const auto& channel : channels) {
        bare.names.append(channel->displayName());
        bare.categories.append(channel->effectiveCategory());
    }
    // The same change on a model of its own, with no page: what the page adds is the rest.
    auto unshownService = std::make_shared<test::FakeIPTVService>();
    unshownService->channels = channels;
    unshownService->categories = categories;
    unshownService->stats = {1, 1, QDateTime::currentDateTime()};
    LiveTVViewModel unshown(unshownService, [](const auto&) {});
    Stage stage(std::move(channels), categories);
    if (!stage.ready()) {
        std::fprintf(stderr, "the page never showed its grid\n");
        return 1;
    }
    std::printf("%d channels in %lld categories\n", channelCount, static_cast<long long>(categories.size()));

    // A step: its label, what it does on the page, and the search and category the anchor matches.
    struct Step
    {
        std::string label;
        char letter;  // typed letter, 0 for Backspace; unused for a category step
        int category; // -1: a keystroke
        QString query;
        QString group;
    };
    const std::vector<Step> steps{
        {"type \"b\"", 'b', -1, "b", {}},        {"type \"bb\"", 'b', -1, "bb", {}},
        {"type \"bbc\"", 'c', -1, "bbc", {}},    {"Backspace to \"bb\"", 0, -1, "bb", {}},
        {"Backspace to \"b\"", 0, -1, "b", {}},  {"Backspace to \"\"", 0, -1, "", {}},
        {"category 1", 0, 1, "", categories[0]}, {"category 12", 0, 12, "", categories[11]},
        {"category \"all\"", 0, 0, "", {}},
    };
    std::map<std::string, std::vector<Timing>> results;
    std::vector<double> idleFrames;
    for (int round = 0; round < rounds; ++round) {
        idleFrames.push_back(stage.idleFrame().frame);
        for (const Step& step : steps) {
            // The model alone and the anchor first, once the last step's frames have ended, as
            // the page's own step is: run straight after the page's step, they would pay for
            // the memory its reset freed (the allocator tidies it on the next large block),
            // which is the page's cost, not theirs.
            stage.settle();
            double start = bench::threadCpuMs();
            if (step.category < 0)
                unshown.setSearchText(step.query);
            else
                unshown.selectCategoryAt(step.category);
            const double alone = bench::threadCpuMs() - start;
            start = bench::threadCpuMs();
            bare.run(step.query, step.group);
            const double anchor = bench::threadCpuMs() - start;
            Timing timing = step.category < 0 ? stage.key(step.letter) : stage.category(step.category);
            timing.model = alone;
            timing.bare = anchor;
            if (timing.filteredCpu < 0 || timing.frame < 0) {
                std::fprintf(stderr, "%s: no new list or no frame\n", step.label.c_str());
                return 1;
            }
            results[step.label].push_back(timing);
        }
    }
    if (stage.model().searchText() != QString() || stage.model().filteredChannels().size() != channelCount) {
        std::fprintf(stderr, "the walk did not end on the full list\n");
        return 1;
    }

    std::printf("%-20s %12s %12s %12s %12s %12s %12s %12s %10s\n", "step (median, worst)", "list CPU ms",
                "list wall ms", "handled ms", "synced ms", "frame ms", "model ms", "anchor ms", "ratio");
    double worstKeystroke = 0;
    // The keystroke whose next frame came last, by median: that and its model alone.
    double slowestFrame = 0;
    double slowestFrameModel = 0;
    std::string slowestFrameStep;
    for (const Step& step : steps) {
        const auto& timings = results[step.label];
        std::vector<double> cpu, wall, handled, synced, frame, alone, anchor;
        for (const Timing& t : timings) {
            cpu.push_back(t.filteredCpu);
            wall.push_back(t.filteredWall);
            handled.push_back(t.handled);
            synced.push_back(t.synced);
            frame.push_back(t.frame);
            alone.push_back(t.model);
            anchor.push_back(t.bare);
        }
        if (step.category < 0) {
            worstKeystroke = std::max(worstKeystroke, bench::median(wall));
            if (bench::median(frame) > slowestFrame) {
                slowestFrame = bench::median(frame);
                slowestFrameModel = bench::median(alone);
                slowestFrameStep = step.label;
            }
        }
        std::printf(
            "%-20s %5.2f %6.2f %5.2f %6.2f %5.1f %6.1f %5.1f %6.1f %5.1f %6.1f %5.2f %6.2f %5.2f %6.2f "
            "%9.2fx\n",
            step.label.c_str(), bench::median(cpu), worst(cpu), bench::median(wall), worst(wall),
            bench::median(handled), worst(handled), bench::median(synced), worst(synced),
            bench::median(frame), worst(frame), bench::median(alone), worst(alone), bench::median(anchor),
            worst(anchor), bench::median(cpu) / std::max(0.001, bench::median(anchor)));
    }
    std::printf("slowest keystroke to the new list (median of %d): %.2f ms (target <= %.0f ms): %s\n", rounds,
                worstKeystroke, keystrokeTarget, worstKeystroke <= keystrokeTarget ? "met" : "missed");
    // A new filter's result should be on screen within one frame's work plus the model's.
    std::printf("slowest keystroke to the next frame (median of %d, %s): %.1f ms, the model alone %.2f ms: "
                "%.1f ms beyond the model (one frame: %.1f ms)\n",
                rounds, slowestFrameStep.c_str(), slowestFrame, slowestFrameModel,
                slowestFrame - slowestFrameModel, frameBudget);
    // Under load or in software a frame alone can take longer than 16.7 ms: this is the floor.
    std::printf("a frame with nothing changed (median of %d): %.1f ms (worst %.1f ms)\n", rounds,
                bench::median(idleFrames), worst(idleFrames));
    return 0;
}
