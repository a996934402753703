/*
 * Checks how HTTPMakerV2 turns a model, or a URL with parameters, into a request, and what it does
 * with an HTTPRequest that has no URL. The first two tests are pure conversions: makeRequest gives
 * an optional, filled for usable models and empty for ones with a missing or bad URL, verb or
 * header. The last hands a default-built request to the shared instance from a second thread, then
 * waits on the test's own thread for the handler.
 */
#include "core/net/HTTPMakerV2.h"
#include "core/net/URLHelpers.h"

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QThread>

using namespace orvane;

TEST(HTTPMakerV2, RequestsFromModels)
{
    const HTTPMakerV2 maker;

    const auto post =
        maker.makeRequest(ORVXHTTPModel("https://login.example.com/token?x=1", "post", QVariantMap{{"n", 5}},
                                        std::nullopt, QString("a=1&b=é")));
    ASSERT_TRUE(post);
    EXPECT_EQ(post->method, "POST");
    // The model's parameter joins the query already in the URL, so x=1 stays in front and n=5
    // follows.
    EXPECT_EQ(post->url().toString(QUrl::FullyEncoded), "https://login.example.com/token?x=1&n=5");
    EXPECT_EQ(post->body, QString("a=1&b=é").toUtf8());

    const auto withHeaders = maker.makeRequest(
        ORVXHTTPModel("https://h/p", "Get", std::nullopt,
                      QVariantMap{{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Count", 3}},
                      QByteArray("\x00\x01", 2)));
    ASSERT_TRUE(withHeaders);
    EXPECT_EQ(withHeaders->method, "GET");
    EXPECT_EQ(withHeaders->request.rawHeader("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(withHeaders->request.rawHeader("X-Count"), "3");
    // The explicit length keeps the leading zero byte, so this shows that a byte-array body passes
    // through unchanged.
    EXPECT_EQ(withHeaders->body, QByteArray("\x00\x01", 2));

    // A body of another kind is left out.
    const auto noBody =
        maker.makeRequest(ORVXHTTPModel("https://h/p", "PUT", std::nullopt, std::nullopt, 42));
    ASSERT_TRUE(noBody);
    EXPECT_EQ(noBody->body, std::nullopt);

    // Query items are encoded so that they cannot change how the query splits.
    const auto encoded =
        maker.makeRequestWithURL("https://h/p", "get", QVariantMap{{"q", "a&b=c+d #e"}, {"k y", "%41"}});
    ASSERT_TRUE(encoded);
    // "k y" comes before "q" because QVariantMap iterates in key order. The percent sign is itself
    // encoded, so %41 becomes %2541 and decodes back to %41, not to A.
    EXPECT_EQ(encoded->url().toString(QUrl::FullyEncoded), "https://h/p?k%20y=%2541&q=a%26b%3Dc%2Bd%20%23e");
    EXPECT_EQ(queryParameters(encoded->url()), (QMap<QString, QString>{{"k y", "%41"}, {"q", "a&b=c+d #e"}}));
}

TEST(HTTPMakerV2, ModelsThatGiveNoRequest)
{
    const HTTPMakerV2 maker;
    // Port 99999 is past the highest port, 65535, so QUrl rejects that address.
    const std::pair<const char*, ORVXHTTPModel> rows[] = {
        {"no URL", ORVXHTTPModel(std::nullopt, "GET", std::nullopt, std::nullopt, {})},
        {"not a URL", ORVXHTTPModel("http://host:99999/", "GET", std::nullopt, std::nullopt, {})},
        // A line break in a header value or the verb would start a header of its own.
        {"header value with a line break",
         ORVXHTTPModel("https://h/", "GET", std::nullopt, QVariantMap{{"X-A", "1\r\nX-Injected: 1"}}, {})},
        {"header name that is not a token",
         ORVXHTTPModel("https://h/", "GET", std::nullopt, QVariantMap{{"X A", "1"}}, {})},
        {"verb that is not a token",
         ORVXHTTPModel("https://h/", "GET / HTTP/1.1\r\n", std::nullopt, std::nullopt, {})},
    };
    for (const auto& [name, model] : rows)
        EXPECT_FALSE(maker.makeRequest(model)) << name;
}

// Not sent; the handler hears of it later, on the GUI thread, even when asked from elsewhere.
TEST(HTTPMakerV2, ARequestWithoutAURLFailsOnTheGUIThread)
{
    std::optional<HTTPMakerError> error;
    bool responded = false;
    QThread* handlerThread = nullptr;
    std::unique_ptr<QThread> caller(QThread::create([&] {
        HTTPMakerV2::sharedInstance()->request(HTTPRequest{}, [&](std::optional<HTTPResponse> response,
                                                                  std::optional<QJsonDocument> json,
                                                                  std::optional<HTTPMakerError> failure) {
            // Both success arguments fold into one flag, so either one arriving makes the test
            // fail.
            responded = response.has_value() || json.has_value();
            error = failure;
            handlerThread = QThread::currentThread();
        });
    }));
    caller->start();
    // The thread that asked has ended before the handler is awaited, so delivery cannot depend on
    // that thread still running.
    caller->wait();
    ASSERT_TRUE(test::waitUntil([&] { return error.has_value(); }));
    EXPECT_FALSE(responded);
    EXPECT_EQ(error->kind, HTTPMakerError::Kind::transfer);
    EXPECT_EQ(error->code, URLError::Code::badURL);
    EXPECT_EQ(handlerThread, QCoreApplication::instance()->thread());
}
