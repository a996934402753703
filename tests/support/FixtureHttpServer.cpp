/*
 * Keeps a table of handlers by method and path and answers each request with the one that matches,
 * or with the fallback. Fixed answers, sequences, byte ranges and files all become handlers
 * through on(), so answer() deals with one kind only. One mutex guards the table, the fallback and
 * the recorded requests, which the test's thread shares with the connections' threads.
 */
#include "support/FixtureHttpServer.h"

#include "support/HttpConnection.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <memory>

namespace orvane::test {

FixtureHttpServer::FixtureHttpServer()
    : fallback_([](const Request&) { return Response::notFound(); })
    , acceptor_([this](UniqueFd connection, int stopFd) { serve(std::move(connection), stopFd); })
{}

FixtureHttpServer::~FixtureHttpServer() = default;

void FixtureHttpServer::on(const QByteArray& method, const QByteArray& path, Handler handler)
{
    const std::lock_guard lock(mutex_);
    // Replaces a handler already set for this method and path, so a test can change an answer
    // while the server runs.
    routes_.insert({method, path}, std::move(handler));
}

void FixtureHttpServer::on(const QByteArray& method, const QByteArray& path, Response response)
{
    on(method, path, [response = std::move(response)](const Request&) { return response; });
}

void FixtureHttpServer::onSequence(const QByteArray& method, const QByteArray& path,
                                   QList<Response> responses)
{
    // With an empty list the index below would be -1.
    if (responses.isEmpty())
        responses.append(Response::notFound());
    struct Sequence
    {
        std::mutex mutex;
        QList<Response> responses;
        qsizetype next = 0;
    };
    // answer() copies the handler for each request; through the shared pointer all copies advance
    // the same position.
    auto sequence = std::make_shared<Sequence>();
    sequence->responses = std::move(responses);
    on(method, path, [sequence](const Request&) {
        const std::lock_guard lock(sequence->mutex);
        // With two answers, next goes 0, 1, 2, 3 and the index 0, 1, 1, 1.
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
    // The lock is taken anew for each look, so connections can record requests in between.
    return waitUntil([&] { return requestCount() >= count; }, timeout);
}

void FixtureHttpServer::serve(UniqueFd connection, int stopFd)
{
    // Chunks streamed with pauses between them should leave at once, not wait for an ACK.
    const int noDelay = 1;
    ::setsockopt(connection.get(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    ++openConnections_;
    // run() keeps this thread until the connection is over, so the open count drops only then.
    // Connections are numbered from 1.
    HttpConnection(std::move(connection), ++connectionCount_, stopFd, [this](const Request& request) {
        return answer(request);
    }).run();
    --openConnections_;
}

FixtureHttpServer::Response FixtureHttpServer::answer(const Request& request)
{
    // Copied out under the lock and called without it: a handler may wait for long, as
    // HeldAnswer's does, or call on() itself, which would deadlock on the held mutex.
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        requests_.append(request);
        handler = routes_.value({request.method, request.path}, fallback_);
    }
    // An exception that left the thread would end the whole test program; as a 500 its text
    // reaches the client.
    try {
        return handler(request);
    } catch (const std::exception& error) {
        return Response::make(500, QByteArray("handler failed: ") + error.what());
    }
}

} // namespace orvane::test
