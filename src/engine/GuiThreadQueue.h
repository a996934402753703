#pragma once

#include <functional>

namespace orvane {

// Runs work on the GUI thread, in order, from any thread. The work itself passes through a
// standard mutex rather than inside Qt's posted event, so that the hand-over is visible to
// ThreadSanitizer, which cannot see the locks of the system's Qt. Without an application
// object the work runs at once on the caller's thread.
class GuiThreadQueue
{
public:
    static void async(std::function<void()> work);
    // On the GUI thread: runs the work queued so far, for a caller that blocks the thread
    // while it waits for that work, or after the event loop has ended. True when it ran any.
    static bool runPending();
    // True on the GUI thread, and anywhere while there is no application object.
    static bool isGuiThread();
};

} // namespace orvane
