#pragma once

#include "support/UniqueFd.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::test {

// A TCP listener on 127.0.0.1 with an ephemeral port for the tests' own servers: it accepts
// from construction on a thread of its own and serves each connection on one more. `serve`
// gets the connection and a descriptor that turns readable once the acceptor stops, which a
// server's waits poll beside the connection. The destructor stops accepting, wakes every wait
// and joins every thread. Throws std::runtime_error when it cannot listen.
class LoopbackAcceptor
{
public:
    using Serve = std::function<void(UniqueFd connection, int stopFd)>;

    explicit LoopbackAcceptor(Serve serve);
    ~LoopbackAcceptor();
    LoopbackAcceptor(const LoopbackAcceptor&) = delete;
    LoopbackAcceptor& operator=(const LoopbackAcceptor&) = delete;

    quint16 port() const { return port_; }
    QUrl url(const QString& path = QStringLiteral("/")) const;

private:
    void acceptLoop();

    const Serve serve_;
    UniqueFd listener_;
    UniqueFd stop_;
    quint16 port_ = 0;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::thread acceptThread_;
};

} // namespace orvane::test
