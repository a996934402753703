#include "support/EndlessServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace orvane::test {

namespace {

[[noreturn]] void endlessServerFailed(const char* what)
{
    throw std::runtime_error(std::string("endless server: ") + what + ": " + std::strerror(errno));
}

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
    , listener_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    , stop_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!listener_.isValid() || !stop_.isValid())
        endlessServerFailed("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        endlessServerFailed("bind");
    if (::listen(listener_.get(), 64) != 0)
        endlessServerFailed("listen");
    if (::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        endlessServerFailed("getsockname");
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

EndlessServer::~EndlessServer()
{
    // The event descriptor stays readable once written, which wakes every wait at once.
    const quint64 one = 1;
    [[maybe_unused]] const auto written = ::write(stop_.get(), &one, sizeof one);
    acceptThread_.join();
    std::vector<std::thread> connections;
    {
        const std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (std::thread& connection : connections)
        connection.join();
}

QUrl EndlessServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
}

void EndlessServer::acceptLoop()
{
    for (;;) {
        pollfd waits[2] = {{listener_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        if (waits[1].revents != 0)
            return;
        UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!connection.isValid())
            continue;
        ++accepted_;
        const std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd = connection.release()] { serve(UniqueFd(fd)); });
    }
}

void EndlessServer::serve(UniqueFd connection)
{
    // The request's head; whatever body follows is never read.
    QByteArray head;
    while (!head.contains("\r\n\r\n")) {
        pollfd waits[2] = {{connection.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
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
    if (mode_ != Mode::endlessHeaders)
        start += "Content-Type: application/json\r\nConnection: close\r\n\r\n[";
    if (!sendAll(connection.get(), start))
        return;
    if (mode_ == Mode::tricklingBody) {
        // A byte now and then; the stop wakes the wait.
        for (;;) {
            pollfd wait = {stop_.get(), POLLIN, 0};
            if (::poll(&wait, 1, 50) != 0 || !sendAll(connection.get(), " "))
                return;
        }
    }
    const QByteArray piece = filler(mode_);
    while (sendAll(connection.get(), piece)) {
    }
}

bool EndlessServer::sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        pollfd waits[2] = {{fd, POLLOUT, 0}, {stop_.get(), POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            return false;
        if (waits[1].revents != 0)
            return false;
        const ssize_t written =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            ++closedByClient_;
            return false;
        }
        sent += written;
    }
    return true;
}

} // namespace orvane::test
