#pragma once

#include <QString>

#include <memory>

namespace orvane {

// The link to another installation on the local network, as the play launchers see it: they
// hand a URL to the peer instead of playing it here. The peer module installs its client at
// start-up; with none installed nothing is handed off.
class IPeerClient
{
public:
    virtual ~IPeerClient() = default;

    // True only while a peer the user paired with is connected and its connection is ready to
    // carry a message: anything sent otherwise would be lost while nothing played here.
    virtual bool isReady() const = 0;
    // Sends `text` to the peer as one UTF-8 message, without framing or terminator.
    virtual void sendMessage(const QString& text) = 0;

protected:
    IPeerClient() = default;
    IPeerClient(const IPeerClient&) = default;
    IPeerClient& operator=(const IPeerClient&) = default;
};

// The installed client, or nothing. It is not kept alive by being installed. GUI thread only.
std::shared_ptr<IPeerClient> peerClient();
void setPeerClient(const std::shared_ptr<IPeerClient>& client);

} // namespace orvane
