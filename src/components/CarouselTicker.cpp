#include "components/CarouselTicker.h"

#include <QTimer>

namespace orvane {

namespace {

class TimerTicker final : public CarouselTicker
{
public:
    TimerTicker()
    {
        // A precise timer: the advance should not drift by the coarse timer's 5 percent.
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &CarouselTicker::ticked);
    }

    void start(std::chrono::milliseconds period) override { timer_.start(period); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<CarouselTicker> CarouselTicker::makeTimer()
{
    return std::make_unique<TimerTicker>();
}

} // namespace orvane

#include "moc_CarouselTicker.cpp"
