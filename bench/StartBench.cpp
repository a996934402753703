// Start-up, memory and key response of the app against bare Qt Quick windows, measured from
// inside each program by the probe (libstart_probe.so, preloaded) and run by
// bench/start_bench.sh against the demo server; see docs/performance.md.
//
// Each round starts, in turn, the app (signed in to the demo server; the environment's
// profile), the bare window with one poster from the same server, and the bare grid of the
// album's size, one after the other; odd rounds start the bare programs first. A first round
// warms the disk caches of all three (shaders, pictures, the app's store) and is not counted.
// The medians of the counted rounds are compared with the targets:
// - start → first painted frame: at most 1.5× the bare window's;
// - start → first poster on home: at most 2× the bare window's first picture;
// - resident memory, home shown, 20 s at rest: at most 1.5× the bare window's plus the
//   decoded pictures on the app's screen (both given);
// - Down on the home page settled in at most 400 ms;
// - Enter on a card → the detail page's first frame in at most 300 ms;
// - Enter on a library's header → its album settled in at most 500 ms;
// - Down held at 20 a second in the album's grid: at least 0.9× the bare grid's frames a second.
//
//   start_bench --app <orvane> --server <address> --album <library> [--rounds N] [--software]

#include "BenchClock.h"
#include "BenchRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace orvane::bench {
namespace {

constexpr double firstFrameTarget = 1.5;
constexpr double firstPosterTarget = 2.0;
constexpr double memoryTarget = 1.5;
constexpr double homeDownTarget = 400;
constexpr double detailTarget = 300;
constexpr double albumTarget = 500;
constexpr double heldTarget = 0.9;
// A program that has not finished its plan by then is stopped and the round fails.
constexpr int timeoutSeconds = 300;

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// One program's figures: every "name value" line the probe wrote; a name may come more than
// once (one line per key press).
using Figures = std::map<std::string, std::vector<double>>;

class Runner
{
public:
    Runner(QString probe, QString out)
        : probe_(std::move(probe))
        , out_(std::move(out))
    {}

    // Starts the program with the probe and `plan`, waits for it and reads what the probe saw.
    Figures run(const QStringList& command, const QString& plan, const QString& album = {})
    {
        QFile::remove(out_);
        std::vector<std::string> environment;
        const QByteArray preload = qgetenv("LD_PRELOAD");
        for (char** variable = environ; *variable; ++variable) {
            if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0 &&
                std::strncmp(*variable, "ORVANE_PROBE_", 13) != 0)
                environment.emplace_back(*variable);
        }
        environment.push_back("LD_PRELOAD=" + probe_.toStdString() +
                              (preload.isEmpty() ? std::string() : " " + preload.toStdString()));
        environment.push_back("ORVANE_PROBE_PLAN=" + plan.toStdString());
        environment.push_back("ORVANE_PROBE_OUT=" + out_.toStdString());
        if (!album.isEmpty())
            environment.push_back("ORVANE_PROBE_ALBUM=" + album.toStdString());
        std::vector<std::string> arguments;
        for (const QString& argument : command)
            arguments.push_back(argument.toStdString());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        // Taken last, so the time to the first frame holds the program's whole start.
        const qint64 start = monotonicNs();
        environment.push_back("ORVANE_PROBE_START_NS=" + std::to_string(start));
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        // The programs' own logs would bury the figures.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        const std::string log = (out_ + QStringLiteral(".log")).toStdString();
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
        pid_t child = 0;
        const int started = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&quiet);
        if (started != 0) {
            std::fprintf(stderr, "cannot start %s\n", argv[0]);
            return {};
        }
        int status = 0;
        bool stopped = false;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (!stopped && monotonicNs() - start > qint64(timeoutSeconds) * 1000000000) {
                std::fprintf(stderr, "%s did not finish in %d s: stopped\n", argv[0], timeoutSeconds);
                kill(child, SIGKILL);
                stopped = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Figures figures;
        QFile file(out_);
        if (stopped || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s ended (status %d) without its figures; its log ends:\n", argv[0],
                         status);
            QFile logged(QString::fromStdString(log));
            if (logged.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> lines = logged.readAll().split('\n');
                for (qsizetype i = std::max<qsizetype>(0, lines.size() - 8); i < lines.size(); ++i)
                    std::fprintf(stderr, "  %s\n", lines[i].constData());
            }
            figures["failed"].push_back(1);
            return figures;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith('#'))
                std::fprintf(stderr, "%s: %s\n", argv[0], line.mid(1).trimmed().constData());
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2)
                figures[parts[0].toStdString()].push_back(parts[1].toDouble());
        }
        return figures;
    }

