// The album page's cached list: fetchAlbumMedias on an album of 10,000 realistic items kept
// in the key-value cache, against decoding the same stored bytes directly, in one run with
// the rounds interleaved. Also the longest time the GUI thread went without running its
// event loop while the store answered.
//
//   album_cache_bench [rounds]

#include "BenchClock.h"
#include "core/database/CacheManager.h"
#include "core/database/DataManager.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/UserDefaults.h"
#include "model/CacheStorage.h"
#include "model/IApiCompat.h"
#include "model/ORVXEmbyUserData.h"
#include "model/SiteManager.h"
#include "server/ORVXEmbyPlaybackData.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "shell/ViewStore.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>

#include <time.h>

using namespace orvane;

namespace {

// realisticItems makes this many items, and each round compares both the decoded list and the
// store's answer with it; a list of another length ends the program with status 1 and no figures.
constexpr int itemCount = 10'000;
using MediaList = QList<ORVXMediaModel>;
using Entry = CacheDataModel<MediaList>;

// Takes the raw generator output modulo the vocabulary's size instead of a standard distribution,
// whose results may differ between standard libraries, so one seed gives the same text everywhere.
// A count of 0 gives an empty string.
QString words(std::mt19937& random, int count)
{
    static const QStringList vocabulary{"the",   "signal", "engineer", "finds",   "a",       "timetable",
                                        "that",  "future", "night",    "ferry",   "harbour", "cinéma",
                                        "sœurs", "bell",   "remote",   "railway", "winter",  "lumière"};
    QStringList text;
    for (int i = 0; i < count; ++i)
        text.append(vocabulary[int(random() % vocabulary.size())]);
    return text.join(' ');
}

MediaList realisticItems()
{
    // The fixed seed gives each run the same ids, texts and tags in the same order, so that
    // figures from separate runs are about the same content. Adding a draw anywhere in the loop
    // changes all the text after it.
    std::mt19937 random(7);
    const QString server = QStringLiteral("http://192.168.1.10:8096/emby/Items/");
    MediaList items;
    for (int i = 0; i < itemCount; ++i) {
        ORVXMediaModel item;
        const QString id = QString::number(100000 + i);
        item.id = id;
        item.title = words(random, 3);
        // Items 0, 3, 6 and so on are series, the two between them movies: 3,334 series among the
        // 10,000.
        item.type = i % 3 ? QStringLiteral("Movie") : QStringLiteral("Series");
        item.overview = words(random, 40);
        // Years run from 1950 to 2019 and then start over: item 69 gets 2019, item 70 gets 1950.
        item.productionYear = QString::number(1950 + i % 70);
        item.dateCreated = QStringLiteral("2023-04-01T12:00:00.0000000Z");
        item.genres = QStringList{"Drama", "Thriller"};
        // Each item has its own image object, and the random hexadecimal tags keep the addresses
        // from repeating, as the strings of a real album do not repeat either.
        item.image = std::make_shared<ORVXImageModel>(ORVXImageModel{
            .primary = server + id + "/Images/Primary?maxWidth=400&tag=" + QString::number(random(), 16),
            .backdrop = server + id + "/Images/Backdrop?maxWidth=1920&tag=" + QString::number(random(), 16)});
        QList<ORVXActorModel> actors;
        for (int a = 0; a < 4; ++a)
            actors.append(ORVXActorModel{
                .id = QString::number(random()), .name = words(random, 2), .role = words(random, 1)});
        item.actors = actors;
        item.userData = ORVXMediaUserData{.isFavorite = i % 7 == 0, .playbackPositionTicks = 0};
        item.providerIds = QMap<QString, QString>{{"Tmdb", QString::number(random() % 900000)},
                                                  {"Imdb", "tt" + QString::number(random() % 9000000)}};
        // Ratings fall between 0.0 and 9.9 in steps of a tenth; a draw ending in 73 gives 7.3.
        item.communityRating = float(random() % 100) / 10.0f;
        items.append(item);
    }
    return items;
}

// Answers only what the album page needs; the cached list must never reach it.
class NoServer final : public IApiCompat
{
public:
    void login(const Dictionary&, Completion<ORVXSiteModel> done) override { done(std::nullopt); }
    void resume(Completion<MediaList> done) override { done(std::nullopt); }
    void recommendations(Completion<MediaList> done) override { done(std::nullopt); }
    void albums(Completion<QList<ORVXAlbumModel>> done) override { done(std::nullopt); }
    void albumLatestMedias(const QString&, Completion<MediaList> done) override { done(std::nullopt); }
    void search(const QString&, Completion<MediaList> done) override { done(std::nullopt); }
    void medias(const Dictionary&, Completion<MediaList> done) override { done(std::nullopt); }
    // The message shows that the cache was missed. The empty list still completes the call, so a
    // caller waiting for it goes on instead of hanging.
    void allMedias(const Dictionary&, std::function<void(MediaList)> done) override
    {
        std::fprintf(stderr, "the cached album went to the server\n");
        done({});
    }
    void episodes(const QString&, const QString&, Completion<MediaList> done) override { done(std::nullopt); }
    void seasons(const QString&, Completion<MediaList> done) override { done(std::nullopt); }
    void similarMedias(const QString&, Completion<MediaList> done) override { done(std::nullopt); }
    void playback(const QString&, Completion<ORVXEmbyPlaybackModel> done) override { done(std::nullopt); }
    void tracePlay(const ORVXEmbyPlaybackData&, const QString&, std::function<void()> done) override
    {
        done();
    }
    void mark(const QString&, bool, Completion<ORVXEmbyUserData> done) override { done(std::nullopt); }
};

// The longest time the GUI thread's event loop went without serving a 1 ms timer, from
// construction to longest().
class LoopGaps
{
public:
    // The clock starts before the timer, so the first beat already has a valid start to measure
    // from. The object must be made on the thread whose loop it watches, since the timer beats
    // there.
    LoopGaps()
    {
        beat_.setInterval(1);
        // Each beat records the time since the one before: beats at 1, 2 and 15 ms leave 13 in
        // longest_. The connection ends with beat_, a member, so the captured pointer does not
        // outlive the object.
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, sinceLast());
            tick_.restart();
        });
        tick_.start();
        beat_.start();
    }
    // Counts the gap still open as well, because a loop blocked up to this call has had no beat to
    // record it. With 3 ms recorded and 12 ms since the last beat the result is 12.
    double longest() { return std::max(longest_, sinceLast()); }

