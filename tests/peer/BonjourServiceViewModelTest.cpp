/*
 * Tests the peer list from browse results to a held connection and its loss. Most tests emit
 * signals from a scripted link, call the view model, then settle the pending connect or wake the
 * keep-alive's retry wait by hand, so no real time passes. They compare rows, alert text, log
 * lines and the calls the link received. The last test swaps the script for the real client and a
 * loopback socket, to see that readiness for the launchers follows the actual connection.
 */
#include "FakeDiscovery.h"
#include "ScriptedPeerLink.h"

#include "core/platform/Log.h"
#include "peer/BonjourServiceViewModel.h"
#include "peer/NetworkClientService.h"
#include "support/LanguageScope.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::waitUntil;

// Results differ only in their name, which is what the tests look rows up by; ids are given by the
// view model.
BrowseResult result(const QString& name)
{
    return {{name, QStringLiteral("_orvane._tcp."), QStringLiteral("local."), 1}, std::nullopt};
}

// The peer list over a scripted client, with its real keep-alive (long interval, retry wait
// woken by the test).
struct PeerListFixture : ::testing::Test
{
    // The alert's texts in the words the log uses; one test below reads them in English.
    test::LanguageScope chinese{UiLanguage::Language::Chinese};

    // The signal reaches the view model because members are built before the constructor body
    // runs. Every test therefore starts with A in row 0 and B in row 1, neither connected.
    PeerListFixture() { Q_EMIT link->discoveredServices({result("A"), result("B")}); }

    // Gives null for a name that is not listed. stateOf() and idOf() use the result unchecked, so
    // call them only for a listed name. Look the record up again after a browse result instead of
    // keeping the pointer.
    const BonjourServiceModel* record(const QString& name) const
    {
        for (const BonjourServiceModel& record : viewModel.records()) {
            if (record.name == name)
                return &record;
        }
        return nullptr;
    }
    ServiceConnectionState stateOf(const QString& name) const { return record(name)->connectionState; }
    QString idOf(const QString& name) const { return record(name)->id.toString(QUuid::WithoutBraces); }

    // Runs a connect to its end. A null outcome lets it succeed; an exception makes it fail with
    // that error. Tests that need to look at the connecting state call connectService() and
    // settle() themselves.
    void connectTo(const QString& name, std::exception_ptr outcome = nullptr)
    {
        viewModel.connectService(idOf(name));
        link->settle(outcome);
    }

    log::CaptureSink logs;
    // Shared with the view model, and declared before it because members are initialised in order
    // and the view model takes both the link and the sleeper.
    std::shared_ptr<test::ScriptedPeerLink> link = std::make_shared<test::ScriptedPeerLink>();
    test::ManualSleeper sleeper;
    BonjourServiceViewModel viewModel{link, {}, sleeper.sleeper()};
};

TEST_F(PeerListFixture, ThisInstallationsOwnServiceIsLeftOut)
{
    const QString idOfB = idOf("B");
    viewModel.setOwnServiceName(QStringLiteral("A"));
    ASSERT_EQ(viewModel.records().size(), 1);
    EXPECT_EQ(viewModel.records()[0].name, QStringLiteral("B"));
    // Later browse results leave it out too; the others keep their ids.
    Q_EMIT link->discoveredServices({result("A"), result("B"), result("C")});
    ASSERT_EQ(viewModel.records().size(), 2);
    EXPECT_EQ(idOf("B"), idOfB);
    EXPECT_FALSE(record("A"));
    // Renamed by the daemon after a conflict: the new name is left out, the old one comes back.
    viewModel.setOwnServiceName(QStringLiteral("C"));
    // No browse result arrives in between, so A can only return if the view model still knows the
    // services it leaves out.
    EXPECT_TRUE(record("A"));
    EXPECT_FALSE(record("C"));
    // No longer advertised: every service shows.
    viewModel.setOwnServiceName({});
    EXPECT_EQ(viewModel.records().size(), 3);
}

