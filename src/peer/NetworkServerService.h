#pragma once

#include "peer/LaterPtr.h"
#include "peer/PeerAdmission.h"
#include "peer/PeerHandOff.h"
#include "peer/PeerTimer.h"
#include "peer/ReplyLineReader.h"
#include "peer/ServiceDiscovery.h"

#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

struct PeerListenerOptions
{
    int maxConnections = 8;
    int maxConnectionsPerAddress = 2;
    // A connection holds a place others may need: it must finish its first line soon after it
    // opens and then send one at least this often (the peer client pings every 30 s).
    std::chrono::milliseconds firstLineTimeout{std::chrono::seconds(5)};
    std::chrono::milliseconds idleTimeout{std::chrono::minutes(1)};
    // A longer line closes its connection: what peers send are URLs and "PING".
    qsizetype maxLineLength = 16 * 1024;
    // Echoes the system has not taken yet beyond which the peer is not read until they go:
    // a peer that never reads is held back by TCP instead of filling memory.
    qint64 maxUnsentBytes = 64 * 1024;
    // Lines handled per connection and second; the rest wait in the socket, which keeps the
    // log and the work a peer can cause small.
    int maxLinesPerSecond = 10;
    // A denied address may not ask again for this long: its connections are closed as they
    // come, without a question and without taking a place. Once this many addresses of one
    // network (see askerNetwork) were denied, the whole network waits: one host may hold many
    // addresses. The most networks remembered at once; beyond it the one denied longest ago is
    // forgotten first.
    std::chrono::milliseconds deniedAddressWait{std::chrono::minutes(1)};
    int deniedAddressesPerNetwork = 2;
    int maxDeniedNetworks = 64;
    // New connections a network may open in a while; the others are closed before they count
    // towards any limit. The most networks counted at once.
    int newConnectionsPerNetwork = 8;
    std::chrono::milliseconds newConnectionWindow{std::chrono::seconds(10)};
    int maxCountedNetworks = 256;
    // Refused connections are logged the first of each kind as it comes, the others in one
    // line of counts at the end of this interval.
    std::chrono::milliseconds refusalLogInterval{std::chrono::seconds(30)};
};

// The accepting side of the peer link: advertises this installation over DNS-SD, accepts
// peers' connections, logs and echoes every line, and hands a line that names a stream to the
// opener only once the viewer has allowed that connection. A connection is read only while its
// echoes get out and within its lines per second, and dropped when it falls silent. With every
// place taken, a new peer takes the place of the oldest connection that has spoken but asked for
// nothing (neither allowed nor waiting for the viewer), or of a connection of a network that holds
// more than its share. One host may use many addresses, so a network counts as one asker: the
// viewer is asked one question per network at a time, and a network opens only so many
// connections in a while. Denying closes every connection of that address the viewer has not
// allowed, and its new ones for a while; the whole network's once it was denied at several
// addresses. GUI thread only.
class NetworkServerService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the app makes the one listener")
    // The name the advertisement holds (the daemon renames on a conflict); empty while none.
    Q_PROPERTY(QString advertisedName READ advertisedName NOTIFY advertisedNameChanged)
    Q_PROPERTY(bool hasApprovalRequest READ hasApprovalRequest NOTIFY approvalChanged)
    // The asking peer's address and the host of the URL it sent (no path or query).
    Q_PROPERTY(QString approvalAddress READ approvalAddress NOTIFY approvalChanged)
    Q_PROPERTY(QString approvalHost READ approvalHost NOTIFY approvalChanged)

public:
    using Options = PeerListenerOptions;
    using Opener = std::function<void(const PeerHandOff&)>;

    // An empty `serviceName` advertises under the host name, as the daemon has registered it.
    NetworkServerService(std::shared_ptr<ServiceDiscovery> discovery, QString serviceName,
                         QString serviceType = QStringLiteral("_orvane._tcp"), Options options = {},
                         std::shared_ptr<PeerTimer> timer = std::make_shared<QtPeerTimer>());
    ~NetworkServerService() override;

    void setOpener(Opener opener) { opener_ = std::move(opener); }

    // Listens on IPv4 and IPv6 (port 0: one the system picks) and advertises the service.
    bool startService(quint16 port = 0);
    // Closes every connection; the listener and its advertisement stay.
    void stop();
    // Withdraws the advertisement, stops listening and closes every connection.
    void withdraw();

    quint16 port() const { return server_.serverPort(); }
    QString advertisedName() const { return advertisedName_; }
    int connectionCount() const { return static_cast<int>(connections_.size()); }
    // What the connections hold in memory: echoes not yet taken by the system and what was
    // read or arrived but is not handled yet.
    qint64 bufferedBytes() const;

    bool hasApprovalRequest() const { return !requests_.empty(); }
    QString approvalAddress() const;
    QString approvalHost() const;

public Q_SLOTS:
    // Plays the asked-for URL and trusts its connection while it lasts.
    void allow();
    // Closes the asking connection and the others of its address the viewer has not allowed; the
    // address may ask again only after its wait.
    void deny();

Q_SIGNALS:
    void approvalChanged();
    void advertisedNameChanged();

private:
    struct Connection
    {
        std::unique_ptr<QTcpSocket, DeleteLater> socket;
        QString address;
        QString network;
        ReplyLineReader lines;
        bool approved = false;
        // Until its first line a connection cannot be pushed out, unless its network holds more
        // than its share: it has had no chance to ask.
        bool hasSpoken = false;
        int silenceTicket = 0;
        // The second lines are counted in; none while no line was handled lately.
        int windowTicket = 0;
        int linesInWindow = 0;
    };
    struct Request
    {
        Connection* connection;
        PeerHandOff handOff;
    };
    void accept();
    // Why a newcomer is refused, or nothing; `makingRoom` is then the connection it replaces,
    // if any.
    std::optional<RefusalLog::Reason> refusal(const QString& address, const QString& network,
                                              Connection** makingRoom) const;
    void receive(Connection* connection);
    bool isHeldBack(const Connection& connection) const;
    void countLine(Connection* connection);
    void expectLineWithin(Connection* connection, std::chrono::milliseconds limit);
    void handleLine(Connection* connection, const QByteArray& line);
    // `line` holds no LF: it came from one.
    void send(Connection* connection, const QString& line, const QString& logged);
    void drop(Connection* connection);
    void ask(Connection* connection, const PeerHandOff& handOff);
    void forgetRequests(Connection* connection);
    Connection* find(QTcpSocket* socket) const;
    int placesHeldBy(const QString& address) const;
    int placesHeldByNetwork(const QString& network) const;
    // The connection a newcomer from `network` may take the place of: one neither allowed nor
    // waiting for the viewer, that has spoken (unless the newcomer's network holds more places
    // than its own) or whose network holds more than its share. Nothing when every place is held
    // otherwise.
    Connection* replaceable(const QString& network) const;
    bool hasRequest(const Connection* connection) const;
    bool hasRequestFromNetwork(const QString& network) const;

    std::shared_ptr<ServiceDiscovery> discovery_;
    QString serviceName_;
    QString serviceType_;
    Options options_;
    std::shared_ptr<PeerTimer> timer_;
    Opener opener_;
    QTcpServer server_;
    LaterPtr<DiscoveryOperation> registration_;
    QString advertisedName_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::deque<Request> requests_;
    DeniedAskers denied_;
    NewConnectionBudget newConnections_;
    RefusalLog refusals_;
};

} // namespace orvane
