/*
 * Turns desktop events into calls on receivers looked up in the service registry. Window
 * visibility and application state both lead to followHiddenState(), which compares them with
 * inBackground_ and makes a pair of lifecycle calls once per change. Screen arrivals and
 * departures pass a main-screen check on their way to the two external-screen handlers, which tell
 * the receiver and then add or remove a window in the shared helper. Nothing is followed until
 * setupApplicationLifecycleNotifications() has made these connections.
 */
#include "shell/AppDelegate.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "engine/AppLifecycleAction.h"
#include "shell/ExternalScreenAction.h"
#include "shell/ExternalScreenHelper.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace orvane {

namespace {

void logNow(const QString& function)
{
    ORV_LOG(function, QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
}

// Looks the receiver up anew for each event; with none the event is dropped, and the shared
// pointer keeps a found one alive until the operation returns.
void tellLifecycle(void (AppLifecycleAction::*operation)())
{
    if (const std::shared_ptr<AppLifecycleAction> receiver =
            BeanContainer::shared().getBean<AppLifecycleAction>())
        (receiver.get()->*operation)();
}

} // namespace

AppDelegate::AppDelegate(DeepLinkResolver::Services links, ExternalScreenHelper& externalScreens,
                         QObject* parent)
    : QObject(parent)
    , links_(std::move(links))
    , externalScreens_(externalScreens)
{}

bool AppDelegate::resolve(const QString& url) const
{
    return links_.resolve(url);
}

ScreenSource& AppDelegate::desktopScreens()
{
    // Made on the first call and then shared; qApp is its parent and the source of its signals, so
    // the application object must exist by then.
    static ScreenSource* const source = [] {
        auto* made = new ScreenSource(qApp);
        QObject::connect(qApp, &QGuiApplication::screenAdded, made, &ScreenSource::screenAdded);
        QObject::connect(qApp, &QGuiApplication::screenRemoved, made, &ScreenSource::screenRemoved);
        return made;
    }();
    return *source;
}

void AppDelegate::setupApplicationLifecycleNotifications(QWindow* mainWindow, ScreenSource& screens)
{
    mainWindow_ = mainWindow;
    if (mainWindow)
        connect(mainWindow, &QWindow::visibilityChanged, this, &AppDelegate::followHiddenState);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &AppDelegate::applicationStateChanged);
    // The state is read first because isHidden() uses it. Seeding both means that a start with the
    // window already minimised counts as the background and makes no calls until it is shown.
    applicationState_ = QGuiApplication::applicationState();
    inBackground_ = isHidden();

    const auto screenChange = [this](QScreen* screen, const QString& line,
                                     void (AppDelegate::*handler)(QScreen*)) {
        ORV_LOG(QStringLiteral("setupApplicationLifecycleNotifications()"), line);
        if (isMainScreen(screen))
            ORV_LOG(QStringLiteral("setupApplicationLifecycleNotifications()"),
                    QStringLiteral("This is main screen, skip setting"));
        else
            (this->*handler)(screen);
    };
    connect(&screens, &ScreenSource::screenAdded, this, [screenChange](QScreen* screen) {
        screenChange(screen, QStringLiteral("will connect external screen"),
                     &AppDelegate::willConnectExternalScreen);
    });
    connect(&screens, &ScreenSource::screenRemoved, this, [screenChange](QScreen* screen) {
        screenChange(screen, QStringLiteral("did disconnect external screen"),
                     &AppDelegate::didDisconnectExternalScreen);
    });
}

void AppDelegate::applicationDidBecomeActive()
{
    logNow(QStringLiteral("applicationDidBecomeActive()"));
    tellLifecycle(&AppLifecycleAction::appDidBecomeActive);
}

void AppDelegate::applicationWillResignActive()
{
    logNow(QStringLiteral("applicationWillResignActive()"));
    tellLifecycle(&AppLifecycleAction::appWillResignActive);
}

void AppDelegate::applicationDidHide()
{
    logNow(QStringLiteral("applicationDidHide()"));
    tellLifecycle(&AppLifecycleAction::appDidEnterBackground);
}

void AppDelegate::applicationDidUnhide()
{
    logNow(QStringLiteral("applicationDidUnhide()"));
    tellLifecycle(&AppLifecycleAction::appWillEnterForeground);
}

void AppDelegate::willConnectExternalScreen(QScreen* screen)
{
    logNow(QStringLiteral("willConnectExternalScreen(scene:)"));
    if (const auto receiver = BeanContainer::shared().getBean<ExternalScreenAction>())
        receiver->willConnectExternalScreen(screen);
    // The receiver has been told even of a null screen, but no window can be placed without one.
    if (!screen)
        return;
    auto window = std::make_unique<QQuickWindow>();
    window->setFlag(Qt::FramelessWindowHint);
    window->setColor(Qt::black);
    window->setScreen(screen);
    window->setGeometry(screen->geometry());
    window->showFullScreen();
    externalScreens_.add(screen, std::move(window));
}

void AppDelegate::didDisconnectExternalScreen(QScreen* screen)
{
    logNow(QStringLiteral("didDisconnectExternalScreen(scene:)"));
    if (const auto receiver = BeanContainer::shared().getBean<ExternalScreenAction>())
        receiver->didDisconnectExternalScreen(screen);
    externalScreens_.remove(screen);
}

void AppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    applicationState_ = state;
    followHiddenState();
}

bool AppDelegate::isHidden() const
{
    // A null mainWindow_, never set or already destroyed, leaves the application state alone to
    // decide. A merely inactive application is not hidden.
    const bool windowHidden = mainWindow_ && (mainWindow_->visibility() == QWindow::Hidden ||
                                              mainWindow_->visibility() == QWindow::Minimized);
    return windowHidden || applicationState_ == Qt::ApplicationHidden ||
           applicationState_ == Qt::ApplicationSuspended;
}

void AppDelegate::followHiddenState()
{
    // Minimising may change both the window's visibility and the application state: the first
    // signal flips inBackground_ from false to true and makes the calls, the second finds true
    // equal to true and stops.
    const bool hidden = isHidden();
    if (hidden == inBackground_)
        return;
    inBackground_ = hidden;
    if (hidden) {
        applicationWillResignActive();
        applicationDidHide();
    } else {
        applicationDidUnhide();
        applicationDidBecomeActive();
    }
}

bool AppDelegate::isMainScreen(const QScreen* screen) const
{
    // Compares with the screen the window is on at that moment; without a main window every screen
    // counts as external.
    return mainWindow_ && mainWindow_->screen() == screen;
}

} // namespace orvane

#include "moc_AppDelegate.cpp"
