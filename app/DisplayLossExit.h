#pragma once

namespace orvane {

// Qt ends the process with exit(1) when the connection to the X server breaks (the server
// restarted or was stopped under the app): on the GUI thread once it notices, and through
// Xlib's error handler on whichever thread hit the broken connection first (the render thread,
// swapping a frame). exit() runs the static objects' destructors while the window, its QML
// engine and their threads (the render thread, the image reader) never go and keep using
// them, and two threads may run them at once: the app crashed instead of ending.
//
// Without a display nothing can be shown or asked any more. Installed once the application
// object exists, this ends such a process at once instead, with Qt's status (1) and no static
// destructors, after the playback positions still waiting for their write are written. The
// first thread to report the loss ends the process; any other one waits for that end.
class DisplayLossExit
{
public:
    static void install();
};

} // namespace orvane
