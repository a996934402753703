#pragma once

#include "peer/LaterPtr.h"
#include "peer/PeerRecords.h"
#include "peer/PeerTimer.h"
#include "peer/ReplyLineReader.h"
#include "peer/ServiceDiscovery.h"

#include <QCoro/QCoroTask>
#include <QTcpSocket>

#include <chrono>
#include <exception>
#include <functional>

namespace orvane {

struct PeerConnectionOptions
{
    // For the whole connect, however many addresses the peer has.
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(10)};
    // How long sent data may stay unacknowledged before the system gives the connection up.
    std::chrono::milliseconds responseTimeout{std::chrono::seconds(10)};
};

// One TCP connection to a peer: resolves the service when the endpoint is not resolved yet,
// tries each of its addresses in turn within a time limit, carries LF-terminated messages both
// ways, and settles once (ready, failed, timed out or cancelled).
// Wakes one waiting send. QCoro resumes a waiter through a call queued to the object it waits
// on, one per signal: a connection that reports twice before the event loop runs (a socket's
// error and then its end) would queue a second wake-up for a send that has ended by then. Living
// in the send's own frame, this takes such a wake-up with it.
class SendWake : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void woken();
};

class PeerConnection : public QObject
{
    Q_OBJECT

public:
    using Options = PeerConnectionOptions;
    using Log = std::function<void(const QString& function, const QString& message)>;

    PeerConnection(QString serviceName, ServiceDiscovery& discovery, PeerTimer& timer, Options options,
                   Log log);
    ~PeerConnection() override;

    void start(const ServiceEndpoint& endpoint);
    // Settles a pending connect with `cancelled` and closes the socket.
    void cancel();

    bool isSettled() const { return settled_; }
    bool isReady() const { return ready_ && socket_.state() == QAbstractSocket::ConnectedState; }
    // Why the connect did not become ready, once settled that way.
    std::exception_ptr failure() const { return failure_; }

    // Writes the bytes and returns once the system has taken them all.
    QCoro::Task<void> send(QByteArray bytes);

Q_SIGNALS:
    void settledChanged();
    void progressed();

private:
    void resolveThenConnect(ServiceEndpoint endpoint);
    void addAddress(const QHostAddress& address);
    void tryNextAddress();
    void limitAttempt();
    void endAttemptLimit();
    void settle(std::exception_ptr failure);
    void onConnected();
    void onReadyRead();
    void onSocketError();
    void end();

    QString serviceName_;
    ServiceDiscovery& discovery_;
    PeerTimer& timer_;
    Options options_;
    Log log_;
    QTcpSocket socket_;
    LaterPtr<DiscoveryOperation> lookup_;
    // The peer's addresses in the order found; the port they are tried on.
    QList<QHostAddress> tried_;
    QList<QHostAddress> untried_;
    quint16 port_ = 0;
    int timeoutTicket_ = 0;
    int attemptTicket_ = 0;
    bool settled_ = false;
    bool ready_ = false;
    std::exception_ptr failure_;
    QString brokenBecause_;
    ReplyLineReader replies_;
    qint64 queued_ = 0;
    qint64 written_ = 0;
};

} // namespace orvane
