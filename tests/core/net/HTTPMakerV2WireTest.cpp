/*
 * Sends requests through HTTPMakerV2 to test servers and checks what its handler receives. get
 * builds a request from a URL, requestThroughMaker sends it and collects the handler's arguments
 * in a MakerDelivery, and the tests compare that record, or the requests the server saw, with what
 * they expect. They cover answers of several statuses, a form POST, a dropped connection and an
 * endless body. The answer comes after the call has returned, so the helper waits for it.
 */
#include "core/net/HTTPMakerV2.h"

#include "support/EndlessServer.h"
#include "support/FixtureHttpServer.h"
#include "support/PeakMemory.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QJsonObject>

using namespace orvane;
using test::FixtureHttpServer;
using Response = FixtureHttpServer::Response;

namespace {

// What one handler call delivered, with the thread it ran on. response and error do not exclude
// each other: a plain text answer fills both.
struct MakerDelivery
{
    bool delivered = false;
    std::optional<HTTPResponse> response;
    std::optional<QJsonDocument> json;
    std::optional<HTTPMakerError> error;
    QThread* thread = nullptr;
};

// Blocks until the handler has run or the wait gives up, then returns a copy of the record. After
// a failed wait the copy still has its empty defaults, so the callers' own checks fail too.
MakerDelivery requestThroughMaker(const HTTPRequest& request)
{
    // Shared with the handler, which holds its own reference, so a handler that runs after this
    // function has given up still writes to live memory.
    auto delivery = std::make_shared<MakerDelivery>();
    {
        // The maker may go away at once; the request carries on.
        auto maker = HTTPMakerV2::sharedInstance();
        maker->request(request,
                       [delivery](std::optional<HTTPResponse> response, std::optional<QJsonDocument> json,
                                  std::optional<HTTPMakerError> error) {
                           delivery->response = std::move(response);
                           delivery->json = std::move(json);
                           delivery->error = std::move(error);
                           delivery->thread = QThread::currentThread();
                           // Set last: once this is true the other fields are already filled.
                           delivery->delivered = true;
                       });
    }
    // EXPECT rather than ASSERT, since a fatal check can only be used in a function returning
    // void.
    EXPECT_TRUE(test::waitUntil([&] { return delivery->delivered; }));
    return *delivery;
}

HTTPRequest get(const QUrl& url)
{
    // Dereferenced without a check, so url must be one that makeRequestWithURL accepts.
    return *HTTPMakerV2().makeRequestWithURL(url.toString(), "GET", std::nullopt);
}

} // namespace

// The status is not judged: what matters is whether a body came and whether it is JSON.
TEST(HTTPMakerV2Wire, AnswersReachTheHandlerWhateverTheirStatus)
{
    struct Row
    {
        const char* name;
        Response response;
        std::optional<QJsonDocument> json;
        // nullopt where the body parses as JSON; the rows without a document expect invalidJSON
        // while still getting their response.
        std::optional<HTTPMakerError::Kind> error;
    };
    const Row rows[] = {
        {"JSON 200", Response::json(R"({"access_token":"t"})"),
         QJsonDocument::fromJson(R"({"access_token":"t"})"), std::nullopt},
        {"JSON 401", Response::json(R"({"error":"invalid_grant"})", 401),
         QJsonDocument::fromJson(R"({"error":"invalid_grant"})"), std::nullopt},
        {"JSON array 500", Response::json("[1,2]", 500), QJsonDocument::fromJson("[1,2]"), std::nullopt},
        {"204 without a body", Response::make(204, {}, {}), std::nullopt, HTTPMakerError::Kind::invalidJSON},
        {"text 200", Response::make(200, "hello"), std::nullopt, HTTPMakerError::Kind::invalidJSON},
    };
    FixtureHttpServer server;
    int serial = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray path = "/answer" + QByteArray::number(++serial);
        server.on("GET", path, row.response);
        const MakerDelivery delivery = requestThroughMaker(get(server.url(QString::fromLatin1(path))));
        ASSERT_TRUE(delivery.response);
        EXPECT_EQ(delivery.response->statusCode, row.response.status);
        EXPECT_EQ(delivery.json, row.json);
        EXPECT_EQ(delivery.error.has_value(), row.error.has_value());
        if (delivery.error && row.error) {
            EXPECT_EQ(delivery.error->kind, *row.error);
        }
        EXPECT_EQ(delivery.thread, QCoreApplication::instance()->thread());
    }
}

