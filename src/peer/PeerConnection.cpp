/*
 * Takes one outgoing connection from lookup to close. Addresses pass from untried_ to tried_ and
 * share a single socket, one attempt at a time, under a timeout for the whole connect that start()
 * arms. settle() ends that phase once, with success or a stored failure. From then on arriving
 * lines are logged, and send() waits on byte counters, rechecking them whenever progressed reports
 * written bytes or the end of the connection.
 */
#include "peer/PeerConnection.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace orvane {

namespace {

const QString connectFunction = QStringLiteral("connect(to:serviceName:)");
const QString receiveFunction = QStringLiteral("startReceiving()");

} // namespace

PeerConnection::PeerConnection(QString serviceName, ServiceDiscovery& discovery, PeerTimer& timer,
                               Options options, Log log)
    : serviceName_(std::move(serviceName))
    , discovery_(discovery)
    , timer_(timer)
    , options_(options)
    , log_(std::move(log))
{
    QObject::connect(&socket_, &QTcpSocket::connected, this, &PeerConnection::onConnected);
    QObject::connect(&socket_, &QTcpSocket::readyRead, this, &PeerConnection::onReadyRead);
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, this, &PeerConnection::onSocketError);
    QObject::connect(&socket_, &QTcpSocket::disconnected, this, &PeerConnection::end);
    QObject::connect(&socket_, &QTcpSocket::bytesWritten, this, [this](qint64 count) {
        // Counted before the signal, so a send woken by it sees the new total.
        written_ += count;
        Q_EMIT progressed();
    });
}

PeerConnection::~PeerConnection()
{
    if (timeoutTicket_)
        timer_.cancel(timeoutTicket_);
    endAttemptLimit();
    // The socket is a member and is destroyed after this body. Closing then can emit disconnected,
    // which must not reach an object already half gone.
    socket_.disconnect(this);
}

void PeerConnection::start(const ServiceEndpoint& endpoint)
{
    timeoutTicket_ = timer_.schedule(options_.connectTimeout, [this] {
        // Cleared first, as in the attempt timer: a ticket that has fired must not be cancelled
        // later by settle().
        timeoutTicket_ = 0;
        if (settled_)
            return;
        lookup_.reset();
        socket_.abort();
        settle(std::make_exception_ptr(NetworkError(NetworkError::timeout)));
    });
    resolveThenConnect(endpoint);
}

// Works in up to three passes: an endpoint without a port is resolved to host and port and comes
// back here, one with a port has its host's addresses queried, and a resolved one is tried
// directly.
void PeerConnection::resolveThenConnect(ServiceEndpoint endpoint)
{
    if (endpoint.isResolved()) {
        port_ = endpoint.port;
        for (const QHostAddress& address : endpoint.addresses)
            addAddress(address);
        return;
    }
    const auto lookupFailed = [this](const QString& error) {
        lookup_.reset();
        settle(std::make_exception_ptr(PeerLinkError(error)));
    };
    if (endpoint.port == 0) {
        lookup_ = later(discovery_.resolve(endpoint));
        QObject::connect(lookup_.get(), &DiscoveryOperation::failed, this, lookupFailed);
        QObject::connect(lookup_.get(), &DiscoveryOperation::resolved, this,
                         [this, endpoint](const ResolvedService& service) mutable {
                             endpoint.host = service.host;
                             endpoint.port = service.port;
                             // The parameter is a copy, which stays valid while lookup_, whose
                             // signal is running this, is replaced by the address query.
                             resolveThenConnect(endpoint);
                         });
        return;
    }
    // A peer may publish IPv4 and IPv6 addresses or either alone: each is tried as it is found
    // until one connects.
    port_ = endpoint.port;
    lookup_ = later(discovery_.queryAddress(endpoint.host, endpoint.interfaceIndex));
    QObject::connect(lookup_.get(), &DiscoveryOperation::failed, this,
                     [this, lookupFailed](const QString& error) {
                         // The first address found is tried at once, so an empty tried_ means none
                         // came. Otherwise the attempts go on and the socket or the timeout
                         // decides.
                         if (tried_.isEmpty())
                             lookupFailed(error);
                     });
    QObject::connect(lookup_.get(), &DiscoveryOperation::addressFound, this, &PeerConnection::addAddress);
}

// Queues an address not heard of yet: tried at once when no attempt is under way, else after it.
void PeerConnection::addAddress(const QHostAddress& address)
{
    // The limit covers tried and waiting addresses together, so a long answer cannot stretch the
    // list.
    if (settled_ || tried_.contains(address) || untried_.contains(address) ||
        tried_.size() + untried_.size() >= ServiceEndpoint::maxAddresses)
        return;
    untried_.append(address);
    // The attempt under way may have started without a limit because nothing else was waiting; now
    // something is.
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        tryNextAddress();
    else
        limitAttempt();
}

void PeerConnection::tryNextAddress()
{
    // An attempt is under way already when an address came in before a queued call got here.
    if (settled_ || untried_.isEmpty() || socket_.state() != QAbstractSocket::UnconnectedState)
        return;
    // A leftover ticket would make limitAttempt() return early and would cut the new attempt
    // short.
    endAttemptLimit();
    tried_.append(untried_.takeFirst());
    socket_.connectToHost(tried_.last(), port_);
    limitAttempt();
}

