#pragma once

namespace orvane {

// Keeps the display awake while a video plays.
class ORVScreen
{
public:
    // Begins the inhibition ("Playing video"); a second call while one is held does nothing.
    static void keepScreenOn();
    // Ends it; nothing happens when none is held.
    static void keepScreenOff();

    // The scale the tab and navigation bars apply to their button platters.
    static constexpr double barButtonScale = 0.85;
};

} // namespace orvane
