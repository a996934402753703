#pragma once

#include <QMarginsF>
#include <QSizeF>

namespace orvane {

// Layout metrics of the window. There is no status bar or home indicator here.
class ORVUIModule
{
public:
    static double statusBarHeight() { return 0.0; }
    static double homeIndicatorHeight() { return 0.0; }
    // The size of the application's first window; zero without one.
    static QSizeF windowSize();
    static QMarginsF safeEdgeInsets()
    {
        return QMarginsF(0.0, statusBarHeight(), 0.0, homeIndicatorHeight());
    }
    static bool statusBar() { return false; }
    static void setStatusBar(bool) {}
    static void showStatusBar() { setStatusBar(true); }
    static void hideStatusBar() { setStatusBar(false); }
};

} // namespace orvane
