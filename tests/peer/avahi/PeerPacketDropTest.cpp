#include "../FakeDiscovery.h"

#include "peer/NetworkClientService.h"
#include "support/NetworkNamespace.h"
#include "support/Wait.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::failureOf;
using test::waitUntil;

// A connected peer whose packets vanish (unplugged, powered off): the connection must fail
// within the response time-out, not wait out the system's retransmissions for many minutes.
TEST(PeerPacketDrop, AConnectionToAPeerThatStopsAnsweringFailsWithinTheResponseTimeout)
{
    std::unique_ptr<test::NetworkNamespace> network;
    try {
        network = std::make_unique<test::NetworkNamespace>();
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    auto discovery = std::make_shared<test::FakeDiscovery>();
    discovery->services[QStringLiteral("Peer")] = {QStringLiteral("peer.local"), server.serverPort(), {}};
    NetworkClientService::Options options;
    options.connection.responseTimeout = 1s;
    NetworkClientService client(discovery, std::make_shared<QtPeerTimer>(), options);

    const ServiceEndpoint endpoint{QStringLiteral("Peer"), QStringLiteral("_orvane._tcp."),
                                   QStringLiteral("local."), 1};
    ASSERT_FALSE(failureOf(client.connect(endpoint, QStringLiteral("Peer"))));
    ASSERT_FALSE(failureOf(client.ping()));
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    network->dropAllPackets();
    // The bytes reach the system's buffer; no acknowledgement ever comes back.
    failureOf(client.sendMessageAsync(QStringLiteral("http://127.0.0.1/clip.mp4")));
    // Without the time-out this would take the system's default of about a quarter of an hour.
    EXPECT_TRUE(waitUntil([&] { return !client.isConnected(); }, 120s));
    EXPECT_FALSE(client.isReady());
    const std::exception_ptr failure = failureOf(client.ping());
    ASSERT_TRUE(failure);
    EXPECT_EQ(describeFailure(failure), NetworkError(NetworkError::notConnected).errorDescription());
}

} // namespace
} // namespace orvane
