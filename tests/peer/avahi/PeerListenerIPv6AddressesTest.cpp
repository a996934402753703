// The listener against a host holding a whole IPv6 network, in a network namespace of the test's
// own where any address of fd00::/16 is local: a host may hold any number of addresses of its
// /64, more than the listener could remember one by one.
#include "../FakeDiscovery.h"
#include "../ManyAddressAsker.h"

#include "core/platform/Log.h"
#include "peer/NetworkServerService.h"
#include "support/NetworkNamespace.h"
#include "support/Wait.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::waitUntil;

// Denied at one address after another, such a host was asked about again and again, the
// remembered addresses only turning over; and its questions kept a newcomer out.
TEST(PeerListenerIPv6Addresses, AHostAskingFromAWholeNetworkWaitsAsOneAndANewcomerIsAsked)
{
    std::unique_ptr<test::NetworkNamespace> network;
    try {
        network = std::make_unique<test::NetworkNamespace>();
        network->addLocalIPv6Network(QStringLiteral("fd00::/16"));
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    log::CaptureSink logs;
    auto timer = std::make_shared<test::ManualPeerTimer>();
    const PeerListenerOptions options;
    NetworkServerService listener(std::make_shared<test::FakeDiscovery>(), QStringLiteral("Box"),
                                  QStringLiteral("_orvane._tcp"), options, timer);
    QStringList opened;
    listener.setOpener([&](const PeerHandOff& handOff) { opened.append(handOff.url.toString()); });
    ASSERT_TRUE(listener.startService());

    const QString flooderNetwork = QStringLiteral("fd00:1:");
    test::ManyAddressAsker flood(QHostAddress::LocalHostIPv6, listener.port(), QStringLiteral("fd00:1::%1"),
                                 200, 12);
    // The viewer turns down each of its questions as it comes, and time goes by: the host may
    // connect as often as it likes, and asks from address after address, far more of them than
    // the listener remembers.
    int turnedDown = 0;
    ASSERT_TRUE(waitUntil([&] {
        timer->fire(options.newConnectionWindow);
        while (listener.hasApprovalRequest() && listener.approvalAddress().startsWith(flooderNetwork)) {
            listener.deny();
            ++turnedDown;
        }
        return flood.attempts() >= 3 * options.maxDeniedNetworks;
    }));
    EXPECT_EQ(turnedDown, options.deniedAddressesPerNetwork);
    EXPECT_TRUE(logs.contains(QStringLiteral("lately: the network waits")));

    // A newcomer from another network is asked at once.
    QTcpSocket newcomer;
    ASSERT_TRUE(newcomer.bind(QHostAddress(QStringLiteral("fd00:2::5")), 0));
    newcomer.connectToHost(QHostAddress::LocalHostIPv6, listener.port());
    ASSERT_TRUE(newcomer.waitForConnected(10'000));
    newcomer.write("http://h/n.mp4\n");
    ASSERT_TRUE(waitUntil([&] { return listener.hasApprovalRequest(); }));
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("fd00:2::5"));
    listener.allow();
    EXPECT_EQ(opened, QStringList{"http://h/n.mp4"});
}

} // namespace
} // namespace orvane
