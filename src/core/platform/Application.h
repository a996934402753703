#pragma once

#include <QString>

namespace orvane {

// Hands URLs to the desktop to open. Only http, https and mailto go out: the texts come
// from drives, peers and settings, and another scheme could start any program the desktop
// links to it.
class Application
{
public:
    static Application& shared();

    // Text that forms no URL opens nothing; another scheme is refused with a log line. The
    // desktop's answer is not awaited.
    void open(const QString& url) const;
    // Whether open() would hand the text to the desktop.
    static bool opens(const QString& url);

    // Leaves for the desktop: a window is minimised and the process keeps running; with no
    // window shown the application quits. Full screen (a TV box, where often nothing could
    // bring a minimised window back) nothing happens and false is answered: the caller asks
    // the viewer before quitting.
    bool exitToHome() const;

private:
    Application() = default;
};

} // namespace orvane
