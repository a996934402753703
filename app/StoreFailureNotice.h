#pragma once

#include <QString>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace orvane {

// The store's open failure where a user started from the desktop can see it: a small window
// with the text and one Quit button. The program still ends with a failure status after it.
class StoreFailureNotice
{
public:
    // Whether a window can be seen: any platform but the offscreen and minimal ones.
    static bool hasDisplay();

    // Shows the window and returns once the user quits; returns at once without a display.
    static void show(const QString& text);

    // The window, shown, and the engine that owns it.
    struct Window
    {
        std::unique_ptr<QQmlEngine> engine;
        std::unique_ptr<QQuickWindow> window;
    };
    static Window create(const QString& text);
};

} // namespace orvane
