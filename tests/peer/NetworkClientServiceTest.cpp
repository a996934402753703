#include "FakeDiscovery.h"

#include "core/platform/Log.h"
#include "peer/NetworkClientService.h"
#include "support/UniqueFd.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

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
    EXPECT_EQ(results[0].endpoint.addresses, QList{QHostAddress(QHostAddress::LocalHost)});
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

// A listener whose one place in the queue is taken and never freed: the system drops every
// further connection request to it unanswered, as for an address of the peer that is not on
// this network or whose packets vanish.
class SilentAddress
{
public:
    SilentAddress(const QHostAddress& at, quint16 port)
        : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
        , filler_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(at.toIPv4Address());
        const auto* where = reinterpret_cast<const sockaddr*>(&address);
        const int on = 1;
        listening_ = listener_.isValid() && filler_.isValid() &&
                     ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
                     ::bind(listener_.get(), where, sizeof address) == 0 &&
                     ::listen(listener_.get(), 0) == 0 &&
                     ::connect(filler_.get(), where, sizeof address) == 0;
    }

    bool isListening() const { return listening_; }

private:
    test::UniqueFd listener_;
    test::UniqueFd filler_;
    bool listening_ = false;
};

using PeerClientAddresses = ClientFixture;

// A peer is often found at several addresses (IPv4 and IPv6, more than one interface), of which
// this box may reach only some: each is tried in the order found until one connects, and only
// when all fail is the connect said to have failed, once, for the last address's reason.
TEST_F(PeerClientAddresses, EachAddressIsTriedInTurnUntilOneConnects)
{
    enum class Answer
    {
        accepts,
        refuses,
        neverAnswers,
    };
    enum class Outcome
    {
        connected,
        refused,
        timedOut,
    };
    struct Case
    {
        const char* name;
        // The peer's addresses in the order the lookup finds them.
        std::vector<Answer> answers;
        // How many attempts the client must give up on its own before the outcome.
        int givenUp;
        Outcome outcome;
    };
    const Case cases[] = {
        {"the first refuses", {Answer::refuses, Answer::accepts}, 0, Outcome::connected},
        {"the first two refuse", {Answer::refuses, Answer::refuses, Answer::accepts}, 0, Outcome::connected},
        {"the first never answers", {Answer::neverAnswers, Answer::accepts}, 1, Outcome::connected},
        {"the first accepts", {Answer::accepts, Answer::refuses}, 0, Outcome::connected},
        {"all refuse", {Answer::refuses, Answer::refuses}, 0, Outcome::refused},
        {"the last refuses after one never answered",
         {Answer::neverAnswers, Answer::refuses},
         1,
         Outcome::refused},
        {"none answers", {Answer::neverAnswers, Answer::neverAnswers}, 1, Outcome::timedOut},
    };
    const std::chrono::milliseconds connectTimeout = PeerConnectionOptions{}.connectTimeout;

    for (const bool browsed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (browsed ? ", as browsed" : ", looked up on connect"));
            auto discovery = std::make_shared<test::FakeDiscovery>();
            discovery->services[QStringLiteral("Peer")] = {
                QStringLiteral("peer.local"), server.serverPort(), {}};
            discovery->addresses.clear();
            std::vector<std::unique_ptr<SilentAddress>> silent;
            for (std::size_t i = 0; i < c.answers.size(); ++i) {
                // Nothing listens on the port at 127.0.0.2 and up: those refuse.
                const QHostAddress address = c.answers[i] == Answer::accepts
                                                 ? QHostAddress(QHostAddress::LocalHost)
                                                 : QHostAddress(quint32(0x7f000002 + i));
                if (c.answers[i] == Answer::neverAnswers) {
                    silent.push_back(std::make_unique<SilentAddress>(address, server.serverPort()));
                    ASSERT_TRUE(silent.back()->isListening()) << std::strerror(errno);
                }
                discovery->addresses.append(address);
            }
            auto timer = std::make_shared<test::ManualPeerTimer>();
            NetworkClientService client(discovery, timer);

            // As the peer list hands it over: the endpoint of the last result set.
            ServiceEndpoint target = peerEndpoint();
            if (browsed) {
                std::optional<ServiceEndpoint> published;
                QObject::connect(
                    &client, &NetworkClientService::discoveredServices, &client,
                    [&](const QList<BrowseResult>& results) { published = results.at(0).endpoint; });
                client.startBrowsing();
                discovery->announce(true, QStringLiteral("Peer"), 1, false);
                ASSERT_TRUE(waitUntil([&] { return published && published->isResolved(); }));
                ASSERT_TRUE(test::queuedCallsRan());
                target = *published;
            }
            logs.clear();

            std::exception_ptr failure;
            // Named: a coroutine lambda's captures live in its closure, which must outlive the run.
            const auto connectPeer = [&]() -> QCoro::Task<> {
                try {
                    co_await client.connect(target, QStringLiteral("Peer"));
                } catch (...) {
                    failure = std::current_exception();
                }
            };
            const auto finished = test::start(connectPeer());
            for (int i = 0; i < c.givenUp; ++i) {
                // An attempt's own time-out, shorter than the whole connect's.
                const auto attemptTimeout = [&]() -> std::optional<std::chrono::milliseconds> {
                    for (const auto& [ticket, delay] : timer->delays) {
                        if (delay < connectTimeout)
                            return delay;
                    }
                    return std::nullopt;
                };
                ASSERT_TRUE(waitUntil([&] { return attemptTimeout().has_value(); }));
                ASSERT_FALSE(*finished);
                timer->fire(*attemptTimeout());
            }
            if (c.outcome == Outcome::timedOut) {
                ASSERT_FALSE(*finished);
                ASSERT_EQ(timer->fire(connectTimeout), 1);
            }
            ASSERT_TRUE(waitUntil([&] { return *finished; }));

            const QStringList entries = logs.entries();
            const auto failuresSaid = std::count_if(entries.begin(), entries.end(), [](const QString& entry) {
                return entry.contains(QStringLiteral("❌ 连接失败"));
            });
            switch (c.outcome) {
            case Outcome::connected:
                EXPECT_FALSE(failure) << describeFailure(failure).toStdString();
                EXPECT_TRUE(client.isConnected());
                EXPECT_EQ(failuresSaid, 0);
                EXPECT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
                delete server.nextPendingConnection();
                break;
            case Outcome::refused:
                ASSERT_TRUE(failure);
                EXPECT_EQ(describeFailure(failure), QStringLiteral("Connection refused"));
                EXPECT_EQ(failuresSaid, 1);
                break;
            case Outcome::timedOut:
                EXPECT_EQ(networkErrorOf(failure), NetworkError::timeout);
                EXPECT_EQ(failuresSaid, 1);
                break;
            }
            EXPECT_TRUE(timer->pending.empty()) << "a time-out outlived the connect";
            EXPECT_FALSE(server.hasPendingConnections());
        }
    }
}

