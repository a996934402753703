#pragma once

#include <QTcpServer>
#include <QTcpSocket>

namespace orvane::test {

// A peer on one port at both loopback addresses, as the app's listener (on every address of
// both families) is. The namespace's avahi-daemon publishes the host's ::1 beside 127.0.0.1
// (AAAA records go out over IPv4 too), and which of the two the browser hears first, and so
// connects at first, is down to timing.
class LoopbackPeer
{
public:
    bool listen()
    {
        // The port the system picks for one address may be taken at the other: pick again.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!ipv4_.listen(QHostAddress::LocalHost))
                return false;
            if (ipv6_.listen(QHostAddress::LocalHostIPv6, ipv4_.serverPort()))
                return true;
            ipv4_.close();
        }
        return false;
    }

    quint16 port() const { return ipv4_.serverPort(); }
    bool hasPendingConnections() const
    {
        return ipv4_.hasPendingConnections() || ipv6_.hasPendingConnections();
    }
    // Owned by the caller.
    QTcpSocket* nextPendingConnection()
    {
        return ipv4_.hasPendingConnections() ? ipv4_.nextPendingConnection() : ipv6_.nextPendingConnection();
    }

private:
    QTcpServer ipv4_;
    QTcpServer ipv6_;
};

} // namespace orvane::test
