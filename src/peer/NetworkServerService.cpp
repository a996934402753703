#include "peer/NetworkServerService.h"

#include "core/platform/Log.h"

#include <QStringDecoder>

namespace orvane {

namespace {

const QString listenerStartFunction = QStringLiteral("startService(port:)");
const QString listenerConnectionFunction = QStringLiteral("handleNewConnection(_:)");
const QString listenerReceiveFunction = QStringLiteral("receiveMessage(from:)");
const QString listenerSendFunction = QStringLiteral("sendMessage(_:to:)");

// How much of a line the log shows: a peer's line is at most a few lines of log.
constexpr qsizetype listenerLoggedLineLength = 200;

// A URL shows without its query; any other text with its control characters escaped; either
// cut short when long.
QString shownLine(const QString& text)
{
    QString shown = peerHandOff(text)
                        ? log::redactUrl(QUrl(text).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment))
                        : ReplyLineReader::shownText(text.toUtf8());
    if (shown.size() <= listenerLoggedLineLength)
        return shown;
    qsizetype kept = listenerLoggedLineLength;
    if (shown.at(kept - 1).isHighSurrogate())
        --kept;
    return shown.left(kept) + QStringLiteral("… (%1 bytes)").arg(text.toUtf8().size());
}

} // namespace

NetworkServerService::NetworkServerService(std::shared_ptr<ServiceDiscovery> discovery, QString serviceName,
                                           QString serviceType, Options options,
                                           std::shared_ptr<PeerTimer> timer)
    : discovery_(std::move(discovery))
    , serviceName_(std::move(serviceName))
    , serviceType_(std::move(serviceType))
    , options_(options)
    , timer_(std::move(timer))
    , denied_(*timer_, options_.deniedAddressWait, options_.maxDeniedNetworks,
              options_.deniedAddressesPerNetwork)
    , newConnections_(*timer_, options_.newConnectionWindow, options_.newConnectionsPerNetwork,
                      options_.maxCountedNetworks)
    , refusals_(*timer_, options_.refusalLogInterval,
                [](const QString& line) { ORV_LOG(listenerStartFunction, line); })
{
    QObject::connect(&server_, &QTcpServer::newConnection, this, &NetworkServerService::accept);
}

NetworkServerService::~NetworkServerService()
{
    for (const auto& connection : connections_) {
        connection->socket->disconnect(this);
        timer_->cancel(connection->silenceTicket);
        timer_->cancel(connection->windowTicket);
    }
}

bool NetworkServerService::startService(quint16 port)
{
    server_.close();
    if (!server_.listen(QHostAddress::Any, port)) {
        ORV_LOG(listenerStartFunction, QStringLiteral("❌ 创建服务失败: ") + server_.errorString());
        return false;
    }
    registration_ = later(discovery_->registerService(serviceName_, serviceType_, server_.serverPort(),
                                                      TxtRecord::fromEntries({"version=1.0"})));
    QObject::connect(registration_.get(), &DiscoveryOperation::registered, this, [this](const QString& name) {
        advertisedName_ = name;
        ORV_LOG(listenerStartFunction, QStringLiteral("✅ 服务发布成功: ") + name);
        Q_EMIT advertisedNameChanged();
    });
    QObject::connect(registration_.get(), &DiscoveryOperation::failed, this, [](const QString& error) {
        ORV_LOG(listenerStartFunction, QStringLiteral("❌ 服务发布失败: ") + error);
    });
    return true;
}

void NetworkServerService::stop()
{
    while (!connections_.empty())
        drop(connections_.front().get());
}

void NetworkServerService::withdraw()
{
    if (registration_ || server_.isListening())
        ORV_LOG(listenerStartFunction, QStringLiteral("⏹️ 服务已取消"));
    registration_.reset();
    if (!advertisedName_.isEmpty()) {
        advertisedName_.clear();
        Q_EMIT advertisedNameChanged();
    }
    server_.close();
    stop();
}

