#include "PeerListenerWiring.h"

#include "peer/BonjourServiceViewModel.h"
#include "player/MobileVideoPlayerHelper.h"

namespace orvane {

PeerListenerWiring::PeerListenerWiring(std::shared_ptr<ServiceDiscovery> discovery,
                                       BonjourServiceViewModel* peerList, UserDefaults& defaults)
    // No name of its own: the host name, as the daemon registered it.
    : listener_(std::move(discovery), QString())
    , incoming_(defaults, &listener_)
{
    listener_.setOpener(peerHandOffOpener([](const QString& url, const PlayLaunchOptions& options) {
        MobileVideoPlayerHelper::shared().openVideoURL(url, options);
    }));
    if (peerList) {
        // The name stays left out once withdrawn: the list may still hold it until the
        // daemon's goodbye has gone round.
        QObject::connect(&listener_, &NetworkServerService::advertisedNameChanged, peerList,
                         [this, peerList] {
                             if (!listener_.advertisedName().isEmpty())
                                 peerList->setOwnServiceName(listener_.advertisedName());
                         });
    }
    IncomingPeers::installShared(&incoming_);
}

PeerListenerWiring::~PeerListenerWiring()
{
    IncomingPeers::installShared(nullptr);
}

} // namespace orvane
