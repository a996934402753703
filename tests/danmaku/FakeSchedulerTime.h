#pragma once

#include "danmaku/DanmakuSchedulerClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::test {

// A wall clock, removal timer and random source the test moves by hand.
class FakeSchedulerTime
{
public:
    double now = 1'000'000.0;
    int nextRandom = 7;
    int randomDraws = 0;

    DanmakuSchedulerClock clock()
    {
        return {
            [this] { return now; },
            [this](int bound) {
                ++randomDraws;
                EXPECT_EQ(bound, 15);
                return nextRandom;
            },
            [this](std::function<void()> due) {
                due_ = std::move(due);
                return std::make_unique<Timer>(*this);
            },
        };
    }

    // Moves the clock on; the removal timer goes off when its time comes.
    void advance(double seconds)
    {
        const double target = now + seconds;
        while (dueAt_ && *dueAt_ <= target) {
            now = *dueAt_;
            dueAt_.reset();
            due_();
        }
        now = target;
    }
    // Moves the clock on with the timer held back, as on a busy interface thread.
    void advanceHoldingTimer(double seconds) { now += seconds; }
    void fireTimer()
    {
        ASSERT_TRUE(dueAt_);
        dueAt_.reset();
        due_();
    }
    std::optional<double> dueAt() const { return dueAt_; }

private:
    struct Timer final : DanmakuRemovalTimer
    {
        explicit Timer(FakeSchedulerTime& time)
            : time(time)
        {}
        void start(std::chrono::milliseconds delay) override
        {
            time.dueAt_ = time.now + double(delay.count()) / 1000;
        }
        void stop() override { time.dueAt_.reset(); }
        FakeSchedulerTime& time;
    };

    std::function<void()> due_;
    std::optional<double> dueAt_;
};

} // namespace orvane::test
