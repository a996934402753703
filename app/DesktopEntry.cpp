/*
 * Finds the link on the command line, offers it to an instance that may already run, and otherwise
 * resolves it in this process. claim() comes first, since its result says whether this process
 * goes on to start(). From then on each message from a later start either resolves as a link or,
 * when empty, raises the window.
 */
#include "DesktopEntry.h"

#include "core/platform/Log.h"
#include "shell/ExternalScreenHelper.h"

#include <QQuickWindow>
#include <QTimer>

namespace orvane {

DesktopEntry::DesktopEntry(const QStringList& arguments, const QString& socketPath)
    : link_(linkArgument(arguments))
    , instance_(socketPath)
    , delegate_(DeepLinkResolver::sharedServices(), ExternalScreenHelper::shared())
{}

QString DesktopEntry::linkArgument(const QStringList& arguments)
{
    // Index 0 is the program itself, so the search begins at 1: `orvane --fullscreen x` gives "x".
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(QLatin1String("--")))
            return arguments[i];
    }
    return {};
}

SingleInstance::Delivery DesktopEntry::claim()
{
    const SingleInstance::Delivery delivery = instance_.claim(link_);
    if (delivery == SingleInstance::Delivery::NotTaken)
        ORV_LOG(QStringLiteral("claim()"),
                QStringLiteral("the running Orvane did not take this start's link; nothing was opened"));
    return delivery;
}

void DesktopEntry::start(QQuickWindow* mainWindow)
{
    mainWindow_ = mainWindow;
    delegate_.setupApplicationLifecycleNotifications(mainWindow, AppDelegate::desktopScreens());
    QObject::connect(&instance_, &SingleInstance::messageReceived, &delegate_,
                     [this](const QString& message) {
                         if (message.isEmpty())
                             raise();
                         else
                             delegate_.resolve(message);
                     });
    // The zero timer resolves the link from the event loop, after start() has returned.
    if (!link_.isEmpty())
        QTimer::singleShot(0, &delegate_, [this] { delegate_.resolve(link_); });
}

void DesktopEntry::raise() const
{
    if (!mainWindow_)
        return;
    ORV_LOG(QStringLiteral("raise()"), QStringLiteral("window raised"));
    // A visible window that is not minimized skips this, so a full-screen one stays full screen.
    if (mainWindow_->visibility() == QWindow::Minimized || !mainWindow_->isVisible())
        mainWindow_->showNormal();
    mainWindow_->raise();
    mainWindow_->requestActivate();
}

} // namespace orvane