private:
    QString probe_;
    QString out_;
};

// Every round's values of one figure, for the medians.
class Rounds
{
public:
    void add(const std::string& who, const Figures& figures)
    {
        for (const auto& [name, values] : figures) {
            auto& all = values_[who + "." + name];
            all.insert(all.end(), values.begin(), values.end());
        }
    }

    double median(const std::string& key) const
    {
        const auto found = values_.find(key);
        return found == values_.end() || found->second.empty() ? -1 : bench::median(found->second);
    }

    int count(const std::string& key) const
    {
        const auto found = values_.find(key);
        return found == values_.end() ? 0 : int(found->second.size());
    }

private:
    std::map<std::string, std::vector<double>> values_;
};

void print(const char* who, int round, const Figures& figures)
{
    std::printf("round %d, %s:", round, who);
    for (const auto& [name, values] : figures) {
        std::printf(" %s", name.c_str());
        for (double value : values)
            std::printf(" %.1f", value);
        std::printf(";");
    }
    std::printf("\n");
    std::fflush(stdout);
}

bool check(const char* what, double value, double target, bool atMost, const char* unit)
{
    const bool met = value >= 0 && (atMost ? value <= target : value >= target);
    std::printf("%-44s %10.2f%s  (target %s %.2f%s) %s\n", what, value, unit, atMost ? "<=" : ">=", target,
                unit, met ? "met" : "NOT MET");
    return met;
}

} // namespace
} // namespace orvane::bench

