#pragma once

#include "support/HttpMessage.h"
#include "support/LoopbackAcceptor.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::test {

// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port for tests. It listens from
// construction on its own threads (one per connection, kept alive between requests),
// so a test on the GUI thread can talk to it with QNetworkAccessManager.
//
// Answers are scripted per method and exact path (the percent-encoded path as sent; the
// query is ignored for matching but recorded). Anything unscripted goes to the fallback,
// which answers 404 unless replaced. Handlers run on the server's threads.
//
// Every request is recorded before it is answered, byte for byte, even one that is
// then stalled or dropped. The destructor closes every connection, stalled ones too.
class FixtureHttpServer
{
public:
    using Request = HttpRequest;
    using Response = HttpResponse;
    using Handler = std::function<Response(const Request&)>;

    FixtureHttpServer();
    ~FixtureHttpServer();
    FixtureHttpServer(const FixtureHttpServer&) = delete;
    FixtureHttpServer& operator=(const FixtureHttpServer&) = delete;

    quint16 port() const { return acceptor_.port(); }
    QUrl url(const QString& path = QStringLiteral("/")) const { return acceptor_.url(path); }

    void on(const QByteArray& method, const QByteArray& path, Handler handler);
    void on(const QByteArray& method, const QByteArray& path, Response response);
    // Answers in this order; once used up, the last answer repeats.
    void onSequence(const QByteArray& method, const QByteArray& path, QList<Response> responses);
    // GET and HEAD with byte ranges (206, Content-Range, 416). A file is read once, now;
    // false (and a test failure) when it cannot be read.
    void serveBytes(const QByteArray& path, QByteArray data,
                    QByteArray contentType = "application/octet-stream");
    bool serveFile(const QByteArray& path, const QString& filePath,
                   QByteArray contentType = "application/octet-stream");
    void setFallback(Handler handler);

    QList<Request> requests() const;
    QList<Request> requestsTo(const QByteArray& path) const;
    qsizetype requestCount() const;
    // Connections open right now, idle kept-alive ones included; shows when a client left.
    int openConnections() const { return openConnections_; }
    void clearRequests();
    // Spins the event loop until at least `count` requests arrived in all; true if they did.
    bool waitForRequests(qsizetype count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    void serve(UniqueFd connection, int stopFd);
    Response answer(const Request& request);

    mutable std::mutex mutex_;
    QMap<std::pair<QByteArray, QByteArray>, Handler> routes_;
    Handler fallback_;
    QList<Request> requests_;
    std::atomic<int> connectionCount_ = 0;
    std::atomic<int> openConnections_ = 0;
    // Last: its threads use the members above.
    LoopbackAcceptor acceptor_;
};

// An answer the server holds back until the test releases it (or lets go of the holder), so a
// test decides when a request is answered. What the handler waits on is shared with the
// server's threads, which may outlive the holder, and a held answer gives up after a while: a
// failing test ends instead of hanging.
class HeldAnswer
{
public:
    explicit HeldAnswer(HttpResponse response)
        : state_(std::make_shared<State>())
    {
        state_->response = std::move(response);
    }
    ~HeldAnswer() { release(); }
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;

    FixtureHttpServer::Handler handler() const
    {
        return [state = state_](const HttpRequest&) {
            std::unique_lock lock(state->mutex);
            state->released.wait_for(lock, std::chrono::seconds(30), [&] { return state->isReleased; });
            ++state->given;
            return state->response;
        };
    }

    void release()
    {
        {
            const std::lock_guard lock(state_->mutex);
            state_->isReleased = true;
        }
        state_->released.notify_all();
    }

    // How many requests have been answered.
    int given() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->given;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable released;
        bool isReleased = false;
        int given = 0;
        HttpResponse response;
    };
    std::shared_ptr<State> state_;
};

} // namespace orvane::test