void NetworkServerService::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // A dual-stack socket reports IPv4 peers as mapped IPv6 addresses.
        QHostAddress peer = socket->peerAddress();
        bool isIPv4 = false;
        if (const quint32 v4 = peer.toIPv4Address(&isIPv4); isIPv4)
            peer = QHostAddress(v4);
        const QString address = peer.toString();
        const QString network = askerNetwork(peer);
        Connection* makingRoom = nullptr;
        // A flood of refused connections would fill the log at the rate it connects: they are
        // told as counts.
        if (const std::optional<RefusalLog::Reason> refused = refusal(address, network, &makingRoom)) {
            refusals_.refused(*refused, address);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ORV_LOG(listenerStartFunction,
                QStringLiteral("new connection %1:%2").arg(address).arg(socket->peerPort()));
        newConnections_.take(network);
        if (makingRoom) {
            ORV_LOG(listenerStartFunction,
                    QStringLiteral("places full: the connection from %1 that asked for "
                                   "nothing makes room for %2")
                        .arg(makingRoom->address, address));
            drop(makingRoom);
        }
        auto connection = std::make_unique<Connection>();
        connection->socket.reset(socket);
        connection->address = address;
        connection->network = network;
        connection->lines = ReplyLineReader(options_.maxLineLength);
        // What the socket takes from the system while its lines wait: beyond this, TCP holds
        // the peer back.
        socket->setReadBufferSize(options_.maxLineLength + 1);
        Connection* held = connection.get();
        connections_.push_back(std::move(connection));
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (Connection* connection = find(socket))
                receive(connection);
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            if (Connection* connection = find(socket))
                receive(connection);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (Connection* connection = find(socket)) {
                ORV_LOG(listenerReceiveFunction, QStringLiteral("连接关闭"));
                drop(connection);
            }
        });
        QObject::connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
            Connection* connection = find(socket);
            if (!connection || socket->error() == QAbstractSocket::RemoteHostClosedError)
                return;
            ORV_LOG(listenerReceiveFunction, QStringLiteral("接收错误: ") + socket->errorString());
            drop(connection);
        });
        ORV_LOG(listenerConnectionFunction, QStringLiteral("✅ 客户端连接成功"));
        expectLineWithin(held, options_.firstLineTimeout);
        receive(held);
    }
}

std::optional<RefusalLog::Reason>
NetworkServerService::refusal(const QString& address, const QString& network, Connection** makingRoom) const
{
    // Asking again the moment it was denied would keep the viewer answering, and take back the
    // place a newcomer was about to get.
    if (denied_.isDenied(address, network))
        return RefusalLog::Reason::deniedLately;
    // A host connecting again and again, from however many addresses, costs work and log lines
    // with every connection.
    if (!newConnections_.hasRoom(network))
        return RefusalLog::Reason::tooOften;
    // Each connection holds a buffer and may ask the viewer: a few are plenty. When they are all
    // taken, a newcomer takes the place of a connection that has spoken and asked for nothing,
    // or of one from a network holding more than its share, so peers that merely keep their
    // lines alive, or a host that opens connection after connection, cannot keep everyone else
    // out, nor push out a peer before it could say what it came for.
    if (placesHeldBy(address) >= options_.maxConnectionsPerAddress)
        return RefusalLog::Reason::placesFull;
    if (static_cast<int>(connections_.size()) >= options_.maxConnections) {
        *makingRoom = replaceable(network);
        if (!*makingRoom)
            return RefusalLog::Reason::placesFull;
    }
    return std::nullopt;
}

int NetworkServerService::placesHeldBy(const QString& address) const
{
    return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                          [&](const auto& held) { return held->address == address; }));
}

int NetworkServerService::placesHeldByNetwork(const QString& network) const
{
    return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                          [&](const auto& held) { return held->network == network; }));
}

