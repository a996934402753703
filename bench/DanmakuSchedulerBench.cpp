// What the comment scheduler costs the GUI thread per frame while an episode plays: 30,000
// comments in shuffled answer order, 300 of them in the busiest second, position reports
// at 60 per second through the whole episode. A frame's figure is the report, the pass it
// queues and the item list's row changes (no views attached). Beside it, in the same run, a
// pass that scans the whole comment list for its second, against the same screen. The
// episode plays three times and each frame counts with its least time.
//
//   danmaku_scheduler_bench [comments] [busiest]     (defaults: 30000 300)
#include "BenchClock.h"

#include "danmaku/DanmakuViewModel.h"
#include "settings/LanguageSettings.h"
#include "settings/OtherSettings.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>
#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

using namespace orvane;

namespace {

constexpr int episodeSeconds = 1440;
constexpr int framesPerSecond = 60;

// Comment times spread over the episode, with `busiest` of them in second 600.
std::vector<float> commentTimes(int count, int busiest)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(0.0f, float(episodeSeconds));
    std::uniform_real_distribution<float> withinSecond(0.0f, 1.0f);
    std::vector<float> times;
    for (int i = 0; i < busiest; ++i)
        times.push_back(600.0f + withinSecond(random));
    while (int(times.size()) < count) {
        const float t = anywhere(random);
        if (t < 600.0f || t >= 601.0f)
            times.push_back(t);
    }
    std::shuffle(times.begin(), times.end(), random);
    return times;
}

QByteArray answer(const std::vector<float>& times)
{
    QByteArray body = "{\"count\":" + QByteArray::number(qsizetype(times.size())) + ",\"comments\":[";
    for (size_t i = 0; i < times.size(); ++i) {
        if (i > 0)
            body += ',';
        // A few texts repeat, so the repeat check has work to do.
        body += "{\"cid\":" + QByteArray::number(qsizetype(i)) + ",\"p\":\"" +
                QByteArray::number(times[i], 'f', 3) + ",1,16777215,sender\",\"m\":\"comment " +
                QByteArray::number(qsizetype(i % 5000)) + "\"}";
    }
    return body + "]}";
}

struct Stats
{
    double median = 0;
    double worst = 0;
};

Stats stats(std::vector<double> values)
{
    if (values.empty())
        return {};
    const double worst = *std::max_element(values.begin(), values.end());
    return {bench::median(std::move(values)), worst};
}

struct Round
{
    std::vector<double> frames;
    std::vector<double> scans;
    qlonglong loaded = 0;
    int maxOnScreen = 0;
    size_t scanned = 0;
};

// The timer the scheduler arms, fired by the frame loop when the bench's clock passes it.
struct FrameTimer final : DanmakuRemovalTimer
{
    explicit FrameTimer(double& now, std::optional<double>& dueAt)
        : now(now)
        , dueAt(dueAt)
    {}
    void start(std::chrono::milliseconds delay) override { dueAt = now + double(delay.count()) / 1000; }
    void stop() override { dueAt.reset(); }
    double& now;
    std::optional<double>& dueAt;
};

