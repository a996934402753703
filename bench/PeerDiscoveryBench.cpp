// From startBrowsing() to a ready connection for a freshly published peer, against
// `avahi-browse -rpt _orvane._tcp` until that service's resolved line plus one plain TCP connect
// to its port. Both run against avahi-daemon in a network namespace of their own (root only),
// in interleaved rounds with a new name each; the medians and their ratio are printed.

#include "BenchClock.h"
#include "peer/DnsSdServiceDiscovery.h"
#include "peer/NetworkClientService.h"
#include "support/AvahiNamespace.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <memory>
#include <vector>

using namespace orvane;

namespace {

// Keeps one service announced for as long as the object lives: avahi-publish holds the
// registration only while it runs, so the scope of this object is the lifetime of the service.
struct Published
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    Published(const QString& name, quint16 port)
    {
        // The wait below looks for one word in the output; merging the channels lets it be found
        // whichever stream carries it.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral("avahi-publish"),
                       {QStringLiteral("-s"), name, QStringLiteral("_orvane._tcp"), QString::number(port),
                        QStringLiteral("version=2"), QStringLiteral("platform=linux")});
        // Gathered across polls, because a single read may end in the middle of the word.
        QByteArray said;
        test::waitUntil([&] {
            said += process->readAll();
            return said.contains("Established");
        });
    }
    ~Published()
    {
        process->terminate();
        process->waitForFinished(5'000);
    }
};

// Milliseconds from browsing to a ready connection, or -1 if the name is not resolved within 30
// seconds or connecting throws.
double oursMs(const QString& name)
{
    NetworkClientService client(std::make_shared<DnsSdServiceDiscovery>());
    std::optional<ServiceEndpoint> endpoint;
    QObject::connect(&client, &NetworkClientService::discoveredServices, &client,
                     [&](const QList<BrowseResult>& results) {
                         for (const BrowseResult& result : results) {
                             // A listed service may still lack its address, so a matching name
                             // alone does not end the wait.
                             if (result.endpoint.name == name && result.endpoint.isResolved())
                                 endpoint = result.endpoint;
                         }
                     });
    QElapsedTimer clock;
    clock.start();
    client.startBrowsing();
    if (!test::waitUntil([&] { return endpoint.has_value(); }, std::chrono::seconds(30)))
        return -1;
    bool ready = false;
    // The lambda is a temporary that lives until this whole statement ends, so the captures its
    // coroutine uses stay valid while finish() runs it.
    test::finish([&]() -> QCoro::Task<> {
        try {
            co_await client.connect(*endpoint, name);
            ready = true;
        } catch (...) {
        }
    }());
    // Read before disconnecting, so that teardown is not counted.
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    client.disconnect();
    client.stopBrowsing();
    return ready ? ms : -1;
}

// The clock starts before the process does, so launching avahi-browse is part of the figure.
double referenceMs(const QString& name)
{
    QElapsedTimer clock;
    clock.start();
    QProcess browse;
    browse.start(QStringLiteral("avahi-browse"), {QStringLiteral("-rpt"), QStringLiteral("_orvane._tcp")});
    QByteArray out;
    quint16 port = 0;
    test::waitUntil(
        [&] {
            // Output arrives in pieces, so all of it is kept and split again at each poll.
            out += browse.readAllStandardOutput();
            for (const QByteArray& line : out.split('\n')) {
                // =;iface;proto;name;type;domain;host;address;port;txt
                const QList<QByteArray> fields = line.split(';');
                if (fields.size() > 8 && fields[0] == "=" && fields[3].contains(name.toUtf8()))
                    port = fields[8].toUShort();
            }
            return port != 0;
        },
        std::chrono::seconds(30));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Needs no event loop turn for the listener in this same thread: the kernel completes the
    // handshake from its backlog.
    const bool connected = socket.waitForConnected(10'000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    browse.kill();
    browse.waitForFinished();
    return connected ? ms : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    qputenv("AVAHI_COMPAT_NOWARN", "1");
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    // Comes before the listener, since a socket belongs to the network namespace it was created
    // in.
    test::AvahiNamespace avahi;
    QTcpServer peer;
    peer.listen(QHostAddress::LocalHost);
    QObject::connect(&peer, &QTcpServer::newConnection, &peer, [&] { delete peer.nextPendingConnection(); });

    std::vector<double> ours;
    std::vector<double> reference;
    for (int round = 0; round < rounds; ++round) {
        const bool oursFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            // Round 0 runs client then reference; in round 1 oursFirst is false, so turn 0 gives
            // false and the reference goes first.
            const bool measureOurs = (turn == 0) == oursFirst;
            // avahi-browse -p escapes blanks; a name without them reads back as it is.
            const QString name = QStringLiteral("bench-%1-%2-%3")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(round)
                                     .arg(measureOurs ? "client" : "reference");
            // Built before either clock starts, so registration is not timed, and withdrawn at the
            // end of the turn.
            const Published published(name, peer.serverPort());
            const double ms = measureOurs ? oursMs(name) : referenceMs(name);
            (measureOurs ? ours : reference).push_back(ms);
            std::printf("round %d %-9s %8.1f ms\n", round, measureOurs ? "client" : "reference", ms);
        }
    }
    const double oursMedian = bench::median(ours);
    const double referenceMedian = bench::median(reference);
    // Below 1 the client is faster: 40 ms against 50 ms prints 0.80.
    std::printf("median client %.1f ms, reference %.1f ms, ratio %.2f (target <= 1.0)\n", oursMedian,
                referenceMedian, oursMedian / referenceMedian);
    return 0;
}
