// Prints, for each round, the milliseconds from loadVideo() to the first picture the engine's
// software render view draws, for one clip's network stream URL, and beside it the same
// including the engine's creation. mpv_raw_first_frame measures libmpv on its own the same way.
// Usage: mpv_first_frame URL [ROUNDS]
#include "HeadlessRenderView.h"

#include "engine/ORVXMPVPlayerViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <mutex>

using namespace orvane;

namespace {

// Notes the moment the view first draws a picture after start(); called on its drawing thread.
class FirstPicture
{
public:
    void start()
    {
        std::lock_guard lock(mutex_);
        clock_.start();
        started_ = true;
    }

    void drawn()
    {
        std::lock_guard lock(mutex_);
        if (!started_ || elapsed_ >= 0)
            return;
        elapsed_ = clock_.nsecsElapsed();
        arrived_.notify_all();
    }

    // Nanoseconds, or -1 when nothing came within the limit.
    qint64 wait(int limitMs)
    {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return elapsed_ >= 0; });
        return elapsed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    QElapsedTimer clock_;
    bool started_ = false;
    qint64 elapsed_ = -1;
};

bool tearDown(const std::shared_ptr<ORVXMPVPlayerViewModel>& engine)
{
    engine->quit();
    QElapsedTimer waited;
    waited.start();
    while (engine->hasHandle() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return !engine->hasHandle();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s URL [ROUNDS]\n", argv[0]);
        return 2;
    }
    const QString clip = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer cold;
        cold.start();
        auto view = std::make_shared<test::HeadlessRenderView>();
        auto first = std::make_shared<FirstPicture>();
        view->setPictureObserver([first] { first->drawn(); });
        auto engine = ORVXMPVPlayerViewModel::initWithLayer(view);
        if (!engine->hasHandle()) {
            std::fprintf(stderr, "no libmpv handle\n");
            return 1;
        }
        engine->setOption({{QStringLiteral("ao"), QStringLiteral("null")}});

        const qint64 creation = cold.nsecsElapsed();
        first->start();
        engine->loadVideo(clip);
        const qint64 elapsed = first->wait(10000);
        if (elapsed < 0) {
            std::fprintf(stderr, "no picture within 10 s\n");
            return 1;
        }
        std::printf("%.3f %.3f\n", double(elapsed) / 1e6, double(creation + elapsed) / 1e6);
        std::fflush(stdout);
        if (!tearDown(engine)) {
            std::fprintf(stderr, "teardown did not finish\n");
            return 1;
        }
    }
    return 0;
}
