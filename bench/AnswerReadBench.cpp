// Reading a 21 MB answer over loopback HTTP, chunked and with a length: through a reply guard
// set as the REST executor sets it (its answer bound and padding, the body taken as it
// arrives), against a plain QNetworkAccessManager read of the whole body once it has finished.
// Each run is one request on a kept-alive connection; the runs of the four ways interleave
// (--benchmark_repetitions with --benchmark_enable_random_interleaving).
//
//   answer_read_bench [--benchmark_repetitions=N --benchmark_enable_random_interleaving=true]

#include "core/net/ReplyGuard.h"
#include "restiva/ResultDecoder.h"
#include "restiva/TransportExecutor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

using namespace orvane;

namespace {

constexpr qsizetype answerSize = 21'000'000;

// send may take only part of the bytes, so the rest is offered again from where it stopped.
// MSG_NOSIGNAL turns a connection closed by the client into a false result; without it the signal
// would end the whole process.
bool sendAll(int fd, const QByteArray& bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t now = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (now <= 0)
            return false;
        sent += now;
    }
    return true;
}

// Answers every request on a connection with answerSize bytes, in 64 KiB chunks when the path
// asks for them and with a Content-Length otherwise, as fast as the client takes them.
void serve(int fd)
{
    // Runs on a thread of its own for each connection and owns fd: each way out closes it. The
    // outer loop goes round once per request, which keeps the connection alive between runs.
    const QByteArray piece(64 * 1024, 'x');
    for (QByteArray request;;) {
        char buffer[4096];
        // A request's head may arrive in several pieces, so they are gathered until the blank line
        // that ends it. A result of 0 means the client has closed the connection.
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ::close(fd);
                return;
            }
            request.append(buffer, got);
        }
        const bool chunked = request.startsWith("GET /chunked");
        request.clear();
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        head += chunked ? QByteArray("Transfer-Encoding: chunked\r\n\r\n")
                        : "Content-Length: " + QByteArray::number(answerSize) + "\r\n\r\n";
        bool ok = sendAll(fd, head);
        // 21,000,000 bytes make 320 full pieces and a last one of 28,480.
        for (qsizetype left = answerSize; ok && left > 0;) {
            const QByteArray part = piece.first(std::min(left, piece.size()));
            left -= part.size();
            // A chunk is its length in hexadecimal, a line break, the data and another line break:
            // "10000" stands before a full piece and "6f40" before the last.
            ok = sendAll(fd, chunked ? QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n" : part);
        }
        // The chunk of length zero ends a chunked body; without it the client would go on waiting
        // for more.
        if (!ok || (chunked && !sendAll(fd, "0\r\n\r\n"))) {
            ::close(fd);
            return;
        }
    }
}

class LoopbackServer
{
public:
    LoopbackServer()
    {
        // The port is left at zero, so the system picks a free one, and getsockname reads it back
        // for url().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread gets a copy of the descriptor and not the object, so it touches no member
        // after the server is destroyed.
        std::thread([fd = listener_] {
            for (int connection; (connection = ::accept(fd, nullptr, nullptr)) >= 0;)
                std::thread(serve, connection).detach();
        }).detach();
    }
    // Wakes the thread blocked in accept, which then fails and ends its loop.
    ~LoopbackServer() { ::shutdown(listener_, SHUT_RDWR); }

    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path));
    }

private:
    int listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    quint16 port_ = 0;
};

LoopbackServer& server()
{
    static LoopbackServer instance;
    return instance;
}

// One manager for all runs, because it is the manager that keeps the connection open for the next
// request.
QNetworkAccessManager& session()
{
    static QNetworkAccessManager instance;
    return instance;
}

void waitFor(QNetworkReply& reply)
{
    QEventLoop loop;
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, so waiting for it would
    // never end.
    if (!reply.isFinished())
        loop.exec();
}

QByteArray readPlain(const QUrl& url)
{
    const std::unique_ptr<QNetworkReply> reply(session().get(QNetworkRequest(url)));
    waitFor(*reply);
    return reply->readAll();
}

QByteArray readGuarded(const QUrl& url)
{
    const std::unique_ptr<QNetworkReply> reply(session().get(QNetworkRequest(url)));
    net::ReplyLimits limits = TransportExecutor::defaultAnswerLimits;
    limits.padding = kAnswerPadding;
    // Attached before the event loop runs, so the guard sees the body from its first bytes. It is
    // declared after the reply and therefore destroyed before it.
    net::ReplyGuard guard(reply.get(), limits, net::ReplyGuard::Body::takenAsItArrives);
    waitFor(*reply);
    return guard.takeBody();
}

template <QByteArray (*read)(const QUrl&)>
void run(benchmark::State& state, const char* path)
{
    // Taken outside the timed loop, so that starting the server on first use is not measured.
    const QUrl url = server().url(path);
    for (auto _ : state) {
        const QByteArray body = read(url);
        if (body.size() != answerSize)
            state.SkipWithError("the answer came short");
        benchmark::DoNotOptimize(body.constData());
    }
    // Lets the table show bytes per second beside the time.
    state.SetBytesProcessed(state.iterations() * answerSize);
}

void ChunkedPlain(benchmark::State& state)
{
    run<readPlain>(state, "chunked");
}
void ChunkedGuarded(benchmark::State& state)
{
    run<readGuarded>(state, "chunked");
}
void LengthPlain(benchmark::State& state)
{
    run<readPlain>(state, "length");
}
void LengthGuarded(benchmark::State& state)
{
    run<readGuarded>(state, "length");
}

// Wall time, since much of a run is spent waiting for the socket, which this thread's CPU time
// would leave out.
BENCHMARK(ChunkedPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ChunkedGuarded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LengthPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LengthGuarded)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Made before any benchmark runs: the network manager and the event loops need an application
    // object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
