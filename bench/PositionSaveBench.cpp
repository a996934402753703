// What saving a playback position costs the thread that calls it (the GUI thread), with a long
// viewing history and a large site backup in the cloud store, next to one preference read in
// the same run. Writes still happen, on the position store's own thread; the run ends with
// them on disk.
//
//   position_save_bench [saves] [history]     (defaults: 2000 2000)
#include "core/platform/Log.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/PlaybackPositionStore.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "core/storage/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace orvane;

namespace {

using Clock = std::chrono::steady_clock;

struct Summary
{
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

Summary summarize(std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back()};
}

template <typename Work>
double microsOf(Work&& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int history = argc > 2 ? std::max(0, std::atoi(argv[2])) : 2000;

    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("preferences.json"));
    CloudKeyValueStore cloud(folder.filePath("cloud.json"), folder.filePath("container"));
    PlaybackPositionStore positions(folder.filePath("positions.sqlite"));
    TVPlaybackPositionManager manager(defaults, cloud, positions, [] { return 1700000000.0; });

    defaults.setValue("setting.video.player", "mpv");
    // The site backup as the cloud store keeps it: about 750 KB of JSON in one value.
    cloud.setValue("@store/sites", QByteArray(750 * 1024, 'x'));
    {
        // Only the lines of the measured calls are of no interest.
        log::CaptureSink quiet;
        for (int i = 0; i < history; ++i)
            manager.savePosition(QStringLiteral("history-%1").arg(i), 60, 3600);
        positions.synchronize();
    }

    std::vector<double> saveMicros;
    std::vector<double> readMicros;
    saveMicros.reserve(std::size_t(saves));
    readMicros.reserve(std::size_t(saves));
    double flushMicros = 0;
    {
        log::CaptureSink quiet;
        for (int i = 0; i < saves; ++i) {
            const QString id = QStringLiteral("item-%1").arg(i % 50);
            saveMicros.push_back(microsOf([&] { manager.savePosition(id, 10.0 + i, 3600); }));
            readMicros.push_back(microsOf([&] { (void)defaults.string("setting.video.player"); }));
            quiet.clear();
        }
        flushMicros = microsOf([&] { positions.synchronize(); });
    }

    const Summary save = summarize(saveMicros);
    const Summary read = summarize(readMicros);
    std::printf("%d saves, history of %d items, 750 KB site backup in the cloud store\n", saves, history);
    std::printf("savePosition on the calling thread: median %.1f us, 99th %.1f us, worst %.1f us\n",
                save.median, save.p99, save.worst);
    std::printf("UserDefaults read:                  median %.1f us, 99th %.1f us, worst %.1f us\n",
                read.median, read.p99, read.worst);
    std::printf("writing what was still pending at the end: %.0f us\n", flushMicros);
    return 0;
}
