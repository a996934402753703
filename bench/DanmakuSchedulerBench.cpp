// What the comment scheduler costs the GUI thread per frame while an episode plays: 30,000
// comments in shuffled answer order, 300 of them in the busiest second, position reports
// at 60 per second through the whole episode. A frame's figure is the report, the pass it
// queues and the item list's row changes (no views attached). Beside it, in the same run, a
// pass that scans the whole comment list for its second, against the same screen.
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
    server.stop();
    serving.join();
    std::printf("%lld comments loaded, %d in the busiest second\n", qlonglong(model.comments().size()),
                busiest);

    std::vector<double> frames;
    std::vector<double> scans;
    int maxOnScreen = 0;
    const int frameCount = episodeSeconds * framesPerSecond;
    frames.reserve(size_t(frameCount));
    float lastScan = -1.0f;
    size_t scanned = 0;
    for (int frame = 0; frame < frameCount; ++frame) {
        now += 1.0 / framesPerSecond;
        const float t = float(frame) / framesPerSecond;
        const double start = bench::threadCpuMs();
        if (dueAt && *dueAt <= now) {
            dueAt.reset();
            due();
        }
        model.updateTime(t);
        QCoreApplication::sendPostedEvents(&model, QEvent::MetaCall);
        frames.push_back(bench::threadCpuMs() - start);
        maxOnScreen = std::max(maxOnScreen, model.activeItems()->count());

        if (std::fabs(t - lastScan) >= 1.0f) {
            lastScan = t;
            const double scanStart = bench::threadCpuMs();
            scanned += scanWholeList(model.comments(), model.activeItems()->items(), t);
            scans.push_back(bench::threadCpuMs() - scanStart);
        }
    }
    const Stats frame = stats(frames);
    const Stats scan = stats(scans);
    std::printf("frames: %d, at most %d comments on screen; the scan found %zu\n", frameCount, maxOnScreen, scanned);
    std::printf("per frame (report, pass, row changes): median %.4f ms, worst %.4f ms\n", frame.median,
                frame.worst);
    std::printf("whole-list scan per pass, same run:   median %.4f ms, worst %.4f ms\n", scan.median,
                scan.worst);
    return 0;
}
