#include "FakeDiscovery.h"
#include "ManyAddressAsker.h"

#include "core/platform/Log.h"
#include "peer/NetworkServerService.h"
#include "support/Wait.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::waitUntil;

TEST(PeerHandOffLine, OnlyWholeStreamLinesAreHandedOff)
{
    struct Case
    {
        const char* line;
        std::optional<PeerHandOff::Kind> kind;
    };
    const std::vector<Case> cases{
        {"http://127.0.0.1:8096/videos/1/stream.mp4?api_key=k", PeerHandOff::Kind::stream},
        {"rtsp://h/live", PeerHandOff::Kind::stream},
        {"orvane://h/a.mp4", PeerHandOff::Kind::link},
        {"orvanes://h/a.mp4", PeerHandOff::Kind::link},
        {"ORVANE://h/a.mp4", std::nullopt},
        {" orvane://h/a.mp4", std::nullopt},
        {"http://h/a.mp4 ", std::nullopt},
        {"orvanex://h/a", std::nullopt},
        {"orvane://play?type=url&url=http://h/a.mp4", std::nullopt},
        {"orvane://route/media/1", std::nullopt},
        {"orvane://drive/x", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"orvane:///etc/passwd", std::nullopt},
        {"PING", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<PeerHandOff> handOff = peerHandOff(QString::fromUtf8(c.line));
        ASSERT_EQ(handOff.has_value(), c.kind.has_value());
        if (handOff) {
            EXPECT_EQ(handOff->kind, *c.kind);
        }
    }
    EXPECT_EQ(peerHandOff(QStringLiteral("rtsp://h/live"))->url, QUrl(QStringLiteral("rtsp://h/live")));
}

TEST(PeerHandOffLine, AnAllowedHandOffPlaysHereAsTheStreamItNames)
{
    struct Case
    {
        const char* line;
        const char* launched;
    };
    const Case cases[] = {
        {"rtsp://h/live", "rtsp://h/live"},
        {"http://127.0.0.1:9/a%20b.mp4?api_key=k", "http://127.0.0.1:9/a%20b.mp4?api_key=k"},
        {"orvane://127.0.0.1:9/a.mp4", "http://127.0.0.1:9/a.mp4"},
        {"orvanes://h/b.mkv?t=1", "https://h/b.mkv?t=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QStringList launched;
        QList<PlayLaunchOptions> options;
        const auto open = peerHandOffOpener([&](const QString& url, const PlayLaunchOptions& given) {
            launched.append(url);
            options.append(given);
        });
        open(*peerHandOff(QString::fromUtf8(c.line)));
        ASSERT_EQ(launched, QStringList{QString::fromUtf8(c.launched)});
        EXPECT_TRUE(options[0].fromPeer);
        EXPECT_TRUE(options[0].headers.isEmpty());
    }
}

// What counts as one asker: the /24 of an IPv4 address, the /64 of an IPv6 one, where a host
// may hold any number of addresses.
TEST(PeerAskerNetwork, AnAddressCountsAsItsNetwork)
{
    struct Case
    {
        const char* address;
        const char* network;
    };
    const Case cases[] = {
        {"127.0.1.77", "127.0.1.0/24"},
        {"192.168.1.20", "192.168.1.0/24"},
        {"::ffff:192.168.1.20", "192.168.1.0/24"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"::1", "::/64"},
        {"fe80::1%lo", "fe80::%lo/64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(askerNetwork(QHostAddress(QString::fromLatin1(c.address))), QString::fromLatin1(c.network));
    }
}

// A listener on loopback over the fake DNS-SD, with an opener that writes down what it gets.
struct ListenerFixture : ::testing::Test
{
    ListenerFixture()
    {
        listener.setOpener([this](const PeerHandOff& handOff) { opened.append(handOff.url.toString()); });
        EXPECT_TRUE(listener.startService());
    }

    std::unique_ptr<QTcpSocket> peer()
    {
        auto socket = std::make_unique<QTcpSocket>();
        const int before = listener.connectionCount();
        socket->connectToHost(QHostAddress::LocalHost, listener.port());
        EXPECT_TRUE(socket->waitForConnected(10'000));
        EXPECT_TRUE(waitUntil([&] { return listener.connectionCount() == before + 1; }));
        return socket;
    }

    // The echo lines the peer got, once there are `count` of them.
    static QList<QByteArray> echoes(QTcpSocket& socket, qsizetype count)
    {
        QByteArray received;
        waitUntil([&] {
            received += socket.readAll();
            return received.count('\n') >= count;
        });
        QList<QByteArray> lines = received.split('\n');
        lines.removeLast();
        return lines;
    }

    log::CaptureSink logs;
    std::shared_ptr<test::FakeDiscovery> discovery = std::make_shared<test::FakeDiscovery>();
    // Silence and the lines' seconds end only when a test says so.
    std::shared_ptr<test::ManualPeerTimer> timer = std::make_shared<test::ManualPeerTimer>();
    NetworkServerService listener{
        discovery, QStringLiteral("Box"), QStringLiteral("_orvane._tcp"), {}, timer};
    QStringList opened;
};

TEST_F(ListenerFixture, EchoesEveryLineAndOpensOnlyWhatTheViewerAllowed)
{
    auto socket = peer();
    socket->write("PING\n\xff\xfe\nfile:///etc/passwd\n");
    EXPECT_EQ(echoes(*socket, 3),
              (QList<QByteArray>{"回声: PING", "回声: 二进制数据", "回声: file:///etc/passwd"}));
    EXPECT_FALSE(listener.hasApprovalRequest());

    // A line over three writes is one line.
    socket->write("http://127.0.0.1");
    socket->flush();
    waitUntil([] { return false; }, std::chrono::milliseconds(20));
    socket->write(":9/a.mp4?api_key=");
    socket->flush();
    socket->write("secret\n");
    EXPECT_EQ(echoes(*socket, 1), QList<QByteArray>{"回声: http://127.0.0.1:9/a.mp4?api_key=secret"});
    ASSERT_TRUE(listener.hasApprovalRequest());
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(listener.approvalHost(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(logs.contains(QStringLiteral("secret")));

    // A newer hand-off replaces the waiting one; "allow" plays it and trusts the connection.
    socket->write("orvanes://h/b.mp4\n");
    echoes(*socket, 1);
    EXPECT_EQ(listener.approvalHost(), QStringLiteral("h"));
    listener.allow();
    EXPECT_EQ(opened, QStringList{"orvanes://h/b.mp4"});
    socket->write("rtsp://h/live\n");
    echoes(*socket, 1);
    EXPECT_EQ(opened, (QStringList{"orvanes://h/b.mp4", "rtsp://h/live"}));
    EXPECT_FALSE(listener.hasApprovalRequest());
}

TEST_F(ListenerFixture, ClosesWhatItCannotHold)
{
    // A close without data.
    auto quiet = peer();
    quiet->close();
    ASSERT_TRUE(waitUntil([&] { return listener.connectionCount() == 0; }));
    EXPECT_TRUE(logs.contains(QStringLiteral("连接关闭")));
    EXPECT_TRUE(logs.contains(QStringLiteral("⏹️ 连接已取消")));

    // A line that never ends.
    auto flood = peer();
    flood->write(QByteArray(PeerListenerOptions{}.maxLineLength + 1, 'a'));
    EXPECT_TRUE(waitUntil([&] { return listener.connectionCount() == 0; }));

    // Two per address.
    auto a = peer();
    auto b = peer();
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, listener.port());
    EXPECT_TRUE(waitUntil([&] { return third.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(listener.connectionCount(), 2);
    EXPECT_TRUE(logs.contains(QStringLiteral("❌ 连接过多，已拒绝: 127.0.0.1")));

    // stop() closes both and keeps listening.
    listener.stop();
    EXPECT_EQ(listener.connectionCount(), 0);
    EXPECT_TRUE(waitUntil([&] { return a->state() == QAbstractSocket::UnconnectedState; }));
    auto again = peer();
    EXPECT_EQ(listener.connectionCount(), 1);

    // Withdrawn: no more connections.
    listener.withdraw();
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, listener.port());
    EXPECT_FALSE(late.waitForConnected(2'000));
}

// The log entries that contain `fragment`.
qsizetype countLogged(const log::CaptureSink& logs, const QString& fragment)
{
    const QStringList entries = logs.entries();
    return std::count_if(entries.begin(), entries.end(),
                         [&](const QString& entry) { return entry.contains(fragment); });
}

TEST_F(ListenerFixture, LinesBeyondTheSecondsShareWaitAndLongLinesAreLoggedShort)
{
    auto socket = peer();
    QByteArray lines;
    for (int i = 0; i < 25; ++i)
        lines += "PING\n";
    socket->write(lines);
    const int perSecond = PeerListenerOptions{}.maxLinesPerSecond;
    ASSERT_TRUE(waitUntil([&] { return countLogged(logs, QStringLiteral("收到消息: PING")) == perSecond; }));
    // Given time, no more are handled within the second.
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(countLogged(logs, QStringLiteral("收到消息: PING")), perSecond);
    ASSERT_EQ(timer->fire(std::chrono::seconds(1)), 1);
    EXPECT_TRUE(
        waitUntil([&] { return countLogged(logs, QStringLiteral("收到消息: PING")) == 2 * perSecond; }));
    ASSERT_EQ(timer->fire(std::chrono::seconds(1)), 1);
    EXPECT_TRUE(waitUntil([&] { return countLogged(logs, QStringLiteral("收到消息: PING")) == 25; }));
    EXPECT_EQ(echoes(*socket, 25).size(), 25);

    // A long line is handled whole and logged by its start.
    ASSERT_EQ(timer->fire(std::chrono::seconds(1)), 1);
    logs.clear();
    const QByteArray longLine(10'000, 'x');
    socket->write(longLine + '\n');
    EXPECT_EQ(echoes(*socket, 1), QList<QByteArray>{"回声: " + longLine});
    const QStringList entries = logs.entries();
    ASSERT_EQ(countLogged(logs, QStringLiteral("(10000 bytes)")), 2)
        << entries.join('\n').left(2000).toStdString();
    for (const QString& entry : entries)
        EXPECT_LT(entry.size(), 500) << entry.left(200).toStdString();
}

// A peer that writes lines as fast as it can and never reads the echoes.
TEST(PeerListenerBackPressure, AWriterThatNeverReadsIsHeldBackWithBoundedBuffersAndLog)
{
    log::CaptureSink logs;
    auto discovery = std::make_shared<test::FakeDiscovery>();
    PeerListenerOptions options;
    options.maxLinesPerSecond = 1'000'000; // what holds it back here is the unsent echoes
    NetworkServerService listener(discovery, QStringLiteral("Box"), QStringLiteral("_orvane._tcp"), options,
                                  std::make_shared<test::ManualPeerTimer>());
    ASSERT_TRUE(listener.startService());
    QTcpSocket writer;
    // Qt's socket reads whatever arrives into a buffer of its own, without end unless bounded:
    // the echoes would drain while the test waits, and the listener would go on reading for as
    // long as it waited. Bounded, it stops reading as a peer that never reads does.
    writer.setReadBufferSize(64 * 1024);
    writer.connectToHost(QHostAddress::LocalHost, listener.port());
    ASSERT_TRUE(writer.waitForConnected(10'000));

    // Far more than the system's buffers of both directions hold.
    const QByteArray line = QByteArray(8 * 1024 - 1, 'a') + '\n';
    constexpr qint64 sent = 64 * 1024 * 1024;
    QByteArray all;
    all.reserve(sent);
    while (all.size() < sent)
        all += line;
    writer.write(all);
    all.clear();

    ASSERT_TRUE(waitUntil([&] { return listener.bufferedBytes() > options.maxUnsentBytes; },
                          std::chrono::seconds(60)))
        << "the listener's echoes never backed up";
    // Given time to take more, it does not.
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    // The unsent echoes, one more echo, the socket's read buffer and one line and a read held.
    const qint64 bound = options.maxUnsentBytes + 4 * (options.maxLineLength + 16);
    EXPECT_LE(listener.bufferedBytes(), bound);
    EXPECT_GT(writer.bytesToWrite(), sent / 4) << "the listener read what it could not answer";
    EXPECT_EQ(listener.connectionCount(), 1);

    // Every line is logged twice, each entry short.
    const QStringList entries = logs.entries();
    const qsizetype handled = countLogged(logs, QStringLiteral("收到消息: "));
    EXPECT_GT(handled, 0);
    EXPECT_LT(handled, sent / line.size() / 4);
    qsizetype logged = 0;
    for (const QString& entry : entries)
        logged += entry.size();
    EXPECT_LT(logged, (2 * handled + 10) * 500);

    // The writer reads at last: the listener goes on.
    QByteArray echoed;
    EXPECT_TRUE(waitUntil([&] {
        echoed += writer.readAll();
        echoed.clear();
        return countLogged(logs, QStringLiteral("收到消息: ")) > handled;
    }));
}

// The listener with the default places and the manual timer; peers connect from addresses of
// the loopback network of their choice. The listener counts each /24 as one host's network:
// peers of other hosts come from 127.0.1.x, 127.0.2.x and so on.
struct AddressedPeers : ::testing::Test
{
    AddressedPeers()
    {
        listener.setOpener([this](const PeerHandOff& handOff) { opened.append(handOff.url.toString()); });
        EXPECT_TRUE(listener.startService());
    }

    std::unique_ptr<QTcpSocket> connectFrom(const char* address)
    {
        auto socket = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(socket->bind(QHostAddress(QString::fromLatin1(address)), 0));
        socket->connectToHost(QHostAddress::LocalHost, listener.port());
        EXPECT_TRUE(socket->waitForConnected(10'000));
        return socket;
    }

    // Sends a line and waits for its echo: the connection holds a place and is read. False once
    // it was closed instead.
    static bool say(QTcpSocket& socket, const QByteArray& line)
    {
        socket.write(line + '\n');
        QByteArray echoed;
        waitUntil([&] {
            echoed += socket.readAll();
            return echoed.contains('\n') || socket.state() == QAbstractSocket::UnconnectedState;
        });
        return echoed.contains('\n');
    }
    static bool gone(QTcpSocket& socket)
    {
        return waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }
    // Waits until the listener has handled `count` lines in all.
    bool handled(qsizetype count) const
    {
        return waitUntil([&] { return logs.entries().filter(QStringLiteral("收到消息: ")).size() >= count; });
    }

    log::CaptureSink logs;
    std::shared_ptr<test::FakeDiscovery> discovery = std::make_shared<test::FakeDiscovery>();
    std::shared_ptr<test::ManualPeerTimer> timer = std::make_shared<test::ManualPeerTimer>();
    const PeerListenerOptions options;
    NetworkServerService listener{discovery, QStringLiteral("Box"), QStringLiteral("_orvane._tcp"), options,
                                  timer};
    QStringList opened;
};
using PeerListenerSilence = AddressedPeers;
using PeerListenerLimit = AddressedPeers;
using PeerListenerQuestions = AddressedPeers;

// Two idle connections from each of four networks fill the listener; silence frees it.
TEST_F(PeerListenerSilence, SilentConnectionsAreDroppedAndTheNextPeerGetsIn)
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (const char* address : {"127.0.1.1", "127.0.2.1", "127.0.3.1", "127.0.4.1"}) {
        idle.push_back(connectFrom(address));
        idle.push_back(connectFrom(address));
    }
    ASSERT_TRUE(waitUntil([&] { return listener.connectionCount() == 8; }));

    // One of them talks; the others said nothing within the first few seconds.
    idle[0]->write("PING\n");
    ASSERT_TRUE(waitUntil([&] { return idle[0]->bytesAvailable() > 0; }));
    EXPECT_EQ(timer->fire(options.firstLineTimeout), 7);
    EXPECT_EQ(listener.connectionCount(), 1);
    EXPECT_TRUE(logs.contains(QStringLiteral("接收错误: no line for 5 s from 127.0.2.1")));
    for (std::size_t i = 1; i < idle.size(); ++i)
        EXPECT_TRUE(waitUntil([&] { return idle[i]->state() == QAbstractSocket::UnconnectedState; }));

    auto fifth = connectFrom("127.0.5.1");
    ASSERT_TRUE(waitUntil([&] { return listener.connectionCount() == 2; }));
    fifth->write("PING\n");
    EXPECT_TRUE(waitUntil([&] { return fifth->bytesAvailable() > 0; }));

    // A minute without a line ends a connection that has talked, too.
    EXPECT_EQ(timer->fire(options.idleTimeout), 2);
    EXPECT_EQ(listener.connectionCount(), 0);
    EXPECT_TRUE(logs.contains(QStringLiteral("接收错误: no line for 60 s from 127.0.1.1")));
}

// Peers that keep their places with a line every half-minute and keep coming back: a new peer
// still gets in at once and keeps its place, and only connections that asked for nothing make
// room.
TEST_F(PeerListenerLimit, KeepAliveSquattersCannotKeepANewPeerOut)
{
    const auto ping = [](QTcpSocket& socket) { return say(socket, "PING"); };
    const char* const squatterAddresses[] = {"127.0.1.1", "127.0.2.1", "127.0.3.1", "127.0.4.1"};

    std::vector<std::unique_ptr<QTcpSocket>> squatters;
    for (const char* address : squatterAddresses) {
        squatters.push_back(connectFrom(address));
        squatters.push_back(connectFrom(address));
    }
    ASSERT_TRUE(waitUntil([&] { return listener.connectionCount() == 8; }));
    for (int round = 0; round < 3; ++round) {
        for (const auto& squatter : squatters)
            ASSERT_TRUE(ping(*squatter));
        timer->fire(std::chrono::seconds(1));
    }
    EXPECT_EQ(timer->fire(options.firstLineTimeout), 0) << "every squatter talks";

    // The newcomer takes the oldest squatter's place.
    auto honest = connectFrom("127.0.5.1");
    ASSERT_TRUE(ping(*honest));
    EXPECT_TRUE(gone(*squatters[0]));
    EXPECT_EQ(listener.connectionCount(), 8);
    EXPECT_TRUE(
        logs.contains(QStringLiteral("the connection from 127.0.1.1 that asked for nothing makes room "
                                     "for 127.0.5.1")));

    // The squatters come back, again and again: they push out each other, never the newcomer.
    for (int round = 0; round < 3; ++round) {
        for (const char* address : squatterAddresses) {
            auto again = connectFrom(address);
            if (ping(*again))
                squatters.push_back(std::move(again));
        }
    }
    EXPECT_TRUE(ping(*honest));
    EXPECT_EQ(listener.connectionCount(), 8);

    // A peer waiting for the viewer, or allowed, keeps its place: with eight of those, a
    // newcomer is refused.
    listener.stop();
    std::vector<std::unique_ptr<QTcpSocket>> asking;
    for (const char* address : {"127.0.1.1", "127.0.2.1", "127.0.3.1", "127.0.4.1", "127.0.5.1", "127.0.6.1",
                                "127.0.7.1", "127.0.8.1"}) {
        asking.push_back(connectFrom(address));
        ASSERT_TRUE(say(*asking.back(), "http://h/b.mp4"));
    }
    listener.allow(); // the first to ask
    auto refused = connectFrom("127.0.9.1");
    EXPECT_TRUE(gone(*refused));
    EXPECT_EQ(listener.connectionCount(), 8);
    for (const auto& peer : asking)
        EXPECT_EQ(peer->state(), QAbstractSocket::ConnectedState);
}

// A connection that has not spoken yet had no chance to ask: newcomers, however many networks
// they come from, push out each other rather than it.
TEST_F(PeerListenerLimit, SquattersFromManyAddressesDoNotPushOutAPeerBeforeItsFirstLine)
{
    auto honest = connectFrom("127.0.10.1");
    ASSERT_TRUE(waitUntil([&] { return listener.connectionCount() == 1; }));
    std::vector<std::unique_ptr<QTcpSocket>> squatters;
    for (int i = 1; i <= 9; ++i) {
        squatters.push_back(connectFrom(QStringLiteral("127.0.%1.1").arg(i).toLatin1().constData()));
        say(*squatters.back(), "PING");
    }
    EXPECT_EQ(listener.connectionCount(), 8);

    ASSERT_TRUE(say(*honest, "http://h/b.mp4"));
    ASSERT_TRUE(listener.hasApprovalRequest());
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("127.0.10.1"));
    listener.allow();
    EXPECT_EQ(opened, QStringList{"http://h/b.mp4"});

    // Places held by peers that have yet to speak are not taken either: the newcomer is refused,
    // and those that stay silent go at their time.
    listener.stop();
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 1; i <= 8; ++i)
        silent.push_back(connectFrom(QStringLiteral("127.0.%1.1").arg(i).toLatin1().constData()));
    ASSERT_TRUE(waitUntil([&] { return listener.connectionCount() == 8; }));
    auto refused = connectFrom("127.0.10.1");
    EXPECT_TRUE(gone(*refused));
    EXPECT_EQ(timer->fire(options.firstLineTimeout), 8);
    auto later = connectFrom("127.0.10.1");
    EXPECT_TRUE(say(*later, "PING"));
}

TEST_F(PeerListenerQuestions, DenyingClosesTheConnectionAndOpensNothing)
{
    auto first = connectFrom("127.0.1.1");
    auto second = connectFrom("127.0.2.1");
    ASSERT_TRUE(say(*first, "http://h/1.mp4"));
    ASSERT_TRUE(say(*second, "http://h/2.mp4"));
    ASSERT_EQ(listener.approvalAddress(), QStringLiteral("127.0.1.1"));

    listener.deny();
    EXPECT_TRUE(gone(*first)) << "a denied peer could ask again at once";
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("127.0.2.1")); // the next one's turn
    EXPECT_TRUE(logs.contains(QStringLiteral("the viewer denied 127.0.1.1: connection closed")));
    second->close();
    EXPECT_TRUE(waitUntil([&] { return !listener.hasApprovalRequest(); }));
    EXPECT_EQ(listener.connectionCount(), 0);
    EXPECT_TRUE(opened.isEmpty());

    // To ask again, a denied peer connects again once its wait is over.
    EXPECT_EQ(timer->fire(options.deniedAddressWait), 1);
    auto again = connectFrom("127.0.1.1");
    ASSERT_TRUE(say(*again, "http://h/3.mp4"));
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("127.0.1.1"));
    EXPECT_EQ(listener.approvalHost(), QStringLiteral("h"));
}

// Eight addresses that ask again the moment they are denied kept every newcomer out and the
// viewer answering: a denied address now waits, and each denial lets a newcomer in.
TEST_F(PeerListenerQuestions, ADeniedAddressWaitsItsTurnAndANewcomerGetsIn)
{
    const auto address = [](int i) { return QStringLiteral("127.0.%1.1").arg(i).toLatin1(); };
    std::vector<std::unique_ptr<QTcpSocket>> askers;
    for (int i = 1; i <= 8; ++i) {
        askers.push_back(connectFrom(address(i).constData()));
        ASSERT_TRUE(say(*askers.back(), "http://h/a.mp4"));
    }
    // The viewer allows the first; the seven others are denied one by one and ask again at once.
    listener.allow();
    auto allowed = std::move(askers.front());
    ASSERT_TRUE(say(*allowed, "PING"));

    int admitted = 0;
    // Those that ask again stay connected, as such peers do, and so do the newcomers.
    std::vector<std::unique_ptr<QTcpSocket>> retries;
    std::vector<std::unique_ptr<QTcpSocket>> newcomers;
    for (int round = 0; round < 7; ++round) {
        SCOPED_TRACE(round);
        const QByteArray denied = listener.approvalAddress().toLatin1();
        listener.deny();
        retries.push_back(connectFrom(denied.constData()));
        EXPECT_FALSE(say(*retries.back(), "http://h/a.mp4")) << "a denied address asked again at once";
        newcomers.push_back(connectFrom(address(20 + round).constData()));
        if (say(*newcomers.back(), "http://h/n.mp4"))
            ++admitted;
    }
    EXPECT_EQ(admitted, 7);
    EXPECT_TRUE(logs.contains(QStringLiteral("denied lately, connection closed: 127.0.2.1")));
    // Only newcomers ask now; the allowed connection kept its place.
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("127.0.20.1"));
    EXPECT_EQ(allowed->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(listener.connectionCount(), 8);

    // Denying closes the address's other connections too, but never one the viewer allowed.
    listener.stop();
    auto first = connectFrom("127.0.30.1");
    auto second = connectFrom("127.0.30.1");
    ASSERT_TRUE(say(*first, "http://h/a.mp4"));
    ASSERT_TRUE(say(*second, "PING"));
    listener.deny();
    EXPECT_TRUE(gone(*first));
    EXPECT_TRUE(gone(*second));
    EXPECT_EQ(listener.connectionCount(), 0);

    // With free places too, a denied address waits; after its wait it asks again.
    auto early = connectFrom("127.0.2.1");
    EXPECT_TRUE(gone(*early));
    EXPECT_EQ(listener.connectionCount(), 0);
    timer->fire(options.deniedAddressWait);
    auto later = connectFrom("127.0.2.1");
    ASSERT_TRUE(say(*later, "http://h/a.mp4"));
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("127.0.2.1"));
    EXPECT_EQ(opened, QStringList{"http://h/a.mp4"}) << "only what the viewer allowed plays";
}

// A flood of denied networks does not grow what the listener remembers: beyond its bound the
// network denied longest ago may ask again.
TEST_F(PeerListenerQuestions, TheDeniedAddressesAreBounded)
{
    PeerListenerOptions bounded;
    bounded.maxDeniedNetworks = 2;
    NetworkServerService small{discovery, QStringLiteral("Small"), QStringLiteral("_orvane._tcp"), bounded,
                               timer};
    ASSERT_TRUE(small.startService());
    const auto ask = [&](const char* address) {
        auto socket = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(socket->bind(QHostAddress(QString::fromLatin1(address)), 0));
        socket->connectToHost(QHostAddress::LocalHost, small.port());
        EXPECT_TRUE(socket->waitForConnected(10'000));
        say(*socket, "http://h/a.mp4");
        return socket;
    };
    for (const char* address : {"127.0.1.1", "127.0.2.1", "127.0.3.1"}) {
        auto asker = ask(address);
        ASSERT_TRUE(waitUntil([&] { return small.hasApprovalRequest(); })) << address;
        small.deny();
    }
    // The second and third are still waiting; the first was forgotten to make room.
    for (const char* address : {"127.0.2.1", "127.0.3.1"}) {
        auto refused = ask(address);
        EXPECT_TRUE(gone(*refused)) << address;
    }
    auto forgotten = ask("127.0.1.1");
    ASSERT_TRUE(waitUntil([&] { return small.hasApprovalRequest(); }));
    EXPECT_EQ(small.approvalAddress(), QStringLiteral("127.0.1.1"));
    // No more waits than addresses remembered are pending.
    EXPECT_EQ(timer->fire(bounded.deniedAddressWait), 2 + 1) << "two denials and the asker's silence";
}

// A host that asked again from a new address after every close kept every newcomer out: each
// of the eight places held a question from another of its addresses, and each denial freed a
// place it took back at once. Its network now holds one question, and its spare connections
// give way; a newcomer from another network is asked after at most the flooder's one question.
TEST_F(PeerListenerQuestions, AnAskerWithManyAddressesKeepsNoNewcomerOut)
{
    test::ManyAddressAsker flood(QHostAddress::LocalHost, listener.port(), QStringLiteral("127.0.1.%1"), 120,
                                 12);
    int served = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // A minute goes by: whatever the viewer denied may ask again, and connect as often.
        timer->fire(options.deniedAddressWait);
        timer->fire(options.newConnectionWindow);
        const int before = flood.attempts();
        ASSERT_TRUE(
            waitUntil([&] { return flood.attempts() >= before + 16 && listener.hasApprovalRequest(); }));

        const QString newcomerAddress = QStringLiteral("127.0.%1.5").arg(2 + round);
        auto newcomer = connectFrom(newcomerAddress.toLatin1().constData());
        if (!say(*newcomer, "http://h/n.mp4"))
            continue;
        // The viewer turns down the flooder's questions until the newcomer's comes.
        int turnedDown = 0;
        const bool asked = waitUntil(
            [&] {
                if (!listener.hasApprovalRequest())
                    return false;
                if (listener.approvalAddress() == newcomerAddress)
                    return true;
                listener.deny();
                ++turnedDown;
                return false;
            },
            std::chrono::seconds(5));
        if (!asked)
            continue;
        ++served;
        EXPECT_LE(turnedDown, 1);
        listener.allow();
    }
    EXPECT_EQ(served, 8);
    EXPECT_EQ(opened.size(), served);
}

// Denying one address after another of a network makes the whole network wait: otherwise a
// host with more addresses than the listener remembers would never wait at all.
TEST_F(PeerListenerQuestions, AddressesOfOneNetworkDeniedInTurnMakeTheNetworkWait)
{
    auto first = connectFrom("127.0.1.1");
    ASSERT_TRUE(say(*first, "http://h/a.mp4"));
    listener.deny();
    EXPECT_TRUE(gone(*first));

    auto silent = connectFrom("127.0.1.9");
    auto second = connectFrom("127.0.1.2");
    ASSERT_TRUE(say(*second, "http://h/a.mp4"));
    ASSERT_EQ(listener.approvalAddress(), QStringLiteral("127.0.1.2"));
    listener.deny();
    EXPECT_TRUE(gone(*second));
    EXPECT_TRUE(gone(*silent)) << "the denied network kept a place";

    // An address of that network never denied waits too; another network asks as ever.
    auto third = connectFrom("127.0.1.3");
    EXPECT_FALSE(say(*third, "http://h/a.mp4"));
    auto other = connectFrom("127.0.2.5");
    ASSERT_TRUE(say(*other, "http://h/b.mp4"));
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("127.0.2.5"));
    listener.allow();

    timer->fire(options.deniedAddressWait);
    auto later = connectFrom("127.0.1.3");
    ASSERT_TRUE(say(*later, "http://h/a.mp4"));
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("127.0.1.3"));
    EXPECT_EQ(opened, QStringList{"http://h/b.mp4"});
}

// A network that holds more places than its share gives one up to a newcomer from another
// network, even before its first line; it cannot take the place back.
TEST_F(PeerListenerLimit, ANetworkBeyondItsShareGivesWayToANewcomer)
{
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (const char* address : {"127.0.1.1", "127.0.1.1", "127.0.1.2", "127.0.1.2", "127.0.3.1", "127.0.3.1",
                                "127.0.3.2", "127.0.3.2"})
        silent.push_back(connectFrom(address));
    ASSERT_TRUE(waitUntil([&] { return listener.connectionCount() == 8; }));

    auto newcomer = connectFrom("127.0.2.5");
    EXPECT_TRUE(gone(*silent.front())) << "the oldest place of a network holding four";
    EXPECT_EQ(listener.connectionCount(), 8);
    for (std::size_t i = 1; i < silent.size(); ++i)
        EXPECT_EQ(silent[i]->state(), QAbstractSocket::ConnectedState) << i;

    // Four places against the newcomer's one is no longer beyond a fair share.
    auto back = connectFrom("127.0.3.3");
    EXPECT_TRUE(gone(*back));
    ASSERT_TRUE(say(*newcomer, "http://h/n.mp4"));
    EXPECT_EQ(listener.approvalAddress(), QStringLiteral("127.0.2.5"));
}

// A peer that only keeps its line alive gives way to a newcomer, but not to one more
// connection of a network that holds more places than its own.
TEST_F(PeerListenerLimit, AKeepAlivePeerGivesWayOnlyToANetworkNoLargerThanItsOwn)
{
    auto honest = connectFrom("127.0.2.5");
    ASSERT_TRUE(say(*honest, "PING"));
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (const char* address :
         {"127.0.1.1", "127.0.1.1", "127.0.1.2", "127.0.1.2", "127.0.1.3", "127.0.1.3", "127.0.1.4"})
        flood.push_back(connectFrom(address));
    ASSERT_TRUE(waitUntil([&] { return listener.connectionCount() == 8; }));

    auto more = connectFrom("127.0.1.5");
    EXPECT_TRUE(gone(*more));
    EXPECT_TRUE(say(*honest, "PING"));

    // A newcomer from a third network takes a place of the largest one.
    auto newcomer = connectFrom("127.0.3.1");
    EXPECT_TRUE(say(*newcomer, "PING"));
    EXPECT_TRUE(gone(*flood.front()));
    EXPECT_TRUE(say(*honest, "PING"));
}

// A network may open only so many connections in a while; the rest, and every connection of a
// denied address, are closed at once and logged as counts, not a line each.
TEST_F(PeerListenerLimit, ConnectionsComingTooOftenAreRefusedAndLoggedAsCounts)
{
    int admitted = 0;
    for (int i = 0; i < options.newConnectionsPerNetwork + 4; ++i) {
        auto socket = connectFrom("127.0.1.1");
        if (say(*socket, "PING"))
            ++admitted;
        socket->close();
        ASSERT_TRUE(waitUntil([&] { return listener.connectionCount() == 0; }));
    }
    EXPECT_EQ(admitted, options.newConnectionsPerNetwork);
    auto other = connectFrom("127.0.2.1");
    EXPECT_TRUE(say(*other, "PING")) << "another network is not held back";
    timer->fire(options.newConnectionWindow);
    auto again = connectFrom("127.0.1.1");
    EXPECT_TRUE(say(*again, "PING")) << "a new while, new connections";
    timer->fire(options.refusalLogInterval);

    auto asker = connectFrom("127.0.2.7");
    ASSERT_TRUE(say(*asker, "http://h/a.mp4"));
    listener.deny();
    logs.clear();
    constexpr int refused = 60;
    for (int i = 0; i < refused; ++i) {
        auto socket = connectFrom("127.0.2.7");
        ASSERT_TRUE(gone(*socket));
    }
    EXPECT_EQ(countLogged(logs, QStringLiteral("127.0.2.7")), 1)
        << logs.entries().join('\n').left(2000).toStdString();
    EXPECT_EQ(countLogged(logs, QStringLiteral("new connection")), 0);
    timer->fire(options.refusalLogInterval);
    EXPECT_EQ(countLogged(logs, QStringLiteral("%1 more in the last 30 s").arg(refused - 1)), 1)
        << logs.entries().join('\n').left(2000).toStdString();
    EXPECT_EQ(logs.entries().size(), 2);
    // A quiet while says nothing.
    timer->fire(options.refusalLogInterval);
    EXPECT_EQ(logs.entries().size(), 2);
}

// Eight peers that each ask: a question holds its connection's place, one question per network,
// whichever of its addresses asks.
TEST_F(PeerListenerQuestions, EightAskingPeersLeaveANinthItsTurnOrARefusal)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> askers; // in order; each sends a stream URL
        int questions;                   // how many the viewer gets
        bool ninthGetsIn;
    };
    const Case cases[] = {
        {"two from each of four addresses",
         {"127.0.1.1", "127.0.1.1", "127.0.2.1", "127.0.2.1", "127.0.3.1", "127.0.3.1", "127.0.4.1",
          "127.0.4.1"},
         4,
         true},
        {"one from each of eight networks",
         {"127.0.1.1", "127.0.2.1", "127.0.3.1", "127.0.4.1", "127.0.5.1", "127.0.6.1", "127.0.7.1",
          "127.0.8.1"},
         8,
         false},
        {"eight addresses of one network",
         {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4", "127.0.1.5", "127.0.1.6", "127.0.1.7",
          "127.0.1.8"},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener.stop();
        // The addresses denied in the case before may ask again, and connect as often.
        timer->fire(options.deniedAddressWait);
        timer->fire(options.newConnectionWindow);
        logs.clear();
        std::vector<std::unique_ptr<QTcpSocket>> askers;
        for (const char* address : c.askers) {
            askers.push_back(connectFrom(address));
            askers.back()->write("http://h/a.mp4\n");
            ASSERT_TRUE(handled(static_cast<qsizetype>(askers.size())));
        }
        // A second question from a network is refused: that connection closes.
        EXPECT_TRUE(waitUntil([&] { return listener.connectionCount() == c.questions; }));
        for (std::size_t i = 0; i < askers.size(); ++i) {
            const auto network = [](const char* address) {
                return askerNetwork(QHostAddress(QString::fromLatin1(address)));
            };
            const bool repeated =
                std::any_of(c.askers.begin(), c.askers.begin() + static_cast<std::ptrdiff_t>(i),
                            [&](const char* earlier) { return network(earlier) == network(c.askers[i]); });
            if (repeated)
                EXPECT_TRUE(gone(*askers[i])) << i;
            else
                EXPECT_EQ(askers[i]->state(), QAbstractSocket::ConnectedState) << i;
        }

        auto ninth = connectFrom("127.0.9.1");
        if (c.ninthGetsIn) {
            ASSERT_TRUE(say(*ninth, "http://h/9.mp4"));
        } else {
            // The right answer at once, not a place that never asks.
            EXPECT_TRUE(gone(*ninth));
            listener.deny();
            ninth = connectFrom("127.0.9.1");
            ASSERT_TRUE(say(*ninth, "http://h/9.mp4"));
        }
        // The viewer answers each in the order asked; the ninth's comes last.
        QStringList asked;
        while (listener.hasApprovalRequest()) {
            asked.append(listener.approvalAddress());
            listener.deny();
        }
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last(), QStringLiteral("127.0.9.1"));
        EXPECT_EQ(asked.size(), c.ninthGetsIn ? c.questions + 1 : c.questions);
        EXPECT_TRUE(opened.isEmpty());
    }
}

} // namespace
} // namespace orvane
