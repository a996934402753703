#include "danmaku/DanmakuSchedulerClock.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTimer>

namespace orvane {

namespace {

class QtRemovalTimer final : public DanmakuRemovalTimer
{
public:
    explicit QtRemovalTimer(std::function<void()> due)
    {
        timer_.setSingleShot(true);
        // A coarse timer may go off up to 5 % early, before the comment's ten seconds are up.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(due));
    }

    void start(std::chrono::milliseconds delay) override { timer_.start(delay); }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

} // namespace

DanmakuSchedulerClock DanmakuSchedulerClock::system()
{
    return {
        [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; },
        [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); },
        [](std::function<void()> due) { return std::make_unique<QtRemovalTimer>(std::move(due)); },
    };
}

} // namespace orvane
