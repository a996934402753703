/*
 * Passes URLs to the desktop's handler when their scheme is on a short list, and minimises or
 * quits the application. open() and opens() parse strictly and share one scheme test, so both
 * reach the same verdict on the same text.
 */
#include "core/platform/Application.h"

#include "core/platform/Log.h"

#include <algorithm>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QWindow>

namespace orvane {

Application& Application::shared()
{
    static Application instance;
    return instance;
}

namespace {

// Compares exactly, so the scheme must come in lower case.
bool desktopTakesScheme(const QString& scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

} // namespace

bool Application::opens(const QString& url)
{
    const QUrl target(url, QUrl::StrictMode);
    return !url.isEmpty() && target.isValid() && desktopTakesScheme(target.scheme().toLower());
}

void Application::open(const QString& url) const
{
    const QUrl target(url, QUrl::StrictMode);
    if (url.isEmpty() || !target.isValid())
        return;
    const QString scheme = target.scheme().toLower();
    if (!desktopTakesScheme(scheme)) {
        ORV_LOG(QStringLiteral("open(_:)"),
                QStringLiteral("refused to open a URL with the scheme \"%1\"").arg(scheme));
        return;
    }
    QDesktopServices::openUrl(target);
}

bool Application::exitToHome() const
{
    QWindow* window = QGuiApplication::focusWindow();
    // Without a focused window, the first visible top-level window stands in for it.
    if (!window) {
        const auto windows = QGuiApplication::topLevelWindows();
        const auto shown = std::find_if(windows.begin(), windows.end(),
                                        [](QWindow* candidate) { return candidate->isVisible(); });
        window = shown == windows.end() ? nullptr : *shown;
    }
    if (!window) {
        // quit() asks the event loop to end and comes back, so the caller still gets its answer.
        QCoreApplication::quit();
        return true;
    }
    if (window->visibility() == QWindow::FullScreen)
        return false;
    window->showMinimized();
    return true;
}

} // namespace orvane
