#pragma once

#include <atomic>

namespace orvane {

// Whether leaving the foreground paused a playing video. Coming back resumes only such a
// pause: a video the viewer had paused stays paused.
class BackgroundPause
{
public:
    // Called before the engine pauses for the background, with whether it was playing.
    void willPause(bool playing)
    {
        if (playing)
            paused_ = true;
    }
    // True once after willPause saw a playing video.
    bool takeResume() { return paused_.exchange(false); }

private:
    std::atomic<bool> paused_{false};
};

} // namespace orvane
