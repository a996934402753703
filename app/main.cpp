#include "AppWindow.h"
#include "DesktopEntry.h"
#include "DisplayLossExit.h"
#include "FontListWarmUp.h"
#include "InterruptedWrites.h"
#include "IptvWiring.h"
#include "OrvaneApp.h"
#include "PageModules.h"
#include "PeerListenerWiring.h"
#include "PlayerWiring.h"
#include "SharedInstanceRelease.h"
#include "SignalQuitter.h"
#include "StoreFailureNotice.h"
#include "TextureAtlas.h"
#include "WindowColorScheme.h"

#include "core/database/DataManager.h"
#include "core/platform/FreedMemory.h"
#include "core/platform/UiLanguage.h"
#include "core/storage/UserDefaults.h"
#include "drives/ORVXDriveHelper.h"
#include "model/SiteManager.h"
#include "peer/BonjourServiceViewModel.h"
#include "peer/DnsSdServiceDiscovery.h"
#include "peer/NetworkClientService.h"
#include "player/IPeerClient.h"
#include "server/ServerApiCompat.h"
#include "shell/DriveLinkHandler.h"
#include "shell/LargeBufferHeap.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

#include <QDateTime>
#include <QGuiApplication>

#include <chrono>
#include <clocale>

int main(int argc, char* argv[])
{
    const QDateTime started = QDateTime::currentDateTimeUtc();
    orvane::limitTextureAtlasHeight();
    // The system's font list is read meanwhile; the window's first text waits for it below.
    orvane::FontListWarmUp fontList;
    QGuiApplication app(argc, argv);
    // A broken display connection ends the app at once, its positions written (see there).
    orvane::DisplayLossExit::install();
    // Destroyed right before the application, after the window and every service below.
    const orvane::SharedInstanceRelease sharedInstances;
    QGuiApplication::setApplicationName(QStringLiteral("orvane"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvane"));
    // libmpv needs the C numeric locale; Qt has just set the user's.
    std::setlocale(LC_NUMERIC, "C");
    // Every shown text in the desktop's language, or the one the settings name.
    orvane::UiLanguage::shared().follow(orvane::UserDefaults::standard());

    // One app per user: a second start hands its link to the running one and ends, with a
    // failure status when the running one did not take it.
    orvane::DesktopEntry desktop(QGuiApplication::arguments());
    switch (desktop.claim()) {
    case orvane::SingleInstance::Delivery::Taken:
        return 0;
    case orvane::SingleInstance::Delivery::NotTaken:
        return 1;
    case orvane::SingleInstance::Delivery::NoneRunning:
        break;
    }
    // Only now: until this start is the one app, a running one may be in the middle of a write.
    orvane::removeInterruptedWrites(started);

    // Without its store the app ends; started from the desktop, the user sees why in a window.
    orvane::DataManager::setOpenFailureHandler(&orvane::StoreFailureNotice::show);

    // The current site's server facade is made by the media-server client.
    orvane::SiteManager::setFacadeFactory(
        [](orvane::SiteModel::SiteType kind,
           const QMap<QString, QString>& params) -> std::shared_ptr<orvane::IApiCompat> {
            return orvane::makeServerApiCompat(kind, params);
        });

    // Services are wired before the window exists, in their fixed order.
    orvane::OrvaneApp orvaneApp;
    orvane::wirePlayer();
    orvane::wireIptv();
    // The play launchers hand URLs to a connected peer through the one peer client, which
    // holds sockets: it is owned here, so it goes before the application does.
    const auto discovery = std::make_shared<orvane::DnsSdServiceDiscovery>();
    const auto peerClient = std::make_shared<orvane::NetworkClientService>(discovery);
    orvane::setPeerClient(peerClient);
    // The peer list of the home page's sheet, over the same client; it goes before the client.
    orvane::BonjourServiceViewModel peerList(peerClient);
    orvane::BonjourServiceViewModel::installShared(&peerList);
    // Other installations' videos, while the viewer lets them in; it goes before the list.
    orvane::PeerListenerWiring incomingPeers(discovery, &peerList);
    orvane::SignalQuitter quitter;
    orvane::registerPageModules(orvane::appPageModules(), orvane::RootTabs::shared(),
                                orvane::RouteDestinations::shared());
    fontList.wait();
    orvane::AppWindow window(orvane::AppWindow::parseArguments(QGuiApplication::arguments()));
    if (!window.window())
        return 1;
    const orvane::WindowColorScheme colorScheme(orvaneApp.theme(), *window.window());
    // Decoded artwork must not leave freed megabytes resident; until the first frame, the
    // driver's start-up reuses the heap as in any program.
    orvane::keepLargeBuffersOffTheHeapAfterFirstFrame(*window.window());
    orvane::OrvaneApp::startMainWindowTask();
    // Drive sign-in redirects, from the command line or a second start, go to the drive helper.
    orvane::DriveLinkHandler::installShared(orvane::ORVXDriveHelper::shared());
    desktop.start(window.window());
    // By then the first screen's rows and pictures are in, on a loaded machine too: what
    // start-up freed on the way goes back to the system.
    orvane::returnFreedMemory(std::chrono::seconds(20));
    return QGuiApplication::exec();
}
