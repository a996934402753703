#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

// The one timer the scheduler arms for the next removal of a comment from the screen.
class DanmakuRemovalTimer
{
public:
    virtual ~DanmakuRemovalTimer() = default;
    // Calls the owner's callback once, `delay` from now, in place of any earlier start.
    virtual void start(std::chrono::milliseconds delay) = 0;
    virtual void stop() = 0;
};

// What the scheduler takes from outside; the defaults are the wall clock, a QTimer and the
// system's random source. Tests put in their own.
struct DanmakuSchedulerClock
{
    // Wall-clock seconds since 1970.
    std::function<double()> now;
    // A number in [0, bound).
    std::function<int(int bound)> random;
    // A timer on the calling thread that calls `due` when it goes off.
    std::function<std::unique_ptr<DanmakuRemovalTimer>(std::function<void()> due)> makeTimer;

    static DanmakuSchedulerClock system();
};

} // namespace orvane
