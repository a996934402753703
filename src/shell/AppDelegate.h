#pragma once

#include "shell/DeepLinkResolver.h"

#include <QObject>
#include <QPointer>

class QScreen;
class QWindow;

namespace orvane {

class ExternalScreenHelper;

// Where screens come from: the desktop's, or a test's.
class ScreenSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void screenAdded(QScreen* screen);
    void screenRemoved(QScreen* screen);
};

// The application's side of the desktop: it resolves the links the app is opened with, tells
// the playing engine (the AppLifecycleAction in the service registry) when the main window is
// minimised or hidden and shown again, and opens a black window on every display connected
// while the app runs. GUI thread only.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    AppDelegate(DeepLinkResolver::Services links, ExternalScreenHelper& externalScreens,
                QObject* parent = nullptr);

    // See DeepLinkResolver::resolve.
    bool resolve(const QString& url) const;

    // Follows `mainWindow` and the application state, and the screens `screens` reports.
    // Screens already there are the desktop's own and get no window.
    void setupApplicationLifecycleNotifications(QWindow* mainWindow, ScreenSource& screens);
    // The desktop's screens, for setupApplicationLifecycleNotifications.
    static ScreenSource& desktopScreens();

    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidHide();
    void applicationDidUnhide();
    void willConnectExternalScreen(QScreen* screen);
    void didDisconnectExternalScreen(QScreen* screen);

    // Hidden or suspended counts as the background; losing focus to another window does not.
    void applicationStateChanged(Qt::ApplicationState state);

private:
    bool isHidden() const;
    void followHiddenState();
    bool isMainScreen(const QScreen* screen) const;

    DeepLinkResolver links_;
    ExternalScreenHelper& externalScreens_;
    QPointer<QWindow> mainWindow_;
    Qt::ApplicationState applicationState_ = Qt::ApplicationActive;
    bool inBackground_ = false;
};

} // namespace orvane