// The way the drive sign-in uses it: a form POST described by a model.
TEST(HTTPMakerV2Wire, AModelRequestArrivesAsDescribed)
{
    FixtureHttpServer server;
    server.on("POST", "/oauth/token", Response::json(R"({"access_token":"A","refresh_token":"R"})"));
    bool downloadCompleted = false;
    HTTPMakerV2 maker;
    maker.download(server.url("/sub.srt").toString(), [&](auto, auto) { downloadCompleted = true; });

    const auto request = maker.makeRequest(
        ORVXHTTPModel(server.url("/oauth/token").toString(), "post", QVariantMap{{"tenant", "common"}},
                      QVariantMap{{"Content-Type", "application/x-www-form-urlencoded"}},
                      QString("grant_type=authorization_code&code=C")));
    ASSERT_TRUE(request);
    const MakerDelivery delivery = requestThroughMaker(*request);
    ASSERT_TRUE(delivery.json);
    EXPECT_EQ(delivery.json->object().value("refresh_token").toString(), "R");

    const auto received = server.requestsTo("/oauth/token");
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].method, "POST");
    // The model's parameters go into the URL even for a POST, while the form text stays alone in
    // the body.
    EXPECT_EQ(received[0].query, "tenant=common");
    EXPECT_EQ(received[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].body, "grant_type=authorization_code&code=C");
    // Downloads fetch nothing: its completion would have run long before this answer.
    EXPECT_FALSE(downloadCompleted);
    EXPECT_EQ(server.requestsTo("/sub.srt").size(), 0);
}

TEST(HTTPMakerV2Wire, TransferFailuresCarryTheirURLErrorCode)
{
    FixtureHttpServer server;
    server.on("GET", "/dropped", Response::dropped());
    // No answer is received, so unlike the error statuses above this leaves response empty and
    // gives the transfer kind.
    const MakerDelivery delivery = requestThroughMaker(get(server.url("/dropped")));
    EXPECT_FALSE(delivery.response);
    EXPECT_FALSE(delivery.json);
    ASSERT_TRUE(delivery.error);
    EXPECT_EQ(delivery.error->kind, HTTPMakerError::Kind::transfer);
    EXPECT_EQ(delivery.error->code, URLError::Code::networkConnectionLost);
}

// A server sending a JSON answer without end: the handler hears a transfer error naming the
// size as soon as the answer passes the bound, the connection is closed, and the memory stays
// far below what the answer would have brought.
TEST(HTTPMakerV2Wire, AnAnswerWithoutEndIsCutOffAtTheBound)
{
    test::EndlessServer endless(test::EndlessServer::Mode::bodyWithoutLength);
    // Created before the request so that the growth read at the end covers the whole transfer.
    const test::PeakGrowth peak;
    const MakerDelivery delivery = requestThroughMaker(get(endless.url("/endless.json")));
    ASSERT_TRUE(delivery.error);
    EXPECT_EQ(delivery.error->kind, HTTPMakerError::Kind::transfer);
    EXPECT_EQ(delivery.error->code, URLError::Code::dataLengthExceedsMaximum);
    EXPECT_FALSE(delivery.json);
    // Waited for, since the server may notice the closed connection after the handler has already
    // run.
    EXPECT_TRUE(test::waitUntil([&] { return endless.allClosedByClient(); }));
    EXPECT_LT(peak.bytes(), test::answerPeakAllowed(HTTPMakerV2::answerLimits.maxBytes));
}
