// The album page's orders on a 10,000-item album of mixed scripts, accents, dates and years:
//  - from the store's answer to the sorted grid model (keys made on the pool, sorted, shown),
//    against normalising the 10,000 titles to NFC once;
//  - a switch of order on a loaded album, against a plain std::stable_sort of the
//    precomputed title keys;
//  - the longest time the GUI thread's event loop went unserved during either.
// The ratios, by CPU time (all threads for the page's runs), follow Google Benchmark's table;
// gui_ms is the GUI thread's own share of a page run.
//
//   album_sort_bench [--benchmark_repetitions=N ...]

#include "BenchClock.h"
#include "core/database/CacheManager.h"
#include "core/database/DataManager.h"
#include "core/storage/UserDefaults.h"
#include "model/SiteManager.h"
#include "pages/AlbumPageState.h"
#include "pages/SortKeys.h"
#include "shell/ScriptedFacade.h"
#include "shell/ViewStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include <time.h>

using namespace orvane;

namespace {

constexpr int albumSize = 10'000;
using MediaList = QList<ORVXMediaModel>;

MediaList mixedAlbum()
{
    // Latin with precomposed and combining accents, Cyrillic, Greek, CJK, Hangul, Arabic and
    // characters beyond the basic plane, in upper and lower case.
    static const QStringList words{"the",     "Signal",     "engineer", "Cinéma", "Cine\u0301ma", "sœurs",
                                   "Lumière", "Ärger",      "über",     "Ночь",   "паром",        "Θάλασσα",
                                   "νύχτα",   "東京",       "夜行列車", "바다",   "겨울",         "القطار",
                                   "Ⅻ",       "\U0001F3AC", "10",       "9",      "Zebra",        "ålen",
                                   "Œuvre",   "ﬁn",         "Å",        "A\u030A"};
    std::mt19937 random(11);
    MediaList items;
    items.reserve(albumSize);
    for (int i = 0; i < albumSize; ++i) {
        ORVXMediaModel item;
        item.id = QString::number(100000 + i);
        if (i % 97 != 0) {
            QStringList title;
            for (int w = 0, count = 1 + int(random() % 4); w < count; ++w)
                title.append(words[int(random() % words.size())]);
            item.title = title.join(' ');
        }
        if (i % 53 != 0)
            item.dateCreated = QStringLiteral("20%1-%2-%3T12:00:00.0000000Z")
                                   .arg(10 + random() % 15)
                                   .arg(1 + random() % 12, 2, 10, QChar('0'))
                                   .arg(1 + random() % 28, 2, 10, QChar('0'));
        static const QStringList oddYears{"", "12a", " 1999", "+2001", "-3", "1.5"};
        item.productionYear =
            i % 41 == 0 ? oddYears[int(random() % oddYears.size())] : QString::number(1930 + random() % 95);
        item.type = i % 3 ? QStringLiteral("Movie") : QStringLiteral("Series");
        item.overview = QStringLiteral("An overview long enough to be copied as servers send it.");
        items.append(item);
    }
    return items;
}

const MediaList& album()
{
    static const MediaList items = mixedAlbum();
    return items;
}

// The longest wait, in ms, between two beats of a 1 ms timer on the GUI thread: how long
// its event loop went unserved.
class LoopWatch
{
public:
    LoopWatch()
    {
        QObject::connect(&turn_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, double(sinceTurn_.nsecsElapsed()) / 1e6);
            sinceTurn_.restart();
        });
        sinceTurn_.start();
        turn_.setTimerType(Qt::PreciseTimer);
        turn_.start(1);
    }
    double longest() const { return std::max(longest_, double(sinceTurn_.nsecsElapsed()) / 1e6); }

private:
    QTimer turn_;
    QElapsedTimer sinceTurn_;
    double longest_ = 0;
};

