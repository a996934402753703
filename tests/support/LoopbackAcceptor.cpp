/*
 * Listens on a loopback port and gives each accepted connection its own thread. One event
 * descriptor ends everything: the accept loop polls it beside the listener, and each serve call
 * receives it. The list of connection threads is shared under a mutex.
 */
#include "support/LoopbackAcceptor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace orvane::test {

namespace {

// Must be called right after the failing call, before anything else changes errno.
[[noreturn]] void cannotListen(const char* what)
{
    throw std::runtime_error(std::string("loopback test server: ") + what + ": " + std::strerror(errno));
}

} // namespace

LoopbackAcceptor::LoopbackAcceptor(Serve serve)
    : serve_(std::move(serve))
    , listener_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    , stop_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!listener_.isValid() || !stop_.isValid())
        cannotListen("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        cannotListen("bind");
    if (::listen(listener_.get(), 64) != 0)
        cannotListen("listen");
    // The address was bound with port 0, so the kernel chose the port; this reads it back.
    if (::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        cannotListen("getsockname");
    port_ = ntohs(address.sin_port);
    // Started last, when the descriptors and port are ready; a throw above leaves no running
    // thread behind.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackAcceptor::~LoopbackAcceptor()
{
    // The event descriptor stays readable once written, which wakes every wait at once.
    const quint64 one = 1;
    [[maybe_unused]] const auto written = ::write(stop_.get(), &one, sizeof one);
    // Once the accept thread has ended, no connection can be added to the list.
    acceptThread_.join();
    // Stop listening before closing connections, so a client that retries finds nobody.
    listener_.reset();
    std::vector<std::thread> connections;
    {
        const std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (std::thread& connection : connections)
        connection.join();
}

QUrl LoopbackAcceptor::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
}

void LoopbackAcceptor::acceptLoop()
{
    pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Stop is checked before accepting, so a client waiting at that moment is not served.
        if (fds[1].revents != 0)
            return;
        UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        // The client may have left since the poll; the listener does not block, so the loop simply
        // polls again.
        if (!connection.isValid())
            continue;
        const std::lock_guard lock(mutex_);
        connections_.emplace_back([this, connection = std::move(connection)]() mutable {
            serve_(std::move(connection), stop_.get());
        });
    }
}

} // namespace orvane::test