NetworkServerService::Connection* NetworkServerService::replaceable(const QString& network) const
{
    // The oldest from the network, and within it the address, that holds the most places: a
    // peer that came back, from the same address or another of its network, does not push out
    // one that came alone. One that has spoken gives way only to a network holding no more
    // places than its own, so a host with many addresses cannot push out a peer that keeps its
    // line alive. One yet to speak is dropped soon enough if it stays silent, unless its network
    // holds more than the newcomer's would: then it gives way, and the newcomer's network
    // holding no more after, it cannot take the place back.
    const int newcomerPlaces = placesHeldByNetwork(network);
    Connection* chosen = nullptr;
    std::pair<int, int> chosenPlaces{0, 0};
    for (const auto& connection : connections_) {
        if (connection->approved || hasRequest(connection.get()))
            continue;
        const std::pair<int, int> places{placesHeldByNetwork(connection->network),
                                         placesHeldBy(connection->address)};
        const bool givesWay =
            connection->hasSpoken ? places.first >= newcomerPlaces : places.first > newcomerPlaces + 1;
        if (!givesWay)
            continue;
        if (places > chosenPlaces) {
            chosen = connection.get();
            chosenPlaces = places;
        }
    }
    return chosen;
}

bool NetworkServerService::hasRequest(const Connection* connection) const
{
    return std::any_of(requests_.begin(), requests_.end(),
                       [&](const Request& request) { return request.connection == connection; });
}

bool NetworkServerService::hasRequestFromNetwork(const QString& network) const
{
    return std::any_of(requests_.begin(), requests_.end(),
                       [&](const Request& request) { return request.connection->network == network; });
}

NetworkServerService::Connection* NetworkServerService::find(QTcpSocket* socket) const
{
    for (const auto& connection : connections_) {
        if (connection->socket.get() == socket)
            return connection.get();
    }
    return nullptr;
}

qint64 NetworkServerService::bufferedBytes() const
{
    qint64 total = 0;
    for (const auto& connection : connections_) {
        total += connection->socket->bytesToWrite() + connection->socket->bytesAvailable() +
                 connection->lines.buffered();
    }
    return total;
}

void NetworkServerService::receive(Connection* connection)
{
    QTcpSocket* socket = connection->socket.get();
    while (!isHeldBack(*connection)) {
        if (connection->lines.isOverlong()) {
            ORV_LOG(listenerReceiveFunction, QStringLiteral("接收错误: line longer than %1 bytes from %2")
                                                 .arg(options_.maxLineLength)
                                                 .arg(connection->address));
            drop(connection);
            return;
        }
        std::optional<QByteArray> line = connection->lines.takeLine();
        if (!line) {
            if (socket->bytesAvailable() <= 0)
                return;
            // Asking for more than the socket's buffer holds has it read from the system again
            // once it had filled up.
            connection->lines.append(socket->read(socket->readBufferSize() + 1));
            continue;
        }
        countLine(connection);
        handleLine(connection, *line);
        if (!find(socket))
            return;
    }
}

bool NetworkServerService::isHeldBack(const Connection& connection) const
{
    return connection.socket->bytesToWrite() > options_.maxUnsentBytes ||
           connection.linesInWindow >= options_.maxLinesPerSecond;
}

void NetworkServerService::countLine(Connection* connection)
{
    connection->hasSpoken = true;
    expectLineWithin(connection, options_.idleTimeout);
    ++connection->linesInWindow;
    if (connection->windowTicket)
        return;
    QTcpSocket* socket = connection->socket.get();
    connection->windowTicket = timer_->schedule(std::chrono::seconds(1), [this, socket] {
        Connection* connection = find(socket);
        if (!connection)
            return;
        connection->windowTicket = 0;
        connection->linesInWindow = 0;
        receive(connection);
    });
}

void NetworkServerService::expectLineWithin(Connection* connection, std::chrono::milliseconds limit)
{
    timer_->cancel(connection->silenceTicket);
    QTcpSocket* socket = connection->socket.get();
    connection->silenceTicket = timer_->schedule(limit, [this, socket, limit] {
        Connection* connection = find(socket);
        if (!connection)
            return;
        connection->silenceTicket = 0;
        ORV_LOG(listenerReceiveFunction,
                QStringLiteral("接收错误: no line for %1 s from %2")
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(limit).count())
                    .arg(connection->address));
        drop(connection);
    });
}

