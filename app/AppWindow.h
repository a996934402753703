#pragma once

#include <QQmlApplicationEngine>
#include <QStringList>

class QQuickWindow;

namespace orvane {

// Loads the root window and sizes it: full screen when asked, otherwise the 1920×1080
// stage fitted into the screen's available area.
class AppWindow
{
public:
    struct Options
    {
        bool fullScreen = false;
    };

    static Options parseArguments(const QStringList& arguments);

    explicit AppWindow(const Options& options);

    QQuickWindow* window() const;
    QQmlApplicationEngine& engine() { return engine_; }

private:
    QQmlApplicationEngine engine_;
};

} // namespace orvane
