#pragma once

namespace orvane {

// The system output volume as the player sees it. There is no system volume control to
// reach here: it reads 1.0 and writes change nothing.
struct SystemSound
{
    static float volume() { return 1.0f; }
    static void setVolume(float) {}
};

} // namespace orvane
