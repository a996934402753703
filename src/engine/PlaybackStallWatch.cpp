#include "engine/PlaybackStallWatch.h"

#include "engine/GuiThreadQueue.h"

#include <QCoreApplication>
#include <QTimer>

#include <mutex>
#include <optional>
#include <utility>

namespace orvane {

using Clock = std::chrono::steady_clock;

struct PlaybackStallWatch::State
{
    std::mutex mutex;
    std::function<void()> stalled;
    std::chrono::milliseconds limit = defaultLimit;
    // Each stretch of play has its own number: a check armed for an earlier one does nothing.
    std::uint64_t generation = 0;
    bool playing = false;
    bool hasPicture = false;
    bool isStalled = false;
    // A check is on its way for the current stretch.
    bool armed = false;
    Clock::time_point lastMove;

    struct Check
    {
        std::uint64_t generation;
        std::chrono::milliseconds delay;
    };
    // Under the lock: the check to arm for the current stretch, unless one is on its way or
    // nothing plays with a picture yet.
    std::optional<Check> takeCheck()
    {
        if (!playing || !hasPicture || armed)
            return std::nullopt;
        armed = true;
        return Check{generation, limit};
    }
};

PlaybackStallWatch::PlaybackStallWatch()
    : state_(std::make_shared<State>())
{}

PlaybackStallWatch::~PlaybackStallWatch() = default;

void PlaybackStallWatch::setStalled(std::function<void()> stalled)
{
    std::lock_guard lock(state_->mutex);
    state_->stalled = std::move(stalled);
}

void PlaybackStallWatch::setLimit(std::chrono::milliseconds limit)
{
    std::lock_guard lock(state_->mutex);
    state_->limit = limit;
}

void PlaybackStallWatch::begin()
{
    std::lock_guard lock(state_->mutex);
    ++state_->generation;
    state_->playing = false;
    state_->hasPicture = false;
    state_->isStalled = false;
    state_->armed = false;
}

bool PlaybackStallWatch::setPlaying(bool playing)
{
    std::optional<State::Check> check;
    bool ended = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->playing = playing;
        if (!playing) {
            ++state_->generation;
            state_->armed = false;
            ended = std::exchange(state_->isStalled, false);
        } else if (state_->hasPicture && !state_->armed) {
            // Time held paused is no stall: the limit counts from the resume.
            state_->lastMove = Clock::now();
            check = state_->takeCheck();
        }
    }
    if (check)
        arm(state_, check->generation, check->delay);
    return ended;
}

bool PlaybackStallWatch::pictureShown()
{
    return moved(true);
}

bool PlaybackStallWatch::positionTold()
{
    return moved(false);
}

bool PlaybackStallWatch::moved(bool picture)
{
    std::optional<State::Check> check;
    bool ended = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->lastMove = Clock::now();
        state_->hasPicture = state_->hasPicture || picture;
        ended = std::exchange(state_->isStalled, false);
        check = state_->takeCheck();
    }
    if (check)
        arm(state_, check->generation, check->delay);
    return ended;
}

void PlaybackStallWatch::arm(const std::weak_ptr<State>& watched, std::uint64_t generation,
                             std::chrono::milliseconds delay)
{
    // Qt's timers run on the thread that starts them, and movement is told on the player's
    // own threads: the timer is started on the GUI thread.
    GuiThreadQueue::async([watched, generation, delay] {
        QTimer::singleShot(delay, QCoreApplication::instance(), [watched, generation] {
            const std::shared_ptr<State> state = watched.lock();
            if (!state)
                return;
            std::function<void()> stalled;
            std::chrono::milliseconds rest{};
            {
                std::lock_guard lock(state->mutex);
                if (state->generation != generation || !state->armed)
                    return;
                const auto due = state->lastMove + state->limit;
                const auto now = Clock::now();
                if (now < due) {
                    // It moved since: check again when the limit since its last move runs out.
                    rest = std::chrono::ceil<std::chrono::milliseconds>(due - now);
                } else {
                    state->armed = false;
                    state->isStalled = true;
                    stalled = state->stalled;
                }
            }
            if (stalled)
                stalled();
            else if (rest.count() > 0)
                arm(watched, generation, rest);
        });
    });
}

} // namespace orvane