// The page's state over a store whose facade answers the album; made once for the run.
struct AlbumPage
{
    AlbumPage()
    {
        for (const char* root : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            qputenv(root, folder.filePath(root).toUtf8());
        data = DataManager::open(folder.filePath("shared.sqlite"));
        sites = std::make_unique<SiteManager>(
            *data, UserDefaults::standard(),
            [this](SiteModel::SiteType, const QMap<QString, QString>&) { return server; });
        bool stored = false;
        ORVXSiteModel session;
        session.server.emplace();
        session.server->url("http://192.168.1.10:8096");
        sites->addSite("Bench", "http://192.168.1.10:8096", "viewer", SiteModel::SiteType::emby, session,
                       [&](bool saved) { stored = saved; });
        while (!stored)
            QCoreApplication::processEvents();
        rows = std::make_unique<CacheManager>(*data);
        store = std::make_unique<ViewStore>(ViewStore::Dependencies{.cache = *rows, .siteManager = *sites});
        ORVXActorModel person;
        person.id = QStringLiteral("p1");
        state.setStore(store.get());
        state.setArgs(AlbumPageArgs(std::nullopt, person));
    }

    // What a task cost the GUI thread: the longest gap between turns of its loop, and its
    // own CPU time (the pool's work not counted), both in ms.
    struct GuiCost
    {
        double stall = 0;
        double cpu = 0;
    };

    // Runs the task to its end on this thread's event loop.
    static GuiCost run(QCoro::Task<> task)
    {
        bool done = false;
        const double cpuBefore = bench::threadCpuMs();
        LoopWatch watch;
        [](QCoro::Task<> running, bool& finished) -> QCoro::Task<> {
            co_await std::move(running);
            finished = true;
        }(std::move(task), done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return {watch.longest(), bench::threadCpuMs() - cpuBefore};
    }

    QTemporaryDir folder;
    // Answers the person query with the album from a thread of its own, as a real facade does.
    std::shared_ptr<test::ScriptedFacade> server = [] {
        auto facade = std::make_shared<test::ScriptedFacade>();
        facade->lists.insert(QStringLiteral("medias:"), album());
        return facade;
    }();
    std::unique_ptr<DataManager> data;
    std::unique_ptr<SiteManager> sites;
    std::unique_ptr<CacheManager> rows;
    std::unique_ptr<ViewStore> store;
    AlbumPageState state;
};

AlbumPage& page()
{
    static AlbumPage shared;
    return shared;
}

double longestStall = 0;
// The same, while the GUI thread only waits for a pool job as long as a load: what the
// machine's load alone does to the loop.
double longestIdleStall = 0;

void NormaliseTitles(benchmark::State& state)
{
    for (auto _ : state) {
        for (const ORVXMediaModel& item : album())
            benchmark::DoNotOptimize(item.title.value_or(QString()).normalized(QString::NormalizationForm_C));
    }
}
BENCHMARK(NormaliseTitles)->Unit(benchmark::kMillisecond);

void AnswerToSortedGrid(benchmark::State& state)
{
    AlbumPage& album = page();
    double guiCpu = 0;
    for (auto _ : state) {
        const AlbumPage::GuiCost cost = AlbumPage::run(album.state.loadItems(true));
        longestStall = std::max(longestStall, cost.stall);
        guiCpu += cost.cpu;
        if (album.state.items()->count() != albumSize)
            state.SkipWithError("the grid does not hold the album");
    }
    state.counters["gui_ms"] = benchmark::Counter(guiCpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(AnswerToSortedGrid)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The store's own part of a load: the same person query answered, and nothing sorted or shown.
// Its cost is measured with the store's cached read elsewhere; the page's part of a load is
// AnswerToSortedGrid less this.
void StoreAnswerAlone(benchmark::State& state)
{
    AlbumPage& album = page();
    const IApiCompat::Dictionary query{
        {QStringLiteral("PersonIds"), QStringLiteral("p1")},
        {QStringLiteral("IncludeItemTypes"), QStringLiteral("Movie,Series")},
    };
    for (auto _ : state) {
        qsizetype answered = 0;
        AlbumPage::run([](ViewStore& store, IApiCompat::Dictionary asked, qsizetype& count) -> QCoro::Task<> {
            const std::optional<QList<ORVXMediaModel>> answer = co_await store.fetchMedias(asked);
            count = answer ? answer->size() : 0;
        }(*album.store, query, answered));
        if (answered != albumSize)
            state.SkipWithError("the store did not answer the album");
    }
}
BENCHMARK(StoreAnswerAlone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void IdleLoopBesideThePool(benchmark::State& state)
{
    for (auto _ : state) {
        QFuture<QList<ORVXMediaModel>> work =
            QtConcurrent::run([] { return SortKeys(album()).sorted(SortType::name); });
        LoopWatch watch;
        while (!work.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        longestIdleStall = std::max(longestIdleStall, watch.longest());
    }
}
BENCHMARK(IdleLoopBesideThePool)->Unit(benchmark::kMillisecond)->UseRealTime();

// Making the title keys alone (NFC and the pass over the units): with the plain sort below,
// the least any load must spend.
void TitleKeysAlone(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SortColumn::texts(album(), &ORVXMediaModel::title));
}
BENCHMARK(TitleKeysAlone)->Unit(benchmark::kMillisecond);

void PlainStableSortOfKeys(benchmark::State& state)
{
    const SortColumn keys = SortColumn::texts(album(), &ORVXMediaModel::title);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SortColumn::Entry> copy = keys.entries();
        std::shuffle(copy.begin(), copy.end(), std::mt19937(3));
        state.ResumeTiming();
        std::stable_sort(copy.begin(), copy.end(),
                         [&keys](const auto& a, const auto& b) { return keys.less(a, b); });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(PlainStableSortOfKeys)->Unit(benchmark::kMillisecond);

void SortSwitch(benchmark::State& state)
{
    AlbumPage& album = page();
    AlbumPage::run(album.state.loadItems(true));
    double guiCpu = 0;
    for (auto _ : state) {
        // By name and by name reversed in turn: each switch sorts the title keys.
        const AlbumPage::GuiCost cost =
            AlbumPage::run(album.state.selectSort(SortType::name, SortType::nameReverse));
        longestStall = std::max(longestStall, cost.stall);
        guiCpu += cost.cpu;
    }
    state.counters["gui_ms"] = benchmark::Counter(guiCpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(SortSwitch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Keeps the CPU time of each benchmark, in ms, while the console shows the table. The page's
// runs count the CPU time of every thread of the process (the pool's work included), so the
// ratios do not follow how busy the machine is.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times[run.run_name.function_name] =
                    run.GetAdjustedCPUTime() * (run.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6);
        }
    }

    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("album", std::to_string(albumSize) + " items");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const char* name) { return reporter.times[name]; };
    if (time("NormaliseTitles") > 0 && time("PlainStableSortOfKeys") > 0) {
        std::printf(
            "answer to sorted grid / NFC of the titles: %.2f (at most 2); with the store's part: %.2f\n",
            (time("AnswerToSortedGrid") - time("StoreAnswerAlone")) / time("NormaliseTitles"),
            time("AnswerToSortedGrid") / time("NormaliseTitles"));
        std::printf("title keys and their plain sort / NFC of the titles: %.2f\n",
                    (time("TitleKeysAlone") + time("PlainStableSortOfKeys")) / time("NormaliseTitles"));
        std::printf("sort switch / plain stable_sort of the keys: %.2f (at most 1.5)\n",
                    time("SortSwitch") / time("PlainStableSortOfKeys"));
    }
    std::printf("longest GUI-thread stall: %.1f ms (at most 16); an idle loop beside the pool: %.1f ms\n",
                longestStall, longestIdleStall);
    benchmark::Shutdown();
    return 0;
}