int main(int argc, char* argv[])
{
    using namespace orvane::bench;
    QString app;
    QString server;
    QString album;
    int rounds = 5;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        const auto next = [&] { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        if (std::strcmp(argv[i], "--app") == 0)
            app = next();
        else if (std::strcmp(argv[i], "--server") == 0)
            server = next();
        else if (std::strcmp(argv[i], "--album") == 0)
            album = next();
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, next().toInt());
        else if (std::strcmp(argv[i], "--software") == 0)
            software = true;
    }
    if (app.isEmpty() || server.isEmpty() || album.isEmpty()) {
        std::fprintf(stderr, "usage: start_bench --app <orvane> --server <address> --album <library> "
                             "[--rounds N] [--software]\n");
        return 2;
    }
    // The children inherit the renderer chosen here.
    if (!chooseRenderer(software ? "software" : nullptr))
        return 1;
    const QString here =
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    const QString bare = here + QStringLiteral("/bare_window");
    QTemporaryDir work;
    Runner runner(here + QStringLiteral("/libstart_probe.so"), work.filePath(QStringLiteral("probe")));
    // The first poster the app shows is some item's; the bare window shows one of the same size.
    const QString picture =
        server + QStringLiteral("/Items/1001/Images/Primary?maxHeight=338&maxWidth=600&quality=90");
    const QString albumItems = qEnvironmentVariable("ORVANE_START_ALBUM_ITEMS", QStringLiteral("2637"));

    std::printf("load average at start: %s\n", qPrintable(loadAverage()));
    Rounds counted;
    for (int round = 0; round <= rounds; ++round) {
        const auto runApp = [&] {
            const Figures figures = runner.run({app}, QStringLiteral("home"), album);
            print("app", round, figures);
            if (round > 0)
                counted.add("app", figures);
        };
        const auto runBare = [&] {
            const Figures one =
                runner.run({bare, QStringLiteral("picture"), picture}, QStringLiteral("picture"));
            print("bare window", round, one);
            const Figures grid =
                runner.run({bare, QStringLiteral("grid"), server, albumItems}, QStringLiteral("grid"));
            print("bare grid", round, grid);
            if (round > 0) {
                counted.add("picture", one);
                counted.add("grid", grid);
            }
        };
        if (round % 2 == 0) {
            runApp();
            runBare();
        } else {
            runBare();
            runApp();
        }
        std::printf("  load average: %s\n", qPrintable(loadAverage()));
    }

    const double appFrame = counted.median("app.first_frame");
    const double bareFrame = counted.median("picture.first_frame");
    const double appPoster = counted.median("app.first_poster");
    const double barePoster = counted.median("picture.first_poster");
    const double appResident = counted.median("app.resident_mib");
    const double bareResident = counted.median("picture.resident_mib");
    const double decoded = counted.median("app.decoded_mib");
    const double appHeld = counted.median("app.album_held_fps");
    const double bareHeld = counted.median("grid.held_fps");
    std::printf("\nmedians of %d rounds (%s)\n", rounds, software ? "software" : "OpenGL");
    std::printf("start -> first frame: app %.0f ms, bare window %.0f ms\n", appFrame, bareFrame);
    std::printf("start -> first poster: app %.0f ms, bare window's picture %.0f ms; all pictures on home in "
                "%.0f ms\n",
                appPoster, barePoster, counted.median("app.settled"));
    std::printf(
        "processor time of the process to the first frame: app %.0f ms, bare window %.0f ms; to the first "
        "poster: app %.0f ms, bare window %.0f ms\n",
        counted.median("app.first_frame_cpu"), counted.median("picture.first_frame_cpu"),
        counted.median("app.first_poster_cpu"), counted.median("picture.first_poster_cpu"));
    std::printf(
        "pages first touched (minor faults) to the first frame: app %.0f, bare window %.0f; to the first "
        "poster: app %.0f, bare window %.0f\n",
        counted.median("app.first_frame_faults"), counted.median("picture.first_frame_faults"),
        counted.median("app.first_poster_faults"), counted.median("picture.first_poster_faults"));
    std::printf("resident at rest: app %.1f MiB (decoded pictures on screen %.1f MiB), bare window %.1f MiB "
                "(its picture %.2f MiB); frames in 20 s at rest: app %.0f, bare %.0f\n",
                appResident, decoded, bareResident, counted.median("picture.decoded_mib"),
                counted.median("app.rest_frames"), counted.median("picture.rest_frames"));
    std::printf("decoded pictures the window holds, on screen or not: app %.1f MiB\n",
                counted.median("app.decoded_all_mib"));
    std::printf("Down on home (%d presses): first frame %.0f ms, settled %.0f ms\n",
                counted.count("app.home_down_settled"), counted.median("app.home_down_first"),
                counted.median("app.home_down_settled"));
    std::printf("Enter -> detail: first frame %.0f ms, page shown %.0f ms, settled %.0f ms\n",
                counted.median("app.detail_first"), counted.median("app.detail_shown"),
                counted.median("app.detail_settled"));
    std::printf("Enter -> album of %.0f items: first frame %.0f ms, page shown %.0f ms, settled %.0f ms\n",
                counted.median("app.album_items"), counted.median("app.album_first"),
                counted.median("app.album_shown"), counted.median("app.album_settled"));
    std::printf("Down held in the album: app %.1f frames/s (longest gap %.0f ms), bare grid %.1f frames/s "
                "(longest gap %.0f ms)\n",
                appHeld, counted.median("app.album_held_gap"), bareHeld, counted.median("grid.held_gap"));
    std::printf("the probe's own tree walks before the first poster: %.1f ms\n",
                counted.median("app.probe_walk"));
    std::printf("load average at the end: %s\n\n", qPrintable(loadAverage()));

    const auto ratio = [](double a, double b) { return a < 0 || b <= 0 ? -1 : a / b; };
    bool met = true;
    met &= check("first frame, app / bare window", ratio(appFrame, bareFrame), firstFrameTarget, true, "x");
    met &=
        check("first poster, app / bare window", ratio(appPoster, barePoster), firstPosterTarget, true, "x");
    met &= check("resident, app / (bare window + decoded)", ratio(appResident, bareResident + decoded),
                 memoryTarget, true, "x");
    met &=
        check("Down on home, settled", counted.median("app.home_down_settled"), homeDownTarget, true, " ms");
    met &= check("Enter -> detail, page's first frame", counted.median("app.detail_shown"), detailTarget,
                 true, " ms");
    met &= check("Enter -> album, settled", counted.median("app.album_settled"), albumTarget, true, " ms");
    met &=
        check("Down held, app / bare grid frames a second", ratio(appHeld, bareHeld), heldTarget, false, "x");
    if (counted.count("app.failed") || counted.count("picture.failed") || counted.count("grid.failed")) {
        std::printf("some runs failed: see above\n");
        met = false;
    }
    return met ? 0 : 2;
}
