#pragma once

#include "engine/ORVXVideoPlayerDelegate.h"
#include "support/Wait.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orvane::test {

// A slow receiver: the first event it gets is held, on the engine's event thread, until the
// test lets it through. Meanwhile that thread's drain holds the engine.
class HeldDelegate final : public ORVXVideoPlayerDelegate
{
public:
    void onPlayEvent(quint64, const QVariantMap&) override
    {
        std::unique_lock lock(mutex_);
        if (holding_ || open_)
            return;
        holding_ = true;
        opened_.wait(lock, [this] { return open_; });
    }

    bool waitUntilHolding(std::chrono::milliseconds timeout)
    {
        return waitUntil(
            [this] {
                std::lock_guard lock(mutex_);
                return holding_;
            },
            timeout);
    }

    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool holding_ = false;
    bool open_ = false;
};

} // namespace orvane::test