// A responder that announces address after address for one host: the peer list keeps a box's
// worth of them, and a connect tries no more.
TEST_F(PeerClientAddresses, AHostAnnouncedAtEndlessAddressesKeepsABoxsWorth)
{
    auto discovery = std::make_shared<test::FakeDiscovery>();
    discovery->services[QStringLiteral("Peer")] = {QStringLiteral("peer.local"), server.serverPort(), {}};
    discovery->addresses.clear();
    // Nothing listens at 127.0.0.2 and up: each refuses at once. The peer itself listens at the
    // address announced just past what is kept, which is therefore never tried.
    for (quint32 i = 0; i < 50; ++i) {
        discovery->addresses.append(i == ServiceEndpoint::maxAddresses
                                        ? QHostAddress(QHostAddress::LocalHost)
                                        : QHostAddress(quint32(0x7f000002 + i)));
    }
    auto timer = std::make_shared<test::ManualPeerTimer>();
    NetworkClientService client(discovery, timer);

    std::optional<ServiceEndpoint> published;
    QObject::connect(&client, &NetworkClientService::discoveredServices, &client,
                     [&](const QList<BrowseResult>& results) { published = results.at(0).endpoint; });
    client.startBrowsing();
    discovery->announce(true, QStringLiteral("Peer"), 1, false);
    ASSERT_TRUE(waitUntil([&] { return published && published->isResolved(); }));
    ASSERT_TRUE(test::queuedCallsRan());
    EXPECT_EQ(published->addresses, discovery->addresses.first(ServiceEndpoint::maxAddresses));

    // Looked up on connect: the attempts stop at the same count, short of the listening address.
    ServiceEndpoint target = peerEndpoint();
    std::exception_ptr failure;
    bool finished = false;
    const auto connectPeer = [&]() -> QCoro::Task<> {
        try {
            co_await client.connect(target, QStringLiteral("Peer"));
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    };
    const auto running = test::start(connectPeer());
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(describeFailure(failure), QStringLiteral("Connection refused"));
    const QStringList entries = logs.entries();
    EXPECT_EQ(
        std::count_if(entries.begin(), entries.end(),
                      [](const QString& entry) { return entry.contains(QStringLiteral("❌ 连接失败")); }),
        1);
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
    // Shared with the send: one that ends after a failed wait writes into no dead frame.
    const auto failure = std::make_shared<std::exception_ptr>();
    const std::shared_ptr<bool> ended =
        test::start([](QCoro::Task<> sending, std::shared_ptr<std::exception_ptr> out) -> QCoro::Task<> {
            try {
                co_await std::move(sending);
            } catch (...) {
                *out = std::current_exception();
            }
        }(client.sendMessageAsync(text), failure));
    ASSERT_TRUE(waitUntil([&] { return peer->bytesAvailable() > 0; }));
    ASSERT_FALSE(*ended);

    peer->abort();
    ASSERT_TRUE(waitUntil([&] { return *ended; }));
    // What the socket still has queued for the ended send runs here.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    ASSERT_TRUE(*failure);
    EXPECT_FALSE(networkErrorOf(*failure)) << "the peer's drop, not a missing connection";
    EXPECT_FALSE(client.isConnected());
}

} // namespace
} // namespace orvane
