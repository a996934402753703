#include "FakeDiscovery.h"

#include "core/platform/Log.h"
#include "peer/NetworkClientService.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::failureOf;
using test::waitUntil;

std::optional<NetworkError::Code> networkErrorOf(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const NetworkError& error) {
        return error.code();
    } catch (...) {
    }
    return std::nullopt;
}

// A client over the fake DNS-SD, with a loopback peer that the fake resolves "Peer" to.
struct ClientFixture : ::testing::Test
{
    ClientFixture()
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        discovery->services[QStringLiteral("Peer")] = {
            QStringLiteral("peer.local"), server.serverPort(),
            TxtRecord::fromEntries({"version=2", "platform=linux"})};
    }

    ServiceEndpoint peerEndpoint() const
    {
        return {QStringLiteral("Peer"), QStringLiteral("_orvane._tcp."), QStringLiteral("local."), 1};
    }

    // Connects to the loopback peer and answers the peer's side of the connection.
    QTcpSocket* connectToPeer()
    {
        EXPECT_FALSE(failureOf(client.connect(peerEndpoint(), QStringLiteral("Peer"))));
        EXPECT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
        QTcpSocket* peer = server.nextPendingConnection();
        EXPECT_TRUE(client.isConnected());
        return peer;
    }

    static QByteArray readAtLeast(QTcpSocket* peer, qsizetype size)
    {
        QByteArray bytes;
        waitUntil([&] {
            bytes += peer->readAll();
            return bytes.size() >= size;
        });
        return bytes;
    }

    log::CaptureSink logs;
    QTcpServer server;
    std::shared_ptr<test::FakeDiscovery> discovery = std::make_shared<test::FakeDiscovery>();
    std::shared_ptr<test::ManualPeerTimer> timer = std::make_shared<test::ManualPeerTimer>();
    NetworkClientService client{discovery, timer};
};

using PeerClientBrowse = ClientFixture;

TEST_F(PeerClientBrowse, MergesInterfacesAndFamiliesAndPublishesOncePerBurst)
{
    QSignalSpy published(&client, &NetworkClientService::discoveredServices);
    client.startBrowsing();
    // Avahi reports one service per interface and per address family.
    discovery->announce(true, QStringLiteral("Peer"), 1, true);
    discovery->announce(true, QStringLiteral("Peer"), 1, true);
    discovery->announce(true, QStringLiteral("Peer"), 2, true);
    discovery->announce(true, QStringLiteral("Peer"), 2, false);
    ASSERT_EQ(published.size(), 1);
    auto results = published.takeFirst().at(0).value<QList<BrowseResult>>();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].endpoint.name, QStringLiteral("Peer"));
    EXPECT_FALSE(results[0].txtRecord);
    EXPECT_TRUE(logs.contains(QStringLiteral("🎯 发现服务: Peer, 类型: _orvane._tcp., 域: local.")));

    // Resolved once, then published again with host, address, port and TXT.
    ASSERT_TRUE(waitUntil([&] { return published.size() == 1; }));
    results = published.takeFirst().at(0).value<QList<BrowseResult>>();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(discovery->resolveCount, 1);
    EXPECT_EQ(results[0].endpoint.port, server.serverPort());
    EXPECT_EQ(results[0].endpoint.address, QHostAddress(QHostAddress::LocalHost));
    ASSERT_TRUE(results[0].txtRecord);
    EXPECT_EQ(BonjourServiceModel(QStringLiteral("Peer"), results[0].endpoint, results[0].txtRecord).platform,
              ServicePlatform::linux_);

    // A late subscriber hears only the next change; the last removal gives an empty set, no line.
    QSignalSpy late(&client, &NetworkClientService::discoveredServices);
    discovery->announce(false, QStringLiteral("Peer"), 1, true);
    discovery->announce(false, QStringLiteral("Peer"), 2, true);
    discovery->announce(false, QStringLiteral("Peer"), 1, true);
    EXPECT_EQ(late.size(), 0);
    logs.clear();
    discovery->announce(false, QStringLiteral("Peer"), 2, false);
    ASSERT_EQ(late.size(), 1);
    EXPECT_TRUE(late.takeFirst().at(0).value<QList<BrowseResult>>().isEmpty());
    EXPECT_TRUE(logs.entries().isEmpty());
}

TEST_F(PeerClientBrowse, EachStartReleasesTheBrowserItReplacesAndStopTheLast)
{
    client.stopBrowsing(); // nothing held: nothing happens
    // A browse that fails, retried again and again, as the sheet's button does.
    QSignalSpy failures(&client, &NetworkClientService::browseFailed);
    for (int i = 0; i < 3; ++i) {
        client.startBrowsing();
        Q_EMIT discovery->browsers.last()->failed(QStringLiteral("DNS-SD error -65537"));
    }
    EXPECT_EQ(failures.size(), 3);
    client.startBrowsing();
    ASSERT_EQ(discovery->browsers.size(), 4);
    QSignalSpy published(&client, &NetworkClientService::discoveredServices);
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(discovery->browsers.begin(), discovery->browsers.end() - 1,
                           [](const auto& browser) { return browser.isNull(); });
    }));
    EXPECT_FALSE(discovery->browsers.last().isNull());
    EXPECT_EQ(published.size(), 0);

    client.stopBrowsing();
    EXPECT_TRUE(waitUntil([&] { return discovery->browsers.last().isNull(); }));
}

