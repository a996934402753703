#include "AppWindow.h"
#include "DesktopEntry.h"
#include "OrvaneApp.h"
#include "PageModules.h"
#include "PlayerWiring.h"
#include "SignalQuitter.h"
#include "WindowColorScheme.h"

#include "engine/MPVLibrary.h"
#include "model/SiteManager.h"
#include "peer/NetworkClientService.h"
#include "player/IPeerClient.h"
#include "server/ServerApiCompat.h"
#include "shell/LargeBufferHeap.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

#include <QGuiApplication>
#include <QTimer>

#include <chrono>
#include <clocale>

int main(int argc, char* argv[])
{
    // Before any thread starts: decoded artwork must not leave freed megabytes resident.
    orvane::keepLargeBuffersOffTheHeap();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orvane"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvane"));
    // libmpv needs the C numeric locale; Qt has just set the user's.
    std::setlocale(LC_NUMERIC, "C");

    // One app per user: a second start hands its link to the running one and ends.
    orvane::DesktopEntry desktop(QGuiApplication::arguments());
    if (!desktop.claim())
        return 0;

    // The current site's server facade is made by the media-server client.
    orvane::SiteManager::setFacadeFactory(
        [](orvane::SiteModel::SiteType kind,
           const QMap<QString, QString>& params) -> std::shared_ptr<orvane::IApiCompat> {
            return orvane::makeServerApiCompat(kind, params);
        });

    // Services are wired before the window exists, in their fixed order.
    orvane::OrvaneApp orvaneApp;
    orvane::wirePlayer();
    // The play launchers hand URLs to a connected peer through the one peer client.
    orvane::setPeerClient(orvane::NetworkClientService::shared());
    orvane::SignalQuitter quitter;
    orvane::registerPageModules(orvane::appPageModules(), orvane::RootTabs::shared(),
                                orvane::RouteDestinations::shared());
    orvane::AppWindow window(orvane::AppWindow::parseArguments(QGuiApplication::arguments()));
    if (!window.window())
        return 1;
    const orvane::WindowColorScheme colorScheme(orvaneApp.theme(), *window.window());
    orvane::OrvaneApp::startMainWindowTask();
    desktop.start(window.window());
    // The player's library loads while the viewer looks at the first screen, not at start-up
    // and not when the first video is chosen.
    QTimer::singleShot(std::chrono::seconds(3), &orvane::preloadLibmpv);
    return QGuiApplication::exec();
}
