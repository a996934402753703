#pragma once

#include "engine/ORVXVideoPlayer.h"

#include <atomic>

namespace orvane {

// An engine's side of leaving and coming back to the foreground. Coming back resumes only a
// video that leaving paused: a video the viewer had paused stays paused.
class BackgroundPause
{
public:
    // Pauses `player`, remembering whether it was playing.
    void resignActive(ORVXVideoPlayer& player)
    {
        if (player.isPlaying())
            paused_ = true;
        player.pause();
    }
    // Resumes `player` when resignActive paused it while it played.
    void becomeActive(ORVXVideoPlayer& player)
    {
        if (paused_.exchange(false))
            player.resume();
    }

private:
    std::atomic<bool> paused_{false};
};

} // namespace orvane
