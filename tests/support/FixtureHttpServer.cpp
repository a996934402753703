#include "support/FixtureHttpServer.h"

#include "support/HttpConnection.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace orvane::test {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("fixture HTTP server: ") + what + ": " + std::strerror(errno));
}

} // namespace

FixtureHttpServer::FixtureHttpServer()
    : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    , stop_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    , fallback_([](const Request&) { return Response::notFound(); })
{
    if (!listener_.isValid() || !stop_.isValid())
        fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        fail("bind");
    if (::listen(listener_.get(), 64) != 0)
        fail("listen");
    if (::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        fail("getsockname");
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

FixtureHttpServer::~FixtureHttpServer()
{
    // The event descriptor stays readable once written, which wakes every wait at once.
    const quint64 one = 1;
    [[maybe_unused]] const auto written = ::write(stop_.get(), &one, sizeof one);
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

QUrl FixtureHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
}

void FixtureHttpServer::on(const QByteArray& method, const QByteArray& path, Handler handler)
{
    const std::lock_guard lock(mutex_);
    routes_.insert({method, path}, std::move(handler));
}

void FixtureHttpServer::on(const QByteArray& method, const QByteArray& path, Response response)
{
    on(method, path, [response = std::move(response)](const Request&) { return response; });
}

void FixtureHttpServer::onSequence(const QByteArray& method, const QByteArray& path,
                                   QList<Response> responses)
{
    if (responses.isEmpty())
        responses.append(Response::notFound());
    struct Sequence
    {
        std::mutex mutex;
        QList<Response> responses;
        qsizetype next = 0;
    };
    auto sequence = std::make_shared<Sequence>();
    sequence->responses = std::move(responses);
    on(method, path, [sequence](const Request&) {
        const std::lock_guard lock(sequence->mutex);
        const qsizetype index = qMin(sequence->next++, sequence->responses.size() - 1);
        return sequence->responses[index];
    });
}

void FixtureHttpServer::serveBytes(const QByteArray& path, QByteArray data, QByteArray contentType)
{
    const Handler handler = [data = std::move(data),
                             contentType = std::move(contentType)](const Request& request) {
        return Response::ranged(request, data, contentType);
    };
    on("GET", path, handler);
    on("HEAD", path, handler);
}

bool FixtureHttpServer::serveFile(const QByteArray& path, const QString& filePath, QByteArray contentType)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "fixture HTTP server cannot read " << filePath.toStdString() << ": "
                      << file.errorString().toStdString();
        return false;
    }
    serveBytes(path, file.readAll(), std::move(contentType));
    return true;
}

void FixtureHttpServer::setFallback(Handler handler)
{
    const std::lock_guard lock(mutex_);
    fallback_ = std::move(handler);
}

QList<FixtureHttpServer::Request> FixtureHttpServer::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

QList<FixtureHttpServer::Request> FixtureHttpServer::requestsTo(const QByteArray& path) const
{
    QList<Request> matching;
    for (const Request& request : requests()) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

qsizetype FixtureHttpServer::requestCount() const
{
    const std::lock_guard lock(mutex_);
    return requests_.size();
}

void FixtureHttpServer::clearRequests()
{
    const std::lock_guard lock(mutex_);
    requests_.clear();
}

bool FixtureHttpServer::waitForRequests(qsizetype count, std::chrono::milliseconds timeout) const
{
    return waitUntil([&] { return requestCount() >= count; }, timeout);
}

void FixtureHttpServer::acceptLoop()
{
    pollfd fds[2] = {{listener_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!client.isValid())
            continue;
        // Chunks streamed with pauses between them should leave at once, not wait for an ACK.
        const int noDelay = 1;
        ::setsockopt(client.get(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        const std::lock_guard lock(mutex_);
        ++openConnections_;
        connections_.emplace_back([this, client = std::move(client), serial = ++connectionCount_]() mutable {
            HttpConnection(std::move(client), serial, stop_.get(), [this](const Request& request) {
                return answer(request);
            }).run();
            --openConnections_;
        });
    }
}

FixtureHttpServer::Response FixtureHttpServer::answer(const Request& request)
{
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        requests_.append(request);
        handler = routes_.value({request.method, request.path}, fallback_);
    }
    try {
        return handler(request);
    } catch (const std::exception& error) {
        return Response::make(500, QByteArray("handler failed: ") + error.what());
    }
}

} // namespace orvane::test