private:
    double sinceLast() const { return double(tick_.nsecsElapsed()) / 1e6; }

    QTimer beat_;
    QElapsedTimer tick_;
    double longest_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first; the offscreen one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Everything the run writes stays in a folder of its own.
    QTemporaryDir folder;
    // The variable's name doubles as the folder's name, which gives each root a separate folder.
    // They are set before the application and the settings and stores below are used, so that none
    // of these picks up the user's own folders.
    for (const char* root : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(root, folder.filePath(root).toUtf8());
    QGuiApplication app(argc, argv);
    // Read after the application has taken its own options out of argv. Without an argument there
    // are 7 rounds; "0", "-3" or a word that is no number give 1, so the medians below have at
    // least one value.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // The database, the sites and the stores are made in the order in which they are handed to one
    // another, and so are destroyed in reverse, the users before what they use.
    const std::unique_ptr<DataManager> data = DataManager::open(folder.filePath("shared.sqlite"));
    const auto server = std::make_shared<NoServer>();
    // Whatever the site type or parameters, the factory returns the one NoServer, so no request
    // can leave the process through the facade.
    SiteManager sites(*data, UserDefaults::standard(),
                      [server](SiteModel::SiteType, const QMap<QString, QString>&) { return server; });
    bool stored = false;
    ORVXSiteModel session;
    session.server.emplace();
    session.server->url("http://192.168.1.10:8096");
    const auto site = sites.addSite("Bench", "http://192.168.1.10:8096", "viewer", SiteModel::SiteType::emby,
                                    session, [&](bool saved) { stored = saved; });
    // The rounds need the saved site, so the event loop is turned here until the callback has
    // reported it stored.
    while (!stored)
        QCoreApplication::processEvents();
    // The "L1" here must match the album id that the rounds pass to fetchAlbumMedias. With another
    // key the stored entry would not be found and the fromCache check would end the run.
    const QString key = site->id + "/album/L1";

    // Stored once; each round reads it through a store with a cold memory layer.
    const QString cacheFolder = folder.filePath("Floppy");
    {
        CacheStorage writer(cacheFolder, UserDefaults::standard(), CloudKeyValueStore::shared());
        writer.setObject(KVObject(Entry{.items = realisticItems()}), key);
        // The file is looked up and opened right below, so the write has to be finished before the
        // writer goes.
        writer.waitForWrites();
    }
    QString storedFile;
    // The storage names the file itself, so it is found by its suffix. Without a match the path
    // stays empty, opening it fails and the run ends with status 1.
    for (QDirIterator it(cacheFolder, {"*.json"}, QDir::Files); it.hasNext();)
        storedFile = it.next();
    QFile file(storedFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no stored album found\n");
        return 1;
    }
    const qint64 storedBytes = file.size();
    file.close();

    CacheManager rows(*data);
    ViewStore store(ViewStore::Dependencies{.cache = rows, .siteManager = sites});
    QList<double> viaStore;
    QList<double> direct;
    // The stalls are kept as the worst of all rounds, since one long freeze is what a viewer
    // notices, while the times are kept per round for their medians.
    double longestStall = 0;
    double longestIdleStall = 0;
    QList<double> guiCpu;
    for (int round = 0; round < rounds; ++round) {
        // Directly: read the file and decode it here.
        QElapsedTimer clock;
        // Opening and reading the file count as well as decoding it, because the store has to do
        // the same from its cold memory layer.
        clock.start();
        QFile bytes(storedFile);
        bytes.open(QIODevice::ReadOnly);
        const QByteArray json = bytes.readAll();
        const Entry decoded = nlohmann::ordered_json::parse(json.cbegin(), json.cend()).get<Entry>();
        direct.append(double(clock.nsecsElapsed()) / 1e6);
        // A partial list would decode faster and spoil the ratio, so it ends the run; items is
        // optional and is tested before its size is read.
        if (!decoded.items || decoded.items->size() != itemCount)
            return 1;

        // The same decode on a worker thread while the GUI loop only waits: what the machine's
        // load alone does to the loop's gaps.
        {
            LoopGaps idle;
            // Written by the worker and read by the GUI thread, hence atomic.
            std::atomic<bool> decodedElsewhere = false;
            QThreadPool::globalInstance()->start([&] {
                const Entry again = nlohmann::ordered_json::parse(json.cbegin(), json.cend()).get<Entry>();
                decodedElsewhere = again.items.has_value();
            });
            // Nothing wakes the loop when the worker is done; it is the 1 ms timer in idle that
            // makes processEvents return, so that the flag is looked at again.
            while (!decodedElsewhere)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // The flag is set before the job has freed its list. Waiting for the job's real end
            // keeps that work out of the store's measurement below and keeps the captured locals
            // alive for as long as the job uses them.
            QThreadPool::globalInstance()->waitForDone();
            longestIdleStall = std::max(longestIdleStall, idle.longest());
        }

        // Through the store, while the loop's gaps are measured.
        auto storage = std::make_shared<CacheStorage>(cacheFolder, UserDefaults::standard(),
                                                      CloudKeyValueStore::shared());
        // Replaces the storage of the round before, and so has to come before the fetch: otherwise
        // the list could be answered from a memory layer that is already warm.
        BeanContainer::shared().setBean<KVStorage>(storage);
        bool answered = false;
        // Kept until the round is measured: freeing the list is the page's business.
        ViewStore::AlbumMedias answer;
        clock.restart();
        const double cpuBefore = bench::threadCpuMs();
        LoopGaps gaps;
        // The coroutine gets everything as parameters and captures nothing, because the lambda
        // object is gone at the end of this statement while the coroutine may still be suspended.
        // The references stay valid since the loop below does not leave the round before done is
        // set, which happens after the answer is stored.
        [](ViewStore& viewStore, QString album, bool& done, ViewStore::AlbumMedias& kept) -> QCoro::Task<> {
            kept = co_await viewStore.fetchAlbumMedias(album, false);
            done = true;
        }(store, "L1", answered, answer);
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The readings are taken before the answer is checked, so the checks add nothing to them.
        viaStore.append(double(clock.nsecsElapsed()) / 1e6);
        guiCpu.append(bench::threadCpuMs() - cpuBefore);
        longestStall = std::max(longestStall, gaps.longest());
        // An answer of the right length that did not come from the cache also ends the run: its
        // time would not be that of the cached path.
        if (!answer.items || answer.items->size() != itemCount || !answer.fromCache)
            return 1;
    }
    std::printf("album of %d items, %.1f MB stored, %d interleaved rounds\n", itemCount,
                double(storedBytes) / 1e6, rounds);
    // A ratio of 1.20 means the store took a fifth longer than the bare decode, for example 60 ms
    // against 50.
    std::printf("fetchAlbumMedias: median %.1f ms; direct decode: median %.1f ms; ratio %.2f\n",
                bench::median(viaStore), bench::median(direct),
                bench::median(viaStore) / bench::median(direct));
    std::printf(
        "GUI-thread CPU time while answering (the loop's timer included): median %.1f ms, most %.1f ms\n",
        bench::median(guiCpu), *std::max_element(guiCpu.cbegin(), guiCpu.cend()));
    // The second figure is the yardstick for the first: a stall no longer than the idle loop's can
    // come from the machine's load alone.
    std::printf(
        "longest GUI-thread stall while answering: %.1f ms (an idle loop beside a worker decode: %.1f ms)\n",
        longestStall, longestIdleStall);
    return 0;
}
