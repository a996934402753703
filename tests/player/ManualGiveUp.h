#pragma once

#include "player/PlaybackInfoRequest.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace orvane::test {

// Give-up timers on a clock the test moves by hand: a wait armed for 20 s goes off when the
// test has moved the clock 20 s past its arming, and not a millisecond before.
class ManualGiveUp
{
public:
    PlaybackInfoRequest::Timer timer()
    {
        return [state = state_](std::chrono::milliseconds after, std::function<void()> due) {
            auto handle = std::make_unique<QObject>();
            state->armed.push_back(Armed{state->now + after, std::move(due), handle.get()});
            return handle;
        };
    }

    // Moves the clock on by `step`; each wait still armed whose time has come goes off.
    void advance(std::chrono::milliseconds step)
    {
        state_->now += step;
        const std::vector<Armed> armed = std::exchange(state_->armed, {});
        for (const Armed& wait : armed) {
            if (!wait.handle)
                continue;
            if (wait.at <= state_->now)
                wait.due();
            else
                state_->armed.push_back(wait);
        }
    }

    // Waits armed and not yet dropped by their owner.
    size_t armed() const
    {
        size_t count = 0;
        for (const Armed& wait : state_->armed)
            count += wait.handle ? 1 : 0;
        return count;
    }

private:
    struct Armed
    {
        std::chrono::milliseconds at;
        std::function<void()> due;
        QPointer<QObject> handle;
    };
    struct State
    {
        std::chrono::milliseconds now{0};
        std::vector<Armed> armed;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace orvane::test
