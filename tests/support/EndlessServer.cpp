/*
 * Reads the head of a request, then sends an answer without an end until the client closes or the
 * server stops. Each wait also watches stopFd, so a stop wakes it at once.
 */
#include "support/EndlessServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace orvane::test {

namespace {

// Repeats whole header lines or whole list entries until the piece holds at least 64 KiB, so that
// pieces sent one after another still join into well-formed headers or JSON.
QByteArray filler(EndlessServer::Mode mode)
{
    QByteArray piece;
    piece.reserve(64 * 1024);
    if (mode == EndlessServer::Mode::endlessHeaders) {
        for (int line = 0; piece.size() < 64 * 1024; ++line)
            piece += "X-Filler-" + QByteArray::number(line) + ": " + QByteArray(80, 'a') + "\r\n";
    } else {
        while (piece.size() < 64 * 1024)
            piece += "{\"Name\":\"endless\"},";
    }
    return piece;
}

} // namespace

EndlessServer::EndlessServer(Mode mode)
    : mode_(mode)
    , acceptor_([this](UniqueFd connection, int stopFd) { serve(std::move(connection), stopFd); })
{}

EndlessServer::~EndlessServer() = default;

void EndlessServer::serve(UniqueFd connection, int stopFd)
{
    ++accepted_;
    // The request's head; whatever body follows is never read.
    QByteArray head;
    while (!head.contains("\r\n\r\n")) {
        pollfd waits[2] = {{connection.get(), POLLIN, 0}, {stopFd, POLLIN, 0}};
        // Ten seconds without a byte, a failed poll or a stop end the connection without counting
        // it as closed by the client.
        if (::poll(waits, 2, 10'000) <= 0 || waits[1].revents != 0)
            return;
        char buffer[4096];
        const ssize_t got = ::recv(connection.get(), buffer, sizeof buffer, 0);
        if (got <= 0) {
            if (got < 0 && errno == EAGAIN)
                continue;
            // Qt may open a connection it then closes unused.
            ++closedByClient_;
            return;
        }
        head.append(buffer, got);
    }

    QByteArray start = "HTTP/1.1 200 OK\r\n";
    // The blank line ends the head and the bracket opens a JSON list. With endless headers only
    // the status line goes out, so each filler line is one more header.
    if (mode_ != Mode::endlessHeaders)
        start += "Content-Type: application/json\r\nConnection: close\r\n\r\n[";
    if (!sendAll(connection.get(), stopFd, start))
        return;
    if (mode_ == Mode::tricklingBody) {
        // A byte now and then; the stop wakes the wait.
        for (;;) {
            pollfd wait = {stopFd, POLLIN, 0};
            // poll gives 0 when 50 ms pass without a stop; any other result ends the connection.
            if (::poll(&wait, 1, 50) != 0 || !sendAll(connection.get(), stopFd, " "))
                return;
        }
    }
    const QByteArray piece = filler(mode_);
    while (sendAll(connection.get(), stopFd, piece)) {
    }
}

bool EndlessServer::sendAll(int fd, int stopFd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        pollfd waits[2] = {{fd, POLLOUT, 0}, {stopFd, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            return false;
        if (waits[1].revents != 0)
            return false;
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and could end the test program; with it the close comes back as an error and is counted.
        const ssize_t written =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            ++closedByClient_;
            return false;
        }
        sent += written;
        sent_ += written;
    }
    return true;
}

} // namespace orvane::test
