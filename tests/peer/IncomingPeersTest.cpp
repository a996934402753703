// The preference that lets other installations send videos here: whatever path changes it,
// on starts and advertises the listener, off withdraws it and closes its connections.
#include "FakeDiscovery.h"

#include "peer/IncomingPeers.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::waitUntil;

// Success shows only that the TCP handshake completed, which the system does from the listen queue
// without the listener's event loop running. The socket is local, so the probe's connection is
// dropped on return.
bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(5'000);
}

struct IncomingFixture : ::testing::Test
{
    QTemporaryDir folder;
    // Members are built in declaration order and destroyed in reverse: the folder must exist
    // before the preferences file placed in it, and the fake discovery before the listener that
    // receives it.
    UserDefaults prefs{folder.filePath(QStringLiteral("preferences.json"))};
    std::shared_ptr<test::FakeDiscovery> discovery = std::make_shared<test::FakeDiscovery>();
    NetworkServerService listener{discovery, QString()};
};

TEST_F(IncomingFixture, OffUntilTheViewerSwitchesItOnAndOffAgainFromAnyPath)
{
    IncomingPeers incoming(prefs, &listener);
    QSignalSpy changes(&incoming, &IncomingPeers::acceptIncomingChanged);
    EXPECT_FALSE(incoming.acceptIncoming());
    EXPECT_FALSE(incoming.isListening());
    EXPECT_EQ(listener.port(), 0);
    EXPECT_TRUE(discovery->registrations.isEmpty());

    incoming.setAcceptIncoming(true);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(prefs.boolValue(IncomingPeers::preferenceKey), true);
    ASSERT_TRUE(incoming.isListening());
    const quint16 port = listener.port();
    ASSERT_NE(port, 0);
    EXPECT_TRUE(accepts(port));
    // Advertised under no name of its own: the daemon gives it the host's.
    ASSERT_EQ(discovery->registrations.size(), 1);
    // This reference into the list may dangle once the list grows, so its last use must stay ahead
    // of the second switch-on, which adds another registration.
    const test::FakeDiscovery::Registration& registration = discovery->registrations[0];
    EXPECT_EQ(registration.name, QString());
    EXPECT_EQ(registration.type, QStringLiteral("_orvane._tcp"));
    EXPECT_EQ(registration.port, port);
    EXPECT_EQ(registration.txt.entries(), QList<QByteArray>{"version=1.0"});
    QSignalSpy named(&listener, &NetworkServerService::advertisedNameChanged);
    // The test plays the daemon's part by emitting the answer itself. The name is checked with no
    // wait, so the listener has to take it up within the emit.
    Q_EMIT registration.operation->registered(QStringLiteral("box-2"));
    EXPECT_EQ(listener.advertisedName(), QStringLiteral("box-2"));
    EXPECT_EQ(named.size(), 1);

    // A peer waits for the viewer when the preference is switched off elsewhere.
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(peer.waitForConnected(5'000));
    peer.write("http://127.0.0.1:9/a.mp4\n");
    // Without a request known to be held, the checks for no request and no connections after
    // switching off would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return listener.hasApprovalRequest(); }));
    // Written straight to the preferences, not through the setter. The checks that follow don't
    // wait, so the listener must be stopped before setValue returns.
    prefs.setValue(IncomingPeers::preferenceKey, false);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_FALSE(incoming.isListening());
    EXPECT_FALSE(listener.hasApprovalRequest());
    EXPECT_EQ(listener.connectionCount(), 0);
    EXPECT_EQ(listener.advertisedName(), QString());
    // One change was to "box-2", the second back to the empty name.
    EXPECT_EQ(named.size(), 2);
    EXPECT_TRUE(waitUntil([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(waitUntil([&] { return registration.operation.isNull(); }));
    EXPECT_FALSE(accepts(port));

    // On again: listening and advertised anew. A value of another type reads as off.
    incoming.setAcceptIncoming(true);
    ASSERT_TRUE(incoming.isListening());
    EXPECT_TRUE(accepts(listener.port()));
    // The fake keeps the withdrawn entry in its list, so two means one registration for each
    // switch-on.
    EXPECT_EQ(discovery->registrations.size(), 2);
    prefs.setValue(IncomingPeers::preferenceKey, QStringLiteral("yes"));
    EXPECT_FALSE(incoming.acceptIncoming());
    EXPECT_FALSE(incoming.isListening());
}

TEST_F(IncomingFixture, StartsAtOnceWhenOnAndWithdrawsWhenItGoes)
{
    // Set before construction, so no later change can trigger the start: the constructor has to
    // act on the stored value.
    prefs.setValue(IncomingPeers::preferenceKey, true);
    auto incoming = std::make_unique<IncomingPeers>(prefs, &listener);
    ASSERT_TRUE(incoming->isListening());
    const quint16 port = listener.port();
    EXPECT_TRUE(accepts(port));
    incoming.reset();
    EXPECT_FALSE(accepts(port));
    // Destruction stops the listener but leaves the stored choice on, so the next instance would
    // listen again.
    EXPECT_EQ(prefs.boolValue(IncomingPeers::preferenceKey), true);
}

TEST_F(IncomingFixture, WithoutAListenerOnlyThePreferenceChanges)
{
    IncomingPeers incoming(prefs, nullptr);
    incoming.setAcceptIncoming(true);
    EXPECT_TRUE(incoming.acceptIncoming());
    EXPECT_FALSE(incoming.isListening());
    EXPECT_EQ(incoming.listener(), nullptr);
    EXPECT_TRUE(discovery->registrations.isEmpty());
}

} // namespace
} // namespace orvane
