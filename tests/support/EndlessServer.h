#pragma once

#include "support/LoopbackAcceptor.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>

namespace orvane::test {

// A hostile HTTP server on 127.0.0.1 that never finishes an answer: after reading a request it
// sends a 200 whose body has no length and never ends (as fast as the client takes it, or a
// byte every 50 ms, never slow enough for a transfer time-out), or response headers that never
// end. Each connection is served until the client closes it, which the server counts; the
// destructor closes whatever is still open.
//
// Qt 6.4 reads response headers a byte at a time in a loop that returns to its thread's event
// loop only once no byte is waiting: while headers keep coming that thread neither takes an
// abort nor closes the connection, so a client's deadline ends its request but the connection
// closes only when the server stops.
class EndlessServer
{
public:
    enum class Mode
    {
        bodyWithoutLength,
        tricklingBody,
        endlessHeaders,
    };

    explicit EndlessServer(Mode mode);
    ~EndlessServer();
    EndlessServer(const EndlessServer&) = delete;
    EndlessServer& operator=(const EndlessServer&) = delete;

    quint16 port() const { return acceptor_.port(); }
    QUrl url(const QString& path = QStringLiteral("/")) const { return acceptor_.url(path); }

    // Connections accepted, and those the client closed while the answer went on.
    int accepted() const { return accepted_; }
    int closedByClient() const { return closedByClient_; }
    // Every connection accepted so far has been closed by its client.
    bool allClosedByClient() const { return accepted_ > 0 && closedByClient_ == accepted_; }
    // Bytes handed to the connections so far, headers included: once every connection is
    // closed, what a client let come before it closed (the kernel's buffers included).
    qint64 sent() const { return sent_; }

private:
    void serve(UniqueFd connection, int stopFd);
    // Sends all of `bytes`; false once the client closed or the server stops.
    bool sendAll(int fd, int stopFd, const QByteArray& bytes);

    const Mode mode_;
    std::atomic<int> accepted_ = 0;
    std::atomic<int> closedByClient_ = 0;
    std::atomic<qint64> sent_ = 0;
    // Last: its threads use the members above.
    LoopbackAcceptor acceptor_;
};

} // namespace orvane::test