TEST_F(PeerListFixture, DisconnectWithNothingHeldDoesNothing)
{
    // Setting up the fixture may already have logged or called something; clearing both leaves
    // only what the disconnect does.
    logs.clear();
    link->calls.clear();
    viewModel.disconnectService();
    EXPECT_TRUE(link->calls.isEmpty());
    EXPECT_TRUE(logs.entries().isEmpty());
    EXPECT_EQ(stateOf("A"), ServiceConnectionState::disconnected());
}

TEST_F(PeerListFixture, ConnectHoldsThePeerAndStartsTheKeepAlive)
{
    QSignalSpy held(&viewModel, &BonjourServiceViewModel::connectedServiceIdChanged);
    viewModel.connectService(idOf("A"));
    EXPECT_EQ(stateOf("A"), ServiceConnectionState::connecting());
    // A peer counts as held only once the connect has succeeded, so the id stays empty while
    // connecting and the spy below sees a single change.
    EXPECT_TRUE(viewModel.connectedServiceId().isEmpty());
    link->settle();
    EXPECT_EQ(stateOf("A"), ServiceConnectionState::connected());
    EXPECT_EQ(viewModel.connectedServiceId(), idOf("A"));
    EXPECT_EQ(held.size(), 1);
    EXPECT_TRUE(viewModel.keepAlive().isRunning());
    // The first ping goes out as the keep-alive starts, not after the long interval, which never
    // passes here.
    EXPECT_EQ(link->count(QStringLiteral("ping")), 1);
    EXPECT_TRUE(logs.contains(QStringLiteral("✅ 成功连接到服务: A")));

    // Another peer: the held one is let go first.
    link->calls.clear();
    connectTo("B");
    // Only the first two calls are compared, since the new connection's own calls follow them. The
    // order matters: the old peer is dropped before the new connect begins.
    EXPECT_EQ(link->calls.mid(0, 2), (QStringList{"disconnect", "connect B"}));
    EXPECT_EQ(stateOf("A"), ServiceConnectionState::disconnected());
    EXPECT_EQ(stateOf("B"), ServiceConnectionState::connected());
    EXPECT_EQ(viewModel.connectedServiceId(), idOf("B"));
    EXPECT_TRUE(logs.contains(QStringLiteral("⏹️ 已断开服务连接")));

    viewModel.disconnectService();
    EXPECT_EQ(stateOf("B"), ServiceConnectionState::disconnected());
    EXPECT_TRUE(viewModel.connectedServiceId().isEmpty());
    EXPECT_FALSE(viewModel.keepAlive().isRunning());
}