using PeerClientConnect = ClientFixture;

TEST_F(PeerClientConnect, ConnectsToAReadyPeerAfterResolvingIt)
{
    QTcpSocket* peer = connectToPeer();
    ASSERT_TRUE(peer);
    EXPECT_TRUE(client.isReady());
    EXPECT_TRUE(logs.contains(QStringLiteral("⏹️ 连接已断开")));
    EXPECT_TRUE(logs.contains(QStringLiteral("✅ 连接到服务成功: Peer")));
    EXPECT_TRUE(timer->pending.empty()) << "the connect time-out outlived the connect";

    client.disconnect();
    EXPECT_FALSE(client.isConnected());
    EXPECT_TRUE(
        waitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState || peer->atEnd(); }));
}

TEST_F(PeerClientConnect, ClosedPortFailsWithTheSystemsText)
{
    server.close();
    const std::exception_ptr failure = failureOf(client.connect(peerEndpoint(), QStringLiteral("Peer")));
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), PeerLinkError);
    EXPECT_FALSE(client.isConnected());
    EXPECT_TRUE(logs.contains(QStringLiteral("❌ 连接失败: ")));
}

TEST_F(PeerClientConnect, APeerThatNeverAnswersTimesOut)
{
    ServiceEndpoint silent = peerEndpoint();
    silent.name = QStringLiteral("Silent"); // never resolves
    std::exception_ptr failure;
    // Named: a coroutine lambda's captures live in its closure, which must outlive the run.
    const auto connectSilent = [&]() -> QCoro::Task<> {
        try {
            co_await client.connect(silent, QStringLiteral("Silent"));
        } catch (...) {
            failure = std::current_exception();
        }
    };
    const auto finished = test::start(connectSilent());
    ASSERT_EQ(timer->pending.size(), 1u);
    EXPECT_FALSE(*finished);
    timer->fireAll();
    ASSERT_TRUE(waitUntil([&] { return *finished; }));
    EXPECT_EQ(networkErrorOf(failure), NetworkError::timeout);
    EXPECT_TRUE(logs.contains(QStringLiteral("❌ 连接失败: 连接超时")));
    EXPECT_FALSE(client.isConnected());
}

TEST_F(PeerClientConnect, ANewerConnectOrDisconnectCancelsThePendingOne)
{
    ServiceEndpoint silent = peerEndpoint();
    silent.name = QStringLiteral("Silent");
    std::exception_ptr first;
    std::exception_ptr second;
    // Named: a coroutine lambda's captures live in its closure, which must outlive the run.
    const auto connectSilent = [&](std::exception_ptr& failure) -> QCoro::Task<> {
        try {
            co_await client.connect(silent, QStringLiteral("Silent"));
        } catch (...) {
            failure = std::current_exception();
        }
    };
    auto firstDone = test::start(connectSilent(first));
    auto secondDone = test::start(connectSilent(second));
    ASSERT_TRUE(waitUntil([&] { return *firstDone; }));
    EXPECT_EQ(networkErrorOf(first), NetworkError::cancelled);
    EXPECT_FALSE(*secondDone);

    client.disconnect();
    ASSERT_TRUE(waitUntil([&] { return *secondDone; }));
    EXPECT_EQ(networkErrorOf(second), NetworkError::cancelled);
    EXPECT_FALSE(logs.contains(QStringLiteral("❌ 连接失败")));

    logs.clear();
    client.disconnect(); // nothing held
    EXPECT_TRUE(logs.contains(QStringLiteral("⏹️ 连接已断开")));
}

using PeerClientMessages = ClientFixture;

TEST_F(PeerClientMessages, EachMessageIsOneLine)
{
    QTcpSocket* peer = connectToPeer();
    ASSERT_TRUE(peer);
    EXPECT_FALSE(failureOf(client.ping()));
    EXPECT_EQ(readAtLeast(peer, 5), QByteArray("\x50\x49\x4E\x47\x0A"));

    client.sendMessage(QStringLiteral("http://a/1.mp4"));
    client.sendMessage(QStringLiteral("http://user:pw@b/2.mp4?api_key=secret#t"));
    EXPECT_EQ(readAtLeast(peer, 39), QByteArray("http://a/1.mp4\nhttp://user:pw@b/2.mp4?api_key=secret#t\n"));
    ASSERT_TRUE(waitUntil([&] { return logs.contains(QStringLiteral("📤 发送消息: http://b/2.mp4")); }));
    EXPECT_FALSE(logs.contains(QStringLiteral("secret")));
    EXPECT_FALSE(logs.contains(QStringLiteral("pw@")));
}