// An address that never answers (not on this network, its packets dropped) must not use up the
// whole connect while others wait: each attempt then gets an equal share of the connect's time
// among the addresses known, and the last one the rest of it.
void PeerConnection::limitAttempt()
{
    if (settled_ || attemptTicket_ || untried_.isEmpty())
        return;
    // With 10 s and four known addresses, an attempt gets 2.5 s. The divisor is at least 1 because
    // untried_ is not empty. Addresses found later do not shorten a limit already running.
    const auto share = options_.connectTimeout / (tried_.size() + untried_.size());
    attemptTicket_ = timer_.schedule(share, [this] {
        attemptTicket_ = 0;
        if (settled_)
            return;
        // Puts the socket back in the unconnected state, without which tryNextAddress() does
        // nothing.
        socket_.abort();
        tryNextAddress();
    });
}

void PeerConnection::endAttemptLimit()
{
    if (attemptTicket_) {
        timer_.cancel(attemptTicket_);
        attemptTicket_ = 0;
    }
}

void PeerConnection::cancel()
{
    lookup_.reset();
    // Settled before the abort, so nothing the socket reports while closing can become the result
    // instead.
    if (!settled_)
        settle(std::make_exception_ptr(NetworkError(NetworkError::cancelled)));
    socket_.abort();
    ready_ = false;
    // Wakes the sends still waiting, which then see ready_ false and throw.
    Q_EMIT progressed();
}

// A null `failure` means success. The first call wins and later ones change nothing, so timeout,
// error and cancel may race.
void PeerConnection::settle(std::exception_ptr failure)
{
    if (settled_)
        return;
    settled_ = true;
    if (timeoutTicket_) {
        timer_.cancel(timeoutTicket_);
        timeoutTicket_ = 0;
    }
    endAttemptLimit();
    failure_ = failure;
    if (!failure) {
        ready_ = true;
        log_(connectFunction, QStringLiteral("✅ 连接到服务成功: ") + serviceName_);
    } else {
        // Rethrowing is how the type inside an exception_ptr is found. Cancelling is not logged. A
        // failure of a type not caught here would escape before settledChanged is emitted.
        try {
            std::rethrow_exception(failure);
        } catch (const NetworkError& error) {
            if (error.code() != NetworkError::cancelled)
                log_(connectFunction, QStringLiteral("❌ 连接失败: ") + error.errorDescription());
        } catch (const PeerLinkError& error) {
            log_(connectFunction, QStringLiteral("❌ 连接失败: ") + error.errorDescription());
        }
    }
    Q_EMIT settledChanged();
}

void PeerConnection::onConnected()
{
    lookup_.reset();
    // A vanished peer should fail the next send within the response time, not after the
    // system's default of many minutes.
    const int fd = static_cast<int>(socket_.socketDescriptor());
    const int on = 1;
    // TCP_USER_TIMEOUT takes milliseconds: 10 s becomes 10000.
    const unsigned int userTimeout = static_cast<unsigned int>(options_.responseTimeout.count());
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeout, sizeof userTimeout);
    // Comes after the socket options, because settledChanged may lead straight to a first send.
    settle(nullptr);
}

void PeerConnection::onReadyRead()
{
    for (const QString& text : replies_.feed(socket_.readAll()))
        log_(receiveFunction, QStringLiteral("📨 收到回复: ") + text);
    if (replies_.isOverlong()) {
        // A peer that never ends its line would make us hold all it sends.
        brokenBecause_ =
            QStringLiteral("reply line longer than %1 bytes").arg(ReplyLineReader::maxLineLength);
        // The reason is stored beforehand because the abort can emit disconnected and so run end()
        // from inside this call.
        socket_.abort();
        end();
    }
}

void PeerConnection::onSocketError()
{
    if (!settled_) {
        if (!untried_.isEmpty()) {
            // The failed address's timer would otherwise abort the next attempt.
            endAttemptLimit();
            // Not from inside the socket's own signal.
            QMetaObject::invokeMethod(this, &PeerConnection::tryNextAddress, Qt::QueuedConnection);
            return;
        }
        lookup_.reset();
        settle(std::make_exception_ptr(PeerLinkError(socket_.errorString())));
        return;
    }
    // Keeps the first reason, such as an overlong line, over what the socket reports afterwards.
    if (brokenBecause_.isEmpty())
        brokenBecause_ = socket_.errorString();
    end();
}

// May run twice for one break, after the error and again on disconnected; the second run only
// emits progressed once more.
void PeerConnection::end()
{
    if (!settled_) {
        settle(std::make_exception_ptr(PeerLinkError(socket_.errorString())));
        return;
    }
    ready_ = false;
    Q_EMIT progressed();
}

QCoro::Task<void> PeerConnection::send(QByteArray bytes)
{
    if (!isReady())
        throw NetworkError(NetworkError::notConnected);
    // The connection may be destroyed while this coroutine is suspended, so after the wait members
    // are reached only through `self`.
    QPointer<PeerConnection> self(this);
    queued_ += bytes.size();
    // The stream position at which this message ends. Sends of 100 and 50 bytes on a new
    // connection wait for 100 and 150, so each returns when its own bytes are out.
    const qint64 mine = queued_;
    if (socket_.write(bytes) != bytes.size())
        throw PeerLinkError(socket_.errorString());
    while (self && self->ready_ && self->written_ < mine) {
        SendWake wake;
        QObject::connect(self.data(), &PeerConnection::progressed, &wake, &SendWake::woken);
        co_await qCoro(&wake, &SendWake::woken);
    }
    // Bytes the system took count as sent even if the connection ended before this resumed.
    if (self && self->written_ >= mine)
        co_return;
    if (self && !self->brokenBecause_.isEmpty())
        throw PeerLinkError(self->brokenBecause_);
    throw NetworkError(NetworkError::notConnected);
}

} // namespace orvane