// The pass as a full scan: every comment of the list compared with the second at `t`, each
// candidate checked against the comments on screen.
size_t scanWholeList(const QList<DanmakuComment>& comments, const QList<DanmakuItem>& onScreen, float t)
{
    const float end = t + 1.0f;
    size_t taken = 0;
    for (const DanmakuComment& comment : comments) {
        if (!(t <= comment.time && comment.time < end))
            continue;
        const bool repeat = std::any_of(onScreen.begin(), onScreen.end(), [&](const DanmakuItem& item) {
            return item.comment.content == comment.content &&
                   std::fabs(item.comment.time - comment.time) < 2.0f;
        });
        if (!repeat)
            ++taken;
    }
    return taken;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30000;
    const int busiest = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, count) : 300;

    const QByteArray body = answer(commentTimes(count, busiest));
    httplib::Server server;
    server.Get("/api/v2/comment/1", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(body.constData(), size_t(body.size()), "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    OtherSettings::shared().setDanmakuBaseAddress(QStringLiteral("http://127.0.0.1:%1").arg(port));

    const auto playEpisode = [] {
        Round round;
        double now = 1.7e9;
        std::optional<double> dueAt;
        std::function<void()> due;
        DanmakuSchedulerClock clock{[&] { return now; },
                                    [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); },
                                    [&](std::function<void()> onDue) {
                                        due = std::move(onDue);
                                        return std::make_unique<FrameTimer>(now, dueAt);
                                    }};
        DanmakuViewModel model(LanguageSettings::shared(), std::move(clock));
        bool loaded = false;
        [](DanmakuViewModel& model, bool& loaded) -> QCoro::Task<> {
            QCoro::Task<> loading = model.loadDanmaku(DanDanAnime{}, DanDanEpisode{.episodeId = 1});
            co_await std::move(loading);
            loaded = true;
        }(model, loaded);
        while (!loaded)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        round.loaded = model.comments().size();

        const int frameCount = episodeSeconds * framesPerSecond;
        round.frames.reserve(size_t(frameCount));
        float lastScan = -1.0f;
        for (int frame = 0; frame < frameCount; ++frame) {
            now += 1.0 / framesPerSecond;
            const float t = float(frame) / framesPerSecond;
            // The scan sees the screen as the scheduler's pass at this time will.
            if (std::fabs(t - lastScan) >= 1.0f) {
                lastScan = t;
                const double scanStart = bench::threadCpuMs();
                round.scanned += scanWholeList(model.comments(), model.activeItems()->items(), t);
                round.scans.push_back(bench::threadCpuMs() - scanStart);
            }
            const double start = bench::threadCpuMs();
            if (dueAt && *dueAt <= now) {
                dueAt.reset();
                due();
            }
            model.updateTime(t);
            QCoreApplication::sendPostedEvents(&model, QEvent::MetaCall);
            round.frames.push_back(bench::threadCpuMs() - start);
            round.maxOnScreen = std::max(round.maxOnScreen, model.activeItems()->count());
        }
        return round;
    };

    // Three plays of the episode; a frame's figure is its least time over them, which leaves
    // out what other processes on the machine cost it (preemption, cold caches).
    constexpr int rounds = 3;
    std::vector<double> frames;
    std::vector<double> scans;
    std::vector<double> rawWorst;
    Round last;
    for (int round = 0; round < rounds; ++round) {
        last = playEpisode();
        rawWorst.push_back(*std::max_element(last.frames.begin(), last.frames.end()));
        if (round == 0) {
            frames = last.frames;
            scans = last.scans;
            continue;
        }
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = std::min(frames[i], last.frames[i]);
        for (size_t i = 0; i < scans.size(); ++i)
            scans[i] = std::min(scans[i], last.scans[i]);
    }
    server.stop();
    serving.join();

    std::vector<int> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::partial_sort(order.begin(), order.begin() + 3, order.end(),
                      [&](int a, int b) { return frames[size_t(a)] > frames[size_t(b)]; });
    const Stats frame = stats(frames);
    const Stats scan = stats(scans);
    std::printf(
        "%lld comments, %d in the busiest second; %zu frames, at most %d comments on screen; the scan "
        "found %zu\n",
        last.loaded, busiest, frames.size(), last.maxOnScreen, last.scanned);
    std::printf("per frame (report, pass, row changes), least of %d plays: median %.4f ms, worst %.4f ms "
                "(at %.2f s, %.2f s, %.2f s)\n",
                rounds, frame.median, frame.worst, double(order[0]) / framesPerSecond,
                double(order[1]) / framesPerSecond, double(order[2]) / framesPerSecond);
    std::printf("whole-list scan per pass, same plays:   median %.4f ms, worst %.4f ms\n", scan.median,
                scan.worst);
    std::printf("worst single frame of each play: %.3f, %.3f, %.3f ms\n", rawWorst[0], rawWorst[1],
                rawWorst[2]);
    return 0;
}