TEST_F(PeerListFixture, FailedConnectsShowTheirReason)
{
    // A PeerLinkError shows its own text as it stands, while a NetworkError is put into words in
    // the interface language.
    struct Case
    {
        const char* what;
        std::exception_ptr failure;
        QString description;
    };
    const std::vector<Case> cases{
        {"refused", std::make_exception_ptr(PeerLinkError(QStringLiteral("Connection refused"))),
         QStringLiteral("Connection refused")},
        {"timed out", std::make_exception_ptr(NetworkError(NetworkError::timeout)),
         QStringLiteral("连接超时")},
        {"cancelled", std::make_exception_ptr(NetworkError(NetworkError::cancelled)),
         QStringLiteral("连接被取消")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one view model, so the last alert is cleared first; otherwise a leftover
        // message could pass for a new one. Connecting again also shows that a failed row can be
        // retried.
        viewModel.clearErrorMessage();
        connectTo("A", c.failure);
        EXPECT_EQ(stateOf("A"), ServiceConnectionState::failed(c.description));
        EXPECT_TRUE(viewModel.hasErrorMessage());
        EXPECT_EQ(viewModel.errorMessage(), QStringLiteral("连接失败: ") + c.description);
        EXPECT_TRUE(viewModel.connectedServiceId().isEmpty());
        EXPECT_FALSE(viewModel.keepAlive().isRunning());
        EXPECT_TRUE(logs.contains(QStringLiteral("❌ 连接失败: ") + c.description));
    }
}

TEST_F(PeerListFixture, TheAlertSpeaksTheInterfaceLanguage)
{
    UiLanguage::shared().setLanguage(UiLanguage::Language::English);
    connectTo("A", std::make_exception_ptr(NetworkError(NetworkError::cancelled)));
    EXPECT_EQ(viewModel.errorMessage(), QStringLiteral("Connection failed: The connection was cancelled"));
    // Only the alert follows the language; the log line stays in Chinese.
    EXPECT_TRUE(logs.contains(QStringLiteral("❌ 连接失败: 连接被取消")));
}

TEST_F(PeerListFixture, ASecondConnectCancelsTheFirst)
{
    viewModel.connectService(idOf("A"));
    viewModel.connectService(idOf("B"));
    // Lets the cancelled connect to A finish, while B is still waiting for settle().
    test::letRun();
    // A was never held, so there is nothing to disconnect. Its cancellation is still reported as a
    // failure, and must not disturb B's row.
    EXPECT_EQ(link->count(QStringLiteral("disconnect")), 0);
    EXPECT_EQ(stateOf("A"), ServiceConnectionState::failed(QStringLiteral("连接被取消")));
    EXPECT_EQ(viewModel.errorMessage(), QStringLiteral("连接失败: 连接被取消"));
    EXPECT_EQ(stateOf("B"), ServiceConnectionState::connecting());
    link->settle();
    EXPECT_EQ(stateOf("B"), ServiceConnectionState::connected());
    EXPECT_EQ(viewModel.connectedServiceId(), idOf("B"));
}

TEST_F(PeerListFixture, BrowseSetsKeepIdsAndStatesByName)
{
    const QString a = idOf("A");
    connectTo("A");
    // Starts a second connect and leaves it open, so the next browse result arrives while A has
    // been let go and B is still connecting.
    viewModel.connectService(idOf("B"));

    // Rebuilt: same ids, same states; the connect under way still lands on its row.
    Q_EMIT link->discoveredServices({result("C"), result("A"), result("B")});
    EXPECT_EQ(idOf("A"), a);
    EXPECT_EQ(stateOf("A"), ServiceConnectionState::disconnected()); // let go for B
    EXPECT_EQ(stateOf("B"), ServiceConnectionState::connecting());
    EXPECT_EQ(stateOf("C"), ServiceConnectionState::disconnected());
    link->settle();
    EXPECT_EQ(stateOf("B"), ServiceConnectionState::connected());
    const QString b = idOf("B");
    EXPECT_EQ(viewModel.connectedServiceId(), b);

    // The held peer leaves the set and comes back: the same id, still connected.
    Q_EMIT link->discoveredServices({result("C")});
    EXPECT_EQ(record("B"), nullptr);
    // A peer missing from the browse results is not a lost connection: the row goes, but the held
    // id stays, and the same id is given back when the name returns.
    EXPECT_EQ(viewModel.connectedServiceId(), b);
    Q_EMIT link->discoveredServices({result("B"), result("C")});
    EXPECT_EQ(idOf("B"), b);
    EXPECT_EQ(stateOf("B"), ServiceConnectionState::connected());

    // So a disconnect still reaches its row.
    viewModel.disconnectService();
    EXPECT_EQ(stateOf("B"), ServiceConnectionState::disconnected());

    logs.clear();
    Q_EMIT link->discoveredServices({});
    EXPECT_TRUE(viewModel.records().isEmpty());
    EXPECT_EQ(viewModel.services()->count(), 0);
    EXPECT_TRUE(logs.contains(QStringLiteral("📡 发现 0 个服务")));
}

TEST_F(PeerListFixture, RowsChangeInPlace)
{
    BonjourServiceList& rows = *viewModel.services();
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    // Follows B's row, not its number. Going from A, B to B, C removes one row and adds one, so B
    // moves from 1 to 0; a model reset would make this index invalid.
    const QPersistentModelIndex b = rows.index(1);
    Q_EMIT link->discoveredServices({result("B"), result("C")});
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(inserted.size(), 1);
    ASSERT_TRUE(b.isValid());
    EXPECT_EQ(b.row(), 0);
    EXPECT_EQ(b.data(BonjourServiceList::NameRole).toString(), QStringLiteral("B"));
    // result() passes std::nullopt beside the endpoint, so the row has no version to show and the
    // symbol falls back to a question mark.
    EXPECT_FALSE(b.data(BonjourServiceList::VersionRole).isValid());
    EXPECT_EQ(b.data(BonjourServiceList::PlatformSymbolRole).toString(),
              QStringLiteral("questionmark.circle"));
}

TEST_F(PeerListFixture, KeepAliveStates)
{
    // alive changes nothing; neither does a time-out with no peer held.
    link->reachable = false;
    // The first ping fails and the keep-alive waits to retry; wake() ends that wait, the retry
    // fails too, and the time-out is reported. With no peer held, it must raise no alert and no
    // disconnect.
    viewModel.keepAlive().startKeepAlive();
    sleeper.wake();
    EXPECT_FALSE(viewModel.hasErrorMessage());
    EXPECT_EQ(link->count(QStringLiteral("disconnect")), 0);

    link->reachable = true;
    connectTo("A");
    EXPECT_FALSE(viewModel.hasErrorMessage());
    EXPECT_EQ(stateOf("A"), ServiceConnectionState::connected());

    // The peer stops answering: failed, error, nothing held, and the dead connection dropped.
    link->reachable = false;
    link->calls.clear();
    // Starting again sends a ping at once, so the test need not wait for the next beat. The calls
    // were cleared above so that the count below covers this time-out alone.
    viewModel.keepAlive().startKeepAlive();
    sleeper.wake();
    EXPECT_EQ(stateOf("A"), ServiceConnectionState::failed(QStringLiteral("保活超时")));
    EXPECT_EQ(viewModel.errorMessage(), QStringLiteral("连接超时，服务可能已离线"));
    EXPECT_TRUE(viewModel.connectedServiceId().isEmpty());
    EXPECT_EQ(link->count(QStringLiteral("disconnect")), 1);
    EXPECT_FALSE(viewModel.keepAlive().isRunning());
    EXPECT_TRUE(logs.contains(QStringLiteral("⚠️ 连接超时，服务可能已离线")));
}

TEST_F(PeerListFixture, ScanningAndAFailedBrowse)
{
    viewModel.startScanning();
    EXPECT_TRUE(viewModel.isScanning());
    EXPECT_EQ(viewModel.records().size(), 2); // the list stays
    Q_EMIT link->browseFailed(QStringLiteral("DNS-SD error -65537"));
    EXPECT_FALSE(viewModel.isScanning());
    EXPECT_EQ(viewModel.errorMessage(), QStringLiteral("服务发现失败: DNS-SD error -65537"));
    viewModel.clearErrorMessage();
    EXPECT_FALSE(viewModel.hasErrorMessage());
    viewModel.startScanning();
    viewModel.stopScanning();
    EXPECT_FALSE(viewModel.isScanning());
    // The failed browse ended the first scan by itself, so stopBrowsing appears only for the
    // second, which was stopped by hand.
    EXPECT_EQ(link->calls, (QStringList{"startBrowsing", "startBrowsing", "stopBrowsing"}));
    EXPECT_EQ(viewModel.records().size(), 2);
}

TEST_F(PeerListFixture, NoDiscoveryDaemonIsAStateNotAnAlert)
{
    QSignalSpy changes(&viewModel, &BonjourServiceViewModel::discoveryUnavailableChanged);
    viewModel.startScanning();
    Q_EMIT link->discoveryUnavailable();
    EXPECT_FALSE(viewModel.isScanning());
    EXPECT_TRUE(viewModel.discoveryUnavailable());
    EXPECT_FALSE(viewModel.hasErrorMessage());
    // A new scan asks again; until it answers the sheet shows the search.
    viewModel.startScanning();
    EXPECT_FALSE(viewModel.discoveryUnavailable());
    EXPECT_TRUE(viewModel.isScanning());
    // One change when the daemon was found missing and one when the new scan cleared it.
    EXPECT_EQ(changes.size(), 2);
    // Any other failure is still the alert's.
    Q_EMIT link->browseFailed(QStringLiteral("DNS-SD error -65540"));
    EXPECT_FALSE(viewModel.discoveryUnavailable());
    EXPECT_TRUE(viewModel.hasErrorMessage());
}

// The launchers' question, over the real client and a loopback peer.
TEST(PeerHandOff, OnlyWhileTheViewersConnectionIsReady)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    auto discovery = std::make_shared<test::FakeDiscovery>();
    discovery->services[QStringLiteral("Peer")] = {QStringLiteral("peer.local"), server.serverPort(), {}};
    // Listening and then closing gives a port number that nothing answers on, so connecting to
    // Gone is refused instead of hanging.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    discovery->services[QStringLiteral("Gone")] = {QStringLiteral("gone.local"), closed.serverPort(), {}};
    closed.close();
    // This timer fires only on request, and the test never asks, so a failed connect here comes
    // from the socket and not from a time-out.
    auto client =
        std::make_shared<NetworkClientService>(discovery, std::make_shared<test::ManualPeerTimer>());
    test::ManualSleeper sleeper;
    BonjourServiceViewModel viewModel(client, {}, sleeper.sleeper());
    const IPeerClient& launchers = *client;
    // Fills the list without a browse. The names must match the keys in discovery->services,
    // because the fake never answers a resolve for a name it does not know.
    Q_EMIT client->discoveredServices({result("Peer"), result("Gone")});
    // The fixture's lookup is not available here. An unknown name gives an empty string instead of
    // a null record.
    const auto idOf = [&](const QString& name) {
        for (const BonjourServiceModel& record : viewModel.records()) {
            if (record.name == name)
                return record.id.toString(QUuid::WithoutBraces);
        }
        return QString();
    };

    viewModel.connectService(idOf("Gone"));
    ASSERT_TRUE(waitUntil([&] { return viewModel.hasErrorMessage(); }));
    EXPECT_FALSE(launchers.isReady());

    viewModel.connectService(idOf("Peer"));
    ASSERT_TRUE(waitUntil([&] { return !viewModel.connectedServiceId().isEmpty(); }));
    EXPECT_TRUE(launchers.isReady());
    // The client can be connected before the server's side has been picked up by the event loop,
    // so wait before taking the socket. The server owns that socket.
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();

    // The peer closes: the next beat fails, its retry too, and nothing is handed off any more.
    peer->close();
    EXPECT_TRUE(waitUntil([&] { return !launchers.isReady(); }));
    viewModel.keepAlive().startKeepAlive();
    // Wait until the first ping has failed and the keep-alive is asleep before its retry; waking
    // earlier would find nobody waiting.
    ASSERT_TRUE(waitUntil([&] { return sleeper.waiting == 1; }));
    sleeper.wake();
    EXPECT_TRUE(viewModel.connectedServiceId().isEmpty());
    // Outside the fixture no Chinese scope is set, so the alert is expected in English.
    EXPECT_EQ(viewModel.errorMessage(),
              QStringLiteral("The connection timed out; the device may be offline"));
    EXPECT_FALSE(launchers.isReady());
}

} // namespace
} // namespace orvane