TEST_F(PeerClientMessages, TextsThatCannotBeOneLineAreNotSent)
{
    QTcpSocket* peer = connectToPeer();
    ASSERT_TRUE(peer);
    const QString texts[] = {QStringLiteral("a\nPING"), QStringLiteral("a\rb"), QString(QChar(0)),
                             QString(QChar(0xD800)) + QStringLiteral("x"), QString(QChar(0xDC00))};
    for (const QString& text : texts) {
        EXPECT_EQ(networkErrorOf(failureOf(client.sendMessageAsync(text))), NetworkError::invalidEndpoint);
        client.sendMessage(text);
    }
    EXPECT_TRUE(logs.contains(QStringLiteral("❌ 发送消息失败: 无效的服务端点")));
    // A whole pair is fine.
    EXPECT_FALSE(failureOf(client.sendMessageAsync(QStringLiteral("🎬"))));
    EXPECT_EQ(readAtLeast(peer, 5), QStringLiteral("🎬\n").toUtf8());
}

TEST_F(PeerClientMessages, NothingIsSentWithoutAReadyConnection)
{
    EXPECT_EQ(networkErrorOf(failureOf(client.sendMessageAsync(QStringLiteral("x")))),
              NetworkError::notConnected);
    EXPECT_TRUE(logs.entries().isEmpty());
    client.sendMessage(QStringLiteral("x"));
    EXPECT_TRUE(logs.contains(QStringLiteral("❌ 连接未就绪，无法发送消息")));
}

TEST_F(PeerClientMessages, RepliesAreLoggedLineByLine)
{
    QTcpSocket* peer = connectToPeer();
    ASSERT_TRUE(peer);
    peer->write(QByteArray(65536, 'a') + "\nmore\n\xff\xfe\nbell\x07\x1b[2J\n");
    ASSERT_TRUE(waitUntil([&] { return logs.contains(QStringLiteral("bell")); }));
    EXPECT_TRUE(logs.contains(QStringLiteral("📨 收到回复: ") + QString(65536, u'a')));
    EXPECT_TRUE(logs.contains(QStringLiteral("📨 收到回复: more")));
    EXPECT_TRUE(logs.contains(QStringLiteral("📨 收到回复: 无法解码的消息")));
    EXPECT_TRUE(logs.contains(QStringLiteral("📨 收到回复: bell\\u0007\\u001b[2J")));
    EXPECT_TRUE(client.isConnected());
}

TEST_F(PeerClientMessages, AnOverlongReplyLineClosesTheConnection)
{
    QTcpSocket* peer = connectToPeer();
    ASSERT_TRUE(peer);
    peer->write(QByteArray(65537, 'a'));
    ASSERT_TRUE(waitUntil([&] { return !client.isConnected(); }));
    EXPECT_EQ(networkErrorOf(failureOf(client.ping())), NetworkError::notConnected);
}

TEST_F(PeerClientMessages, APeerThatClosesEndsTheConnection)
{
    QTcpSocket* peer = connectToPeer();
    ASSERT_TRUE(peer);
    peer->write("bye\n");
    peer->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return !client.isConnected(); }));
    EXPECT_FALSE(client.isReady());
    EXPECT_TRUE(logs.contains(QStringLiteral("📨 收到回复: bye")));
    EXPECT_EQ(networkErrorOf(failureOf(client.ping())), NetworkError::notConnected);
    logs.clear();
    client.sendMessage(QStringLiteral("x"));
    EXPECT_TRUE(logs.contains(QStringLiteral("❌ 连接未就绪，无法发送消息")));
}

// A send under way when the peer drops the connection fails with the system's word for it. The
// socket tells of the drop twice in one go (its error, then its end); the second must not wake
// the send again once it has ended.
TEST_F(PeerClientMessages, ASendUnderWayWhenThePeerDropsFailsOnce)
{
    QTcpSocket* peer = connectToPeer();
    ASSERT_TRUE(peer);
    // Far more than the system's buffers hold while the peer reads nothing: the send waits.
    const QString text(32 * 1024 * 1024, QLatin1Char('a'));
    std::exception_ptr failure;
    const std::shared_ptr<bool> ended =
        test::start([](QCoro::Task<> sending, std::exception_ptr* out) -> QCoro::Task<> {
            try {
                co_await std::move(sending);
            } catch (...) {
                *out = std::current_exception();
            }
        }(client.sendMessageAsync(text), &failure));
    ASSERT_TRUE(waitUntil([&] { return peer->bytesAvailable() > 0; }));
    ASSERT_FALSE(*ended);

    peer->abort();
    ASSERT_TRUE(waitUntil([&] { return *ended; }));
    // What the socket still has queued for the ended send runs here.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    ASSERT_TRUE(failure);
    EXPECT_FALSE(networkErrorOf(failure)) << "the peer's drop, not a missing connection";
    EXPECT_FALSE(client.isConnected());
}

} // namespace
} // namespace orvane
