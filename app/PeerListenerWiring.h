#pragma once

#include "core/storage/UserDefaults.h"
#include "peer/IncomingPeers.h"
#include "peer/NetworkServerService.h"

#include <memory>

namespace orvane {

class BonjourServiceViewModel;
class ServiceDiscovery;

// The listener other installations hand videos to, switched by the viewer's preference and
// installed for the window, which asks before a connection's first video plays. What the
// viewer allows plays here: an "orvane" link through the link resolver, a stream URL through
// the URL launcher, both marked as a peer's so that neither is handed on. The peer list is
// told this installation's advertised name, so it does not offer it to itself. GUI thread only.
class PeerListenerWiring
{
public:
    // `peerList`, when given, must outlive this.
    PeerListenerWiring(std::shared_ptr<ServiceDiscovery> discovery, BonjourServiceViewModel* peerList,
                       UserDefaults& defaults = UserDefaults::standard());
    ~PeerListenerWiring();
    PeerListenerWiring(const PeerListenerWiring&) = delete;
    PeerListenerWiring& operator=(const PeerListenerWiring&) = delete;

    NetworkServerService& listener() { return listener_; }
    IncomingPeers& incoming() { return incoming_; }

private:
    NetworkServerService listener_;
    IncomingPeers incoming_;
};

} // namespace orvane
