#pragma once

class QQuickWindow;

namespace orvane {

class ORVXRotateAnimationLayer;

// A loading mark over the whole app: one process-wide 72 × 72 mark, put at the top left
// corner of the window that has the focus, and taken away again. GUI thread only.
class ORVXLoadAnimation
{
public:
    // The window with the focus, or none.
    static QQuickWindow* keywindow();
    // Without a focused window nothing happens, and the mark is not made yet.
    static void start();
    static void stop();
    // The mark once a start has made it, else none.
    static ORVXRotateAnimationLayer* layer();
};

} // namespace orvane
