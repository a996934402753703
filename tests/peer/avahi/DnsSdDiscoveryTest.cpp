/*
 * Exercises browsing, resolving and connecting against an avahi-daemon started for each fixture
 * test, and the discovery sheet on a machine where none runs. A service is published, by an
 * avahi-publish process or through a second discovery object, and the client's browse results land
 * in the fixture's list. The tests poll that list until the wanted row is there, then connect to
 * its endpoint, in most cases checking that a ping arrives at a listening socket. All waiting is
 * bounded and turns on conditions rather than fixed delays, because mDNS answers come in no set
 * order. The last test uses no fixture and drives the QML sheet through its view model.
 */
#include "LoopbackPeer.h"
#include "StartedAvahi.h"
#include "core/RunTask.h"
#include "core/platform/Log.h"
#include "peer/BonjourServiceViewModel.h"
#include "peer/DnsSdServiceDiscovery.h"
#include "peer/NetworkClientService.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::readProperty;
using test::waitUntil;

// Connects to the endpoint, then pings it when asked to. The task keeps its own copies of
// what it is given, and the wait shares its outcome with it: a task that ends after a wait
// that gave up touches no dead frame.
QCoro::Task<> connectTo(NetworkClientService& client, ServiceEndpoint endpoint, QString name, bool ping)
{
    // The ping starts only after the connect has completed; an exception from the connect leaves
    // the coroutine here, so no ping follows it.
    co_await client.connect(endpoint, name);
    if (ping)
        co_await client.ping();
}

// Runs connectTo() to its end, or gives up after a while.
test::TaskOutcome<void> connected(NetworkClientService& client, const ServiceEndpoint& endpoint,
                                  const QString& name, bool ping = true)
{
    // The endpoint and name are copied into the coroutine by this call, before any waiting begins,
    // so a caller may pass references into a list that changes meanwhile. The client is passed by
    // reference and has to outlive a task still running after the ten seconds.
    return test::runTask(connectTo(client, endpoint, name, ping), std::chrono::seconds(10));
}

// Members are destroyed in reverse order, so the avahi namespace, declared first, outlives the
// server, the publishing process and the client that work with it.
struct DnsSdFixture : ::testing::Test
{
    // A failed assertion here skips the test body, but TearDown() still runs, so it has to cope
    // with a publisher that was not started.
    void SetUp() override
    {
        avahi = test::startAvahiNamespace();
        ASSERT_TRUE(avahi);
        ASSERT_TRUE(server.listen());
        // Every signal replaces the whole list, so a service that has gone disappears from it and
        // pointers into the old list go stale.
        QObject::connect(&client, &NetworkClientService::discoveredServices, &client,
                         [this](const QList<BrowseResult>& results) { latest = results; });
    }

