/*
 * Tells whether a load has begun to play before its time limit runs out. begin() numbers the load
 * and arms a timer by way of the GUI thread; position() and played() record progress, and the
 * timer reads that record under the same mutex when it fires. The timer's closures hold the shared
 * state weakly, so one that fires after the watch is gone finds no state and returns. Both begin()
 * and cancel() raise the number, which turns a timer still running for an earlier load into a
 * no-op.
 */
#include "engine/PlaybackStartWatch.h"

#include "engine/GuiThreadQueue.h"

#include <QCoreApplication>
#include <QTimer>

#include <mutex>
#include <optional>

namespace orvane {

struct PlaybackStartWatch::State
{
    std::mutex mutex;
    std::function<void()> nothingPlayed;
    std::chrono::milliseconds limit = defaultLimit;
    // Each load has its own number: a limit armed for an earlier load does nothing.
    std::uint64_t generation = 0;
    bool watching = false;
    bool paused = false;
    // Empty until the load reports a position, so a load that starts at 90 s is not taken for one
    // that has moved there.
    std::optional<double> firstPosition;
    bool played = false;
};

PlaybackStartWatch::PlaybackStartWatch()
    : state_(std::make_shared<State>())
{}

PlaybackStartWatch::~PlaybackStartWatch()
{
    cancel();
}

void PlaybackStartWatch::setNothingPlayed(std::function<void()> nothingPlayed)
{
    std::lock_guard lock(state_->mutex);
    state_->nothingPlayed = std::move(nothingPlayed);
}

void PlaybackStartWatch::setLimit(std::chrono::milliseconds limit)
{
    std::lock_guard lock(state_->mutex);
    state_->limit = limit;
}

std::chrono::milliseconds PlaybackStartWatch::limit() const
{
    std::lock_guard lock(state_->mutex);
    return state_->limit;
}

void PlaybackStartWatch::begin()
{
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(state_->mutex);
        generation = ++state_->generation;
        state_->watching = true;
        state_->firstPosition.reset();
        state_->played = false;
    }
    // The work that arm() hands over locks the same non-recursive mutex, so the lock above is
    // released first.
    arm(state_, generation);
}

void PlaybackStartWatch::cancel()
{
    std::lock_guard lock(state_->mutex);
    // `played` is left as it was, so hasPlayed() still answers for the load that just ended.
    ++state_->generation;
    state_->watching = false;
}

void PlaybackStartWatch::position(double seconds)
{
    std::lock_guard lock(state_->mutex);
    // Reports of 0, 0 and 0.04 store 0, change nothing, then count as played. The test is for a
    // difference, so a move backwards counts too.
    if (!state_->firstPosition)
        state_->firstPosition = seconds;
    else if (*state_->firstPosition != seconds)
        state_->played = true;
}

void PlaybackStartWatch::played()
{
    std::lock_guard lock(state_->mutex);
    state_->played = true;
}

bool PlaybackStartWatch::hasPlayed() const
{
    std::lock_guard lock(state_->mutex);
    return state_->played;
}

void PlaybackStartWatch::setPaused(bool paused)
{
    std::lock_guard lock(state_->mutex);
    // begin() does not reset this, so the flag carries over from one load to the next.
    state_->paused = paused;
}

void PlaybackStartWatch::arm(const std::weak_ptr<State>& watched, std::uint64_t generation)
{
    // Qt's timers run on the thread that starts them, and loads begin on an engine's event
    // thread as well as on the GUI thread: the timer is started on the GUI thread.
    GuiThreadQueue::async([watched, generation] {
        const std::shared_ptr<State> state = watched.lock();
        if (!state)
            return;
        std::chrono::milliseconds limit;
        {
            std::lock_guard lock(state->mutex);
            limit = state->limit;
        }
        QTimer::singleShot(limit, QCoreApplication::instance(), [watched, generation] {
            const std::shared_ptr<State> state = watched.lock();
            if (!state)
                return;
            std::function<void()> nothingPlayed;
            {
                std::lock_guard lock(state->mutex);
                if (state->generation != generation || !state->watching || state->played)
                    return;
                if (!state->paused) {
                    state->watching = false;
                    // Copied out and called after the lock is released, so the callback may itself
                    // call begin() or cancel() without a deadlock.
                    nothingPlayed = state->nothingPlayed;
                }
            }
            if (nothingPlayed)
                nothingPlayed();
            else
                // Held paused: the limit starts again.
                arm(watched, generation);
        });
    });
}

} // namespace orvane
