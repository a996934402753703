#pragma once

namespace orvane {

// The remote's gestures and buttons as one list; nothing reads it yet.
enum class TVRemoteGesture
{
    swipeUp,
    swipeDown,
    swipeLeft,
    swipeRight,
    click,
    longPress,
    playPause,
    menu,
    select,
};

} // namespace orvane
