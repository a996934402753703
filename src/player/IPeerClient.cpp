/*
 * Remembers the installed client through a weak_ptr, so peerClient() returns null once the
 * client's owners have let it go.
 */
#include "player/IPeerClient.h"

namespace orvane {

namespace {
std::weak_ptr<IPeerClient>& installedPeerClient()
{
    static std::weak_ptr<IPeerClient> client;
    return client;
}
} // namespace

std::shared_ptr<IPeerClient> peerClient()
{
    return installedPeerClient().lock();
}

void setPeerClient(const std::shared_ptr<IPeerClient>& client)
{
    installedPeerClient() = client;
}

} // namespace orvane
