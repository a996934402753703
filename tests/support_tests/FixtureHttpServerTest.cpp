/*
 * Checks the scripted HTTP server over real local connections. Each test scripts the answers
 * first, sends its requests, and then compares what the client received, what the server recorded,
 * or both. Most requests go through QNetworkAccessManager and the fetch helpers; raw sockets are
 * used where the exact bytes or the life of a connection matter. A server is made anew for each
 * test, and in some for each case, so recorded requests and positions in a sequence do not carry
 * over.
 */
#include "support/FixtureHttpServer.h"
#include "support_tests/Fetch.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

using namespace std::chrono_literals;

namespace orvane::test {
namespace {

// Compares the name byte for byte, unlike the case-insensitive header lookups, so a header whose
// spelling was changed on the way counts as missing and gives -1.
qsizetype indexOfHeader(const HttpRequest& request, const QByteArray& exactName)
{
    for (qsizetype i = 0; i < request.headers.size(); ++i) {
        if (request.headers[i].first == exactName)
            return i;
    }
    return -1;
}

TEST(FixtureHttpServer, RecordsHeadersInArrivalOrderWithTheirSpelling)
{
    FixtureHttpServer server;
    // The route is matched by path alone; the query reaches the handler, which echoes the sort
    // value to show it was parsed.
    server.on("GET", "/items", [](const HttpRequest& request) {
        return HttpResponse::json("{\"sort\":\"" + request.urlQuery().queryItemValue("sort").toUtf8() +
                                  "\"}");
    });
    QNetworkAccessManager network;
    QNetworkRequest request(server.url("/items?sort=name&limit=5"));
    request.setRawHeader("X-First", "1");
    request.setRawHeader("x-second", "two words");
    request.setRawHeader("X-THIRD", "3");

    const Fetched answer = fetch(network, request);

    EXPECT_EQ(answer.error, QNetworkReply::NoError);
    EXPECT_EQ(answer.body, "{\"sort\":\"name\"}");
    EXPECT_EQ(answer.header("Content-Type"), "application/json");
    ASSERT_EQ(server.requestCount(), 1);
    const HttpRequest recorded = server.requests().first();
    EXPECT_EQ(recorded.method, "GET");
    EXPECT_EQ(recorded.path, "/items");
    EXPECT_EQ(recorded.query, "sort=name&limit=5");
    EXPECT_EQ(recorded.version, "HTTP/1.1");
    const qsizetype first = indexOfHeader(recorded, "X-First");
    const qsizetype second = indexOfHeader(recorded, "x-second");
    const qsizetype third = indexOfHeader(recorded, "X-THIRD");
    // A missing header has index -1. Once the first is known to be present, the two comparisons
    // below also fail if the second or third is missing. Positions are compared with each other
    // because the client adds headers of its own.
    ASSERT_GE(first, 0);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(recorded.header("X-SECOND"), "two words");
    EXPECT_TRUE(recorded.rawHead.startsWith("GET /items?sort=name&limit=5 HTTP/1.1\r\n"));
    EXPECT_TRUE(recorded.rawHead.contains("\r\nx-second: two words\r\n"));
    EXPECT_TRUE(recorded.rawHead.endsWith("\r\n\r\n"));
    EXPECT_EQ(server.requestsTo("/items").size(), 1);
    EXPECT_TRUE(server.requestsTo("/other").isEmpty());
}

TEST(FixtureHttpServer, RecordsPostedBody)
{
    FixtureHttpServer server;
    // 201 rather than the usual 200 shows that the scripted status reaches the client.
    server.on("POST", "/login", HttpResponse::json("{}", 201));
    QNetworkAccessManager network;
    QNetworkRequest request(server.url("/login"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");

    const Fetched answer = finish(network.post(request, QByteArray("{\"user\":\"ann\"}")));

    EXPECT_EQ(answer.status, 201);
    ASSERT_EQ(server.requestsTo("/login").size(), 1);
    const HttpRequest recorded = server.requestsTo("/login").first();
    EXPECT_EQ(recorded.method, "POST");
    EXPECT_EQ(recorded.body, "{\"user\":\"ann\"}");
    // The body {"user":"ann"} is 14 bytes: 6 for the quoted key, 5 for the quoted value, and 3 for
    // the braces and colon.
    EXPECT_EQ(recorded.header("Content-Length"), "14");
    EXPECT_EQ(recorded.header("content-type"), "application/json");
}

// A raw client shows the exact head bytes, chunked request bodies and keep-alive.
TEST(FixtureHttpServer, KeepsConnectionAliveAndDecodesChunkedBodies)
{
    FixtureHttpServer server;
    server.on("POST", "/upload",
              [](const HttpRequest& request) { return HttpResponse::make(200, request.body); });
    server.on("GET", "/after", HttpResponse::make(200, "second"));
    const QByteArray firstHead = "POST /upload HTTP/1.1\r\nhost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                                 "X-Odd-Case: keep\r\n\r\n";
    const QByteArray secondHead = "GET /after?x=%20 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));

    // Both requests go out in one write, so the server must find by itself where the first ends.
    // Its chunks are 5 bytes (with an extension to be ignored) and 6 bytes starting with a space,
    // which join to "hello world". The zero chunk, the trailer and an empty line end the body, and
    // the next byte belongs to the second request.
    socket.write(firstHead + "5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\nX-Trailer: t\r\n\r\n" + secondHead);
    // The second request asks for Connection: close, so the server's disconnect marks the point
    // where both answers have arrived whole.
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    const QByteArray answers = socket.readAll();

    const QList<HttpRequest> recorded = server.requests();
    ASSERT_EQ(recorded.size(), 2);
    // The recorded head stops at its empty line; chunk sizes and the trailer are not part of it.
    EXPECT_EQ(recorded[0].rawHead, firstHead);
    EXPECT_EQ(recorded[0].body, "hello world");
    EXPECT_EQ(recorded[1].rawHead, secondHead);
    EXPECT_EQ(recorded[1].query, "x=%20");
    EXPECT_EQ(recorded[0].connection, recorded[1].connection);
    EXPECT_TRUE(answers.startsWith("HTTP/1.1 200 OK\r\n")) << answers.toStdString();
    // The second status line follows the first body directly, so no stray byte lies between the
    // answers.
    EXPECT_TRUE(answers.contains("\r\n\r\nhello worldHTTP/1.1 200 OK\r\n")) << answers.toStdString();
    EXPECT_TRUE(answers.contains("Connection: close\r\n"));
    EXPECT_TRUE(answers.endsWith("\r\n\r\nsecond"));
}

TEST(FixtureHttpServer, SequencesRepeatTheirLastAnswerAndUnscriptedPathsAre404)
{
    FixtureHttpServer server;
    server.onSequence("GET", "/flaky",
                      {HttpResponse::make(404, "not yet"), HttpResponse::make(200, "now"),
                       HttpResponse::make(200, "again")});
    QNetworkAccessManager network;

    struct Case
    {
        QString path;
        QByteArray verb;
        int status;
        QByteArray body;
    };
    // The order matters, since each GET of /flaky moves the sequence on: 404, 200 "now", 200
    // "again", then "again" once more. A query does not make it another path, but another verb is
    // not scripted and gets the 404.
    const Case cases[] = {
        {"/flaky", "GET", 404, "not yet"},    {"/flaky?q=1", "GET", 200, "now"},
        {"/flaky", "GET", 200, "again"},      {"/flaky", "GET", 200, "again"},
        {"/flaky", "POST", 404, "not found"}, {"/nowhere", "GET", 404, "not found"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.verb.toStdString() + " " + test.path.toStdString());
        const Fetched answer = fetch(network, QNetworkRequest(server.url(test.path)), test.verb);
        EXPECT_EQ(answer.status, test.status);
        EXPECT_EQ(answer.body, test.body);
    }
    // Four GETs and the unscripted POST: requests are recorded whether or not an answer was
    // scripted for them.
    EXPECT_EQ(server.requestsTo("/flaky").size(), 5);

    server.setFallback(
        [](const HttpRequest& request) { return HttpResponse::make(200, "fallback " + request.path); });
    EXPECT_EQ(fetch(network, QNetworkRequest(server.url("/elsewhere"))).body, "fallback /elsewhere");
}

TEST(FixtureHttpServer, DelaysAnswers)
{
    struct Case
    {
        std::chrono::milliseconds delay;
        int transferTimeout;
        bool timesOut;
    };
    // A transfer timeout of 0 means none, so the first client waits out the 300 ms. The second
    // gives up after 200 ms, long before its answer is due at 5000 ms.
    const Case cases[] = {{300ms, 0, false}, {5000ms, 200, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.delay.count());
        FixtureHttpServer server;
        HttpResponse slow = HttpResponse::make(200, "late");
        slow.delay = test.delay;
        server.on("GET", "/slow", slow);
        QNetworkAccessManager network;
        QNetworkRequest request(server.url("/slow"));
        request.setTransferTimeout(test.transferTimeout);
        QElapsedTimer clock;
        clock.start();

        const Fetched answer = fetch(network, request);

        // Either error code is accepted for the client's own timeout.
        if (test.timesOut) {
            EXPECT_TRUE(answer.error == QNetworkReply::OperationCanceledError ||
                        answer.error == QNetworkReply::TimeoutError)
                << answer.error;
            // Ending before the delay is over shows that the client gave up, not that a late
            // answer came.
            EXPECT_LT(clock.elapsed(), test.delay.count());
        } else {
            EXPECT_EQ(answer.error, QNetworkReply::NoError);
            EXPECT_EQ(answer.body, "late");
            EXPECT_GE(clock.elapsed(), test.delay.count());
        }
    }
}

TEST(FixtureHttpServer, DropsAndTruncatedAnswersEndTheConnection)
{
    HttpResponse truncated = HttpResponse::make(200, "only part");
    // Promises 100 bytes while the body has 9, so the client is still waiting for 91 when the
    // connection closes. It must report an error instead of taking the short body as complete.
    truncated.withHeader("Content-Length", "100");
    const std::pair<const char*, HttpResponse> cases[] = {{"drop", HttpResponse::dropped()},
                                                          {"truncated", truncated}};
    for (const auto& [name, response] : cases) {
        SCOPED_TRACE(name);
        FixtureHttpServer server;
        server.on("GET", "/gone", response);
        QNetworkAccessManager network;

        const Fetched answer = fetch(network, QNetworkRequest(server.url("/gone")));

        EXPECT_EQ(answer.error, QNetworkReply::RemoteHostClosedError);
        // At least one, not exactly one: the client may send a request again when its connection
        // closes without an answer.
        EXPECT_GE(server.requestsTo("/gone").size(), 1);
    }
}

TEST(FixtureHttpServer, StallHoldsTheConnectionUntilTheClientLeavesOrTheServerStops)
{
    // On the heap so that the test can end the server while a client is still connected to it.
    auto server = std::make_unique<FixtureHttpServer>();
    server->on("GET", "/stall", HttpResponse::stalled());
    server->on("GET", "/ok", HttpResponse::make(200, "fine"));
    QTcpSocket leaving;
    QTcpSocket staying;
    for (QTcpSocket* socket : {&leaving, &staying}) {
        socket->connectToHost(QHostAddress::LocalHost, server->port());
        // The socket may still be connecting here; Qt buffers the bytes and sends them once it is
        // connected.
        socket->write("GET /stall HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    // Both requests must have arrived before connections are counted, or the count could be taken
    // too early.
    ASSERT_TRUE(server->waitForRequests(2));
    EXPECT_EQ(server->openConnections(), 2);

    // Other connections are still served while some are stalled.
    QNetworkAccessManager network;
    EXPECT_EQ(fetch(network, QNetworkRequest(server->url("/ok"))).body, "fine");
    // The network client may keep its connection open for reuse, so the count is read here rather
    // than assumed. Only the drop by one below matters.
    const int withIdleClient = server->openConnections();

    leaving.abort();
    EXPECT_TRUE(waitUntil([&] { return server->openConnections() == withIdleClient - 1; }));
    EXPECT_EQ(staying.state(), QAbstractSocket::ConnectedState);

    server.reset();
    EXPECT_TRUE(waitUntil([&] { return staying.state() == QAbstractSocket::UnconnectedState; }));
    // An empty read shows that stopping the server closed the stalled connection without sending
    // even a status line.
    EXPECT_TRUE(staying.readAll().isEmpty());
}

TEST(FixtureHttpServer, StreamsChunkedAnswersOnAKeptAliveConnection)
{
    FixtureHttpServer server;
    // The body is left empty because the chunks below carry the content.
    HttpResponse streamed = HttpResponse::make(200, {}, "text/plain");
    streamed.chunks = {"alpha ", "beta ", "gamma"};
    streamed.chunkDelay = 20ms;
    server.on("GET", "/stream", streamed);
    QNetworkAccessManager network;

    const Fetched first = fetch(network, QNetworkRequest(server.url("/stream")));
    const Fetched second = fetch(network, QNetworkRequest(server.url("/stream")));

    EXPECT_EQ(first.body, "alpha beta gamma");
    EXPECT_EQ(first.header("Transfer-Encoding"), "chunked");
    EXPECT_EQ(second.body, "alpha beta gamma");
    const QList<HttpRequest> recorded = server.requests();
    ASSERT_EQ(recorded.size(), 2);
    // Using the connection again also shows that the first answer was properly ended: with chunked
    // encoding the client knows the end from the final zero chunk, not from a close.
    EXPECT_EQ(recorded[0].connection, recorded[1].connection);
}

TEST(FixtureHttpServer, ServesFilesWithByteRanges)
{
    QByteArray data;
    // The letters repeat every 26 bytes, so a slice that is off by a few bytes differs from the
    // expected one. Byte 990 is 'c' (990 % 26 = 2), and the last five bytes are "hijkl".
    for (int i = 0; i < 1000; ++i)
        data.append(char('a' + i % 26));
    QTemporaryDir dir;
    QFile file(dir.filePath("clip.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    // Closing flushes what QFile still buffers, so the server finds all 1000 bytes.
    file.close();
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/clip.bin", file.fileName(), "video/mp4"));
    QNetworkAccessManager network;

    struct Case
    {
        QByteArray range;
        int status;
        QByteArray contentRange;
        QByteArray body;
    };
    // Range ends are inclusive: 0-9 is ten bytes. An open end or one past the file stops at byte
    // 999, and -5 means the last five bytes. Offset 1000 is just past the end and gives 416 with
    // the size alone. Several ranges at once, or an end before its start, are ignored and the
    // whole file is sent with 200.
    const Case cases[] = {
        {"", 200, "", data},
        {"bytes=0-9", 206, "bytes 0-9/1000", data.left(10)},
        {"bytes=990-", 206, "bytes 990-999/1000", data.mid(990)},
        {"bytes=-5", 206, "bytes 995-999/1000", data.right(5)},
        {"bytes=500-5000", 206, "bytes 500-999/1000", data.mid(500)},
        {"bytes=1000-", 416, "bytes */1000", ""},
        {"bytes=0-1,5-6", 200, "", data},
        {"bytes=9-3", 200, "", data},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.range.toStdString());
        QNetworkRequest request(server.url("/clip.bin"));
        // The empty case sends no Range header at all, rather than one without a value.
        if (!test.range.isEmpty())
            request.setRawHeader("Range", test.range);

        const Fetched answer = fetch(network, request);

        EXPECT_EQ(answer.status, test.status);
        EXPECT_EQ(answer.header("Content-Range"), test.contentRange);
        EXPECT_EQ(answer.body, test.body);
        if (test.status != 416) {
            EXPECT_EQ(answer.header("Accept-Ranges"), "bytes");
        }
    }

    // HEAD must announce the full length and type of the file while sending no body.
    const Fetched head = finish(network.head(QNetworkRequest(server.url("/clip.bin"))));
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), "1000");
    EXPECT_EQ(head.header("Content-Type"), "video/mp4");
    EXPECT_TRUE(head.body.isEmpty());
}

} // namespace
} // namespace orvane::test