void NetworkServerService::handleLine(Connection* connection, const QByteArray& line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(line);
    if (decoder.hasError())
        text = QStringLiteral("二进制数据");
    ORV_LOG(listenerReceiveFunction,
            QStringLiteral("收到消息: %1 (%2)").arg(shownLine(text), connection->address));
    const QString echo = QStringLiteral("回声: ");
    send(connection, echo + text, echo + shownLine(text));
    if (const std::optional<PeerHandOff> handOff = peerHandOff(text)) {
        if (connection->approved) {
            if (opener_)
                opener_(*handOff);
        } else {
            ask(connection, *handOff);
        }
    }
}

void NetworkServerService::send(Connection* connection, const QString& line, const QString& logged)
{
    if (connection->socket->write(line.toUtf8() + '\n') < 0) {
        ORV_LOG(listenerSendFunction, QStringLiteral("❌ 发送消息失败: ") + connection->socket->errorString());
        return;
    }
    ORV_LOG(listenerSendFunction, QStringLiteral("📤 发送消息成功: %1 (%2)").arg(logged, connection->address));
}

void NetworkServerService::drop(Connection* connection)
{
    forgetRequests(connection);
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [&](const auto& held) { return held.get() == connection; });
    if (found == connections_.end())
        return;
    std::unique_ptr<Connection> dropped = std::move(*found);
    connections_.erase(found);
    timer_->cancel(dropped->silenceTicket);
    timer_->cancel(dropped->windowTicket);
    dropped->socket->disconnect(this);
    dropped->socket->abort();
    ORV_LOG(listenerConnectionFunction, QStringLiteral("⏹️ 连接已取消"));
}

void NetworkServerService::ask(Connection* connection, const PeerHandOff& handOff)
{
    // One question per connection: a newer hand-off replaces the one still waiting.
    for (Request& request : requests_) {
        if (request.connection == connection) {
            request.handOff = handOff;
            Q_EMIT approvalChanged();
            return;
        }
    }
    // And one per network: a waiting question holds its connection's place, so more from one
    // host, whichever of its addresses they come from, would only crowd the others out and keep
    // the viewer answering.
    if (hasRequestFromNetwork(connection->network)) {
        ORV_LOG(listenerReceiveFunction,
                QStringLiteral("a question from %1 is already waiting: connection closed from %2")
                    .arg(connection->network, connection->address));
        drop(connection);
        return;
    }
    requests_.push_back({connection, handOff});
    Q_EMIT approvalChanged();
}

void NetworkServerService::forgetRequests(Connection* connection)
{
    const auto before = requests_.size();
    std::erase_if(requests_, [&](const Request& request) { return request.connection == connection; });
    if (requests_.size() != before)
        Q_EMIT approvalChanged();
}

QString NetworkServerService::approvalAddress() const
{
    return requests_.empty() ? QString() : requests_.front().connection->address;
}

QString NetworkServerService::approvalHost() const
{
    return requests_.empty() ? QString() : requests_.front().handOff.url.host();
}

void NetworkServerService::allow()
{
    if (requests_.empty())
        return;
    const Request request = requests_.front();
    requests_.pop_front();
    request.connection->approved = true;
    Q_EMIT approvalChanged();
    if (opener_)
        opener_(request.handOff);
}

void NetworkServerService::deny()
{
    if (requests_.empty())
        return;
    const QString address = requests_.front().connection->address;
    const QString network = requests_.front().connection->network;
    ORV_LOG(listenerReceiveFunction, QStringLiteral("the viewer denied %1: connection closed").arg(address));
    const bool wholeNetwork = denied_.deny(address, network);
    if (wholeNetwork) {
        ORV_LOG(listenerReceiveFunction,
                QStringLiteral("the viewer denied %1 addresses of %2 lately: the network waits")
                    .arg(options_.deniedAddressesPerNetwork)
                    .arg(network));
    }
    // Its other connections would only ask again, or hold places newcomers need. One the viewer
    // allowed stays: that answer still holds.
    std::vector<Connection*> closing;
    for (const auto& connection : connections_) {
        const bool denied = wholeNetwork ? connection->network == network : connection->address == address;
        if (denied && !connection->approved)
            closing.push_back(connection.get());
    }
    for (Connection* connection : closing)
        drop(connection);
}

} // namespace orvane