    void TearDown() override
    {
        client.stopBrowsing();
        client.disconnect();
        // Some tests end the publisher themselves or don't use it, so only a process still running
        // is stopped.
        if (publisher.state() != QProcess::NotRunning) {
            publisher.terminate();
            publisher.waitForFinished(5'000);
        }
    }

    // Returns the first row of that name, or null. The pointer leads into the latest results and
    // holds only until the next discoveredServices signal, so copy what is needed before the event
    // loop runs again.
    const BrowseResult* found(const QString& name) const
    {
        for (const BrowseResult& result : latest) {
            if (result.endpoint.name == name)
                return &result;
        }
        return nullptr;
    }

    std::unique_ptr<test::AvahiNamespace> avahi;
    test::LoopbackPeer server;
    QProcess publisher;
    NetworkClientService client{std::make_shared<DnsSdServiceDiscovery>()};
    QList<BrowseResult> latest;
};

TEST_F(DnsSdFixture, APublishedServiceIsFoundResolvedAndConnected)
{
    // The unique suffix keeps a lookup by name from matching a service of another run.
    const QString name = QStringLiteral("Orvane test %1").arg(test::uniqueSuffix());
    // avahi-publish keeps the service advertised for as long as it runs; the last two arguments
    // become its TXT entries.
    publisher.start(QStringLiteral("avahi-publish"),
                    {QStringLiteral("-s"), name, QStringLiteral("_orvane._tcp"),
                     QString::number(server.port()), QStringLiteral("version=2"),
                     QStringLiteral("platform=linux")});
    ASSERT_TRUE(publisher.waitForStarted());
    client.startBrowsing();

    ASSERT_TRUE(waitUntil([&] { return found(name) && found(name)->endpoint.isResolved(); },
                          std::chrono::seconds(20)))
        << publisher.readAllStandardError().toStdString();
    // Copied, since further browse results may replace the list during the waits below.
    const BrowseResult result = *found(name);
    EXPECT_EQ(result.endpoint.port, server.port());
    // The host's addresses, of either family.
    for (const QHostAddress& address : result.endpoint.addresses)
        EXPECT_TRUE(address.isLoopback()) << address.toString().toStdString();
    // The TXT entries decide the fields: "version=2" gives version "2", "platform=linux" gives
    // linux_, and note stays unset because no such entry was published.
    const BonjourServiceModel record(result.endpoint.name, result.endpoint, result.txtRecord);
    EXPECT_EQ(record.version, QStringLiteral("2"));
    EXPECT_FALSE(record.note);
    EXPECT_EQ(record.platform, ServicePlatform::linux_);

    const test::TaskOutcome<void> connection = connected(client, result.endpoint, name);
    ASSERT_TRUE(connection.finished);
    ASSERT_FALSE(connection.error);
    // The client can be connected before this side's event loop has seen the connection, so the
    // accept is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    // TCP may deliver the line in pieces, such as "PI" and then "NG\n", so the bytes are gathered
    // until they equal the whole message.
    QByteArray received;
    EXPECT_TRUE(waitUntil([&] {
        received += peer->readAll();
        return received == "PING\n";
    }));

    // Ending the process withdraws the service, and the browse has to drop its row.
    publisher.terminate();
    ASSERT_TRUE(publisher.waitForFinished(5'000));
    EXPECT_TRUE(waitUntil([&] { return !found(name); }, std::chrono::seconds(20)));
}

// The namespace's daemon publishes the host at 127.0.0.1 and ::1 (AAAA records go out over IPv4
// too), in an order down to timing. A peer listening at one of them only is reached there,
// whichever the browse heard first: the other refuses, and the client goes on to the next.
TEST_F(DnsSdFixture, APeerListeningAtOneOfItsAddressesIsReachedThere)
{
    const QHostAddress loopbacks[] = {QHostAddress(QHostAddress::LocalHost),
                                      QHostAddress(QHostAddress::LocalHostIPv6)};
    for (const QHostAddress& listening : loopbacks) {
        SCOPED_TRACE(listening.toString().toStdString());
        const QHostAddress& refusing = listening == loopbacks[0] ? loopbacks[1] : loopbacks[0];
        // The port held at the other address without listening: refused there, and no other
        // program can listen there meanwhile.
        QTcpServer peer;
        QTcpSocket held;
        // The system picks a free port at the listening address, but it may be taken at the other
        // one. Then the bind fails, and the next attempt closes the server, which could not listen
        // again while open, and tries a new port.
        for (int attempt = 0; attempt < 20 && held.state() != QAbstractSocket::BoundState; ++attempt) {
            peer.close();
            ASSERT_TRUE(peer.listen(listening));
            held.bind(refusing, peer.serverPort(), QAbstractSocket::DontShareAddress);
        }
        ASSERT_EQ(held.state(), QAbstractSocket::BoundState);

        const QString name = QStringLiteral("Orvane one family %1").arg(test::uniqueSuffix());
        QProcess servicePublisher;
        servicePublisher.start(
            QStringLiteral("avahi-publish"),
            {QStringLiteral("-s"), name, QStringLiteral("_orvane._tcp"), QString::number(peer.serverPort())});
        ASSERT_TRUE(servicePublisher.waitForStarted());
        // A failed ASSERT returns from the test early; the guard still stops the process then, and
        // at the end of each round.
        const auto stopService = qScopeGuard([&] {
            servicePublisher.terminate();
            servicePublisher.waitForFinished(5'000);
        });
        client.startBrowsing();
        // Both addresses must be known before connecting. With only the listening one in the list,
        // the test would pass without the client ever meeting a refusal.
        ASSERT_TRUE(waitUntil([&] { return found(name) && found(name)->endpoint.addresses.size() == 2; },
                              std::chrono::seconds(20)))
            << servicePublisher.readAllStandardError().toStdString();

        const test::TaskOutcome<void> connection = connected(client, found(name)->endpoint, name);
        ASSERT_TRUE(connection.finished);
        ASSERT_FALSE(connection.error) << describeFailure(connection.error).toStdString();
        ASSERT_TRUE(waitUntil([&] { return peer.hasPendingConnections(); }));
        std::unique_ptr<QTcpSocket> accepted(peer.nextPendingConnection());
        QByteArray received;
        EXPECT_TRUE(waitUntil([&] {
            received += accepted->readAll();
            return received == "PING\n";
        }));
        // Ends this round's connection so that the next round starts from a disconnected client.
        client.disconnect();
    }
}

TEST_F(DnsSdFixture, AnUnresolvedEndpointIsResolvedOnConnect)
{
    DnsSdServiceDiscovery discovery;
    const QString name = QStringLiteral("Orvane own %1").arg(test::uniqueSuffix());
    auto registration = discovery.registerService(name, QStringLiteral("_orvane._tcp"), server.port(),
                                                  TxtRecord::fromEntries({"version=1.0"}));
    bool registered = false;
    // Connected after registerService() has returned, so this counts on the signal coming later,
    // from the event loop. A service registered under another name leaves the flag false and the
    // wait runs out.
    QObject::connect(registration.get(), &DiscoveryOperation::registered, registration.get(),
                     [&](const QString& as) { registered = as == name; });
    ASSERT_TRUE(waitUntil([&] { return registered; }, std::chrono::seconds(20)));

    client.startBrowsing();
    ASSERT_TRUE(waitUntil([&] { return found(name) != nullptr; }, std::chrono::seconds(20)));
    ServiceEndpoint unresolved = found(name)->endpoint;
    // Only the host, port and addresses are blanked; the endpoint's name remains for the connect
    // to resolve by.
    unresolved.host.clear();
    unresolved.port = 0;
    unresolved.addresses.clear();
    const test::TaskOutcome<void> connection = connected(client, unresolved, name, false);
    ASSERT_TRUE(connection.finished);
    EXPECT_FALSE(connection.error);
    EXPECT_TRUE(client.isConnected());
}

// A peer that publishes only an IPv6 address: no A record answers for its host, its AAAA
// record does (carried over the namespace's IPv4 mDNS; what matters is what the peer publishes).
TEST_F(DnsSdFixture, APeerPublishingOnlyAnIPv6AddressIsReachedThere)
{
    QTcpServer server6;
    ASSERT_TRUE(server6.listen(QHostAddress::LocalHostIPv6));
    const QString host = QStringLiteral("orvane-v6-%1.local").arg(test::uniqueSuffix());
    const QString name = QStringLiteral("Orvane v6 %1").arg(test::uniqueSuffix());
    QProcess addressPublisher;
    // "-a" publishes an address record for the host; "-R" leaves out the reverse entry, as ::1
    // also belongs to the daemon's own host name.
    addressPublisher.start(QStringLiteral("avahi-publish"),
                           {QStringLiteral("-a"), QStringLiteral("-R"), host, QStringLiteral("::1")});
    ASSERT_TRUE(addressPublisher.waitForStarted());
    // "-H" ties the service to the IPv6-only host instead of the daemon's own, which also has
    // 127.0.0.1.
    publisher.start(QStringLiteral("avahi-publish"),
                    {QStringLiteral("-s"), QStringLiteral("-H"), host, name, QStringLiteral("_orvane._tcp"),
                     QString::number(server6.serverPort())});
    ASSERT_TRUE(publisher.waitForStarted());
    const auto stopAddress = qScopeGuard([&] {
        addressPublisher.terminate();
        addressPublisher.waitForFinished(5'000);
    });
    client.startBrowsing();

    // The row's address is the one the peer published.
    ASSERT_TRUE(waitUntil([&] { return found(name) && found(name)->endpoint.isResolved(); },
                          std::chrono::seconds(20)))
        << publisher.readAllStandardError().toStdString()
        << addressPublisher.readAllStandardError().toStdString();
    const ServiceEndpoint endpoint = found(name)->endpoint;
    EXPECT_EQ(endpoint.addresses, QList{QHostAddress(QHostAddress::LocalHostIPv6)});

    // Connected both ways: from the browse's address, and by looking the host up on connect.
    ServiceEndpoint unresolvedAddress = endpoint;
    // The host and port stay, so this connect has only the address left to look up.
    unresolvedAddress.addresses.clear();
    for (const ServiceEndpoint& target : {endpoint, unresolvedAddress}) {
        SCOPED_TRACE(target.addresses.isEmpty() ? "looked up on connect" : "as browsed");
        const test::TaskOutcome<void> connection = connected(client, target, name);
        ASSERT_TRUE(connection.finished);
        ASSERT_FALSE(connection.error) << describeFailure(connection.error).toStdString();
        ASSERT_TRUE(waitUntil([&] { return server6.hasPendingConnections(); }));
        std::unique_ptr<QTcpSocket> peer(server6.nextPendingConnection());
        QByteArray received;
        EXPECT_TRUE(waitUntil([&] {
            received += peer->readAll();
            return received == "PING\n";
        }));
        client.disconnect();
    }
}

// No avahi-daemon: the sheet says local network discovery is not running, in words and once.
TEST(DiscoveryWithoutDaemon, TheSheetSaysDiscoveryIsNotRunning)
{
    QProcess check;
    // "-c" makes avahi-daemon report through its exit code whether one is running: 0 means yes,
    // and the test is skipped. If the program can't be started, the wait below fails the test.
    check.start(QStringLiteral("avahi-daemon"), {QStringLiteral("-c")});
    ASSERT_TRUE(check.waitForFinished(30'000));
    if (check.exitCode() == 0)
        GTEST_SKIP() << "an avahi-daemon runs on this machine";

    log::CaptureSink logs;
    auto client = std::make_shared<NetworkClientService>(std::make_shared<DnsSdServiceDiscovery>());
    QSignalSpy failures(client.get(), &NetworkClientService::browseFailed);
    BonjourServiceViewModel viewModel(client);
    BonjourServiceViewModel::installShared(&viewModel);
    // Declared after the view model, so the shared pointer is cleared before the object it points
    // to is destroyed. The engine and the sheet, declared later still, are gone by then.
    const auto uninstall = qScopeGuard([] { BonjourServiceViewModel::installShared(nullptr); });

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1920, 1080);
    window.setColor(QColor(0x10, 0x14, 0x1c));
    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Peer/ServiceManagementSheet.qml")));
    // Creation is split in two so that the sheet already has its parent and position when
    // completeCreate() finishes it.
    std::unique_ptr<QQuickItem> sheet(qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext())));
    ASSERT_TRUE(sheet) << component.errorString().toStdString();
    sheet->setParentItem(window.contentItem());
    sheet->setPosition({320, 110});
    component.completeCreate();
    window.show();

    ASSERT_TRUE(waitUntil([&] { return viewModel.discoveryUnavailable(); }));
    // A missing daemon shows as a state of its own: scanning has stopped, and neither an error
    // message nor a browseFailed signal goes with it.
    EXPECT_FALSE(viewModel.isScanning());
    EXPECT_FALSE(viewModel.hasErrorMessage());
    EXPECT_EQ(failures.size(), 0);
    QQuickItem* title = test::findItem(sheet.get(), QStringLiteral("emptyStateTitle"));
    ASSERT_TRUE(title && title->isVisible());
    EXPECT_EQ(readProperty(title, "text").toString(),
              QStringLiteral("Local network discovery is not running"));
    EXPECT_EQ(readProperty(test::findItem(sheet.get(), QStringLiteral("emptyStateHint")), "text").toString(),
              QStringLiteral("Start the avahi-daemon service on this device, then search again."));
    // No alert button in the item tree means that the empty state alone tells the user, without a
    // dialog repeating it.
    EXPECT_EQ(test::findItem(sheet.get(), QStringLiteral("alertOkButton")), nullptr);
    test::grabScreen(window, QStringLiteral("peer-sheet-no-daemon"));
    // The log keeps the daemon's code for whoever reads it.
    EXPECT_TRUE(logs.contains(QStringLiteral("❌ 服务发现失败: DNS-SD error -65537")));
}

} // namespace
} // namespace orvane
