// The rating client over real HTTP to a local fixture server, made by the factory from the
// preference, and the two helpers the home page uses to ask and to apply the answer.

#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include "core/platform/Log.h"
#include "core/storage/UserDefaults.h"
#include "restiva/DefaultSession.h"
#include "restiva/RestivaError.h"
#include "server/RatingService.h"
#include "server/ServerRequestLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <optional>

using namespace orvane;
using namespace orvane::test;
using ApiDef::RatingList;

namespace {

// Shared by the session thread, which fills it, and the test thread, which waits on it. The result
// and the error are plain members, so they may be read only after done is seen as true; by then
// exactly one of them is set.
struct RatingOutcome
{
    std::optional<RatingList> result;
    std::exception_ptr error;
    std::atomic<bool> done = false;
};

// The parameters are taken by value because the coroutine outlives its caller: the lambda in fetch
// drops the returned task, and the frame must own what it still needs after the co_await.
QCoro::Task<> collect(std::shared_ptr<ApiDef::IRatingApi> api, QString ids, QString type,
                      std::shared_ptr<RatingOutcome> outcome)
{
    try {
        outcome->result = co_await api->getRating(ids, type);
    } catch (...) {
        // Nobody awaits the task, so an exception would be lost here; it is kept for fetch to
        // throw again on the test thread.
        outcome->error = std::current_exception();
    }
    // Must stay the last write. fetch reads the other members without a lock as soon as this turns
    // true.
    outcome->done = true;
}

// Calls start on the session's own thread; the outcome is read back here once it is done.
RatingList fetch(std::shared_ptr<ApiDef::IRatingApi> api, const QString& ids, const QString& type)
{
    // Shared ownership matters on a timeout: fetch then leaves by an exception while the coroutine
    // may still be running and write its outcome later.
    auto outcome = std::make_shared<RatingOutcome>();
    runOnSessionThread(defaultSession(), [api, ids, type, outcome] { collect(api, ids, type, outcome); });
    if (!waitUntil([&] { return outcome->done.load(); }, std::chrono::seconds(20)))
        throw std::runtime_error("the call did not finish in time");
    // Checked before the result is dereferenced, since the result is empty after a failed call.
    // Rethrowing keeps the original type, so a test can catch RestivaError.
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return *outcome->result;
}

class RatingServiceTest : public ::testing::Test
{
protected:
    // The standard defaults outlive a single test. A leftover address would break the test that
    // begins by expecting no client with nothing configured.
    void TearDown() override { UserDefaults::standard().remove(RatingService::baseURLKey); }

    // createClient takes no argument and finds the address in the preference, so the value has to
    // be stored first. The pointer is null when the address is not accepted.
    std::shared_ptr<ApiDef::IRatingApi> clientFor(const QString& base)
    {
        UserDefaults::standard().setValue(RatingService::baseURLKey, base);
        return RatingService::createClient();
    }

    // The fixture server's address without the trailing slash, as an operator writes it.
    QString base() const { return server.url().toString().chopped(1); }

    FixtureHttpServer server;
};

} // namespace

TEST_F(RatingServiceTest, AsksTheRootWithIdsAndTypesAndDecodesTheScores)
{
    // 7.5, 8 and 0.25 have exact binary forms, so the maps can be compared for equality. The empty
    // object must keep its place as an empty map.
    const QByteArray answer = R"([{"imdb":7.5,"tmdb":8,"custom":0.25},{}])";
    server.on("GET", "/", FixtureHttpServer::Response::json(answer));
    const auto api = clientFor(base());
    ASSERT_TRUE(api);
    // In place before the call, so that it catches both the request line and the response line.
    log::CaptureSink logs;

    const RatingList ratings = fetch(api, "a,b,-1", "movie,show,show");

    ASSERT_EQ(ratings.size(), 2);
    EXPECT_EQ(ratings[0], (QMap<QString, float>{{"imdb", 7.5f}, {"tmdb", 8.0f}, {"custom", 0.25f}}));
    EXPECT_TRUE(ratings[1].isEmpty());

    ASSERT_EQ(server.requestCount(), 1);
    const FixtureHttpServer::Request request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/");
    const QUrlQuery query = request.urlQuery();
    // Exactly two items, so an additional parameter would fail too. Values are compared decoded,
    // which leaves open whether the commas travel percent-encoded.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
    EXPECT_EQ(query.queryItemValue("tmdb_id", QUrl::FullyDecoded), "a,b,-1");
    EXPECT_EQ(query.queryItemValue("type", QUrl::FullyDecoded), "movie,show,show");
    EXPECT_EQ(request.header("User-Agent"), "Orvane");
    EXPECT_TRUE(request.body.isEmpty());

    const QString prefix = serverlog::embyPrefix();
    const QStringList entries = logs.entries();
    // Only the start of the entry is matched, up to the question mark; the encoded query after it
    // is not pinned down.
    EXPECT_EQ(
        entries.filter(prefix + QStringLiteral("发送请求: GET ") + base() + QStringLiteral("/?")).size(), 1)
        << entries.join('\n').toStdString();
    EXPECT_TRUE(entries.contains(serverlog::responseLine(prefix, 200, answer.size())))
        << entries.join('\n').toStdString();
}

TEST_F(RatingServiceTest, EmptyTextsStillSendBothItems)
{
    server.on("GET", "/", FixtureHttpServer::Response::json("[]"));
    const RatingList ratings = fetch(clientFor(base()), QString(), QString());

    EXPECT_TRUE(ratings.isEmpty());
    ASSERT_EQ(server.requestCount(), 1);
    const QUrlQuery query = server.requests().first().urlQuery();
    // queryItemValue also returns an empty string for a missing item, so presence has to be
    // checked separately.
    EXPECT_TRUE(query.hasQueryItem("tmdb_id"));
    EXPECT_TRUE(query.hasQueryItem("type"));
    EXPECT_EQ(query.queryItemValue("tmdb_id"), "");
    EXPECT_EQ(query.queryItemValue("type"), "");
}

TEST_F(RatingServiceTest, BaseAddressIsUsedAsConfigured)
{
    // The configured address has no trailing slash, yet the request must arrive at the path with
    // one: "/ratings" becomes "/ratings/".
    server.on("GET", "/ratings/", FixtureHttpServer::Response::json("[]"));
    fetch(clientFor(base() + "/ratings"), "1", "movie");
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().path, "/ratings/");
}

TEST_F(RatingServiceTest, ErrorStatusesAndMalformedAnswersFailTheCall)
{
    struct Case
    {
        const char* what;
        FixtureHttpServer::Response response;
        RestivaError::Code code;
    };
    // The 500 and 404 answers carry a valid empty list, so only the status can make them fail. The
    // others arrive with the default status and fail in decoding; 1e300 is a valid double but
    // exceeds the float maximum of about 3.4e38.
    const Case cases[] = {
        {"server error", FixtureHttpServer::Response::json("[]", 500),
         RestivaError::Code::UnacceptableStatusCode},
        {"not found", FixtureHttpServer::Response::json("[]", 404),
         RestivaError::Code::UnacceptableStatusCode},
        {"not JSON", FixtureHttpServer::Response::json("<html>"), RestivaError::Code::DecodingFailed},
        {"object, not a list", FixtureHttpServer::Response::json(R"({"imdb":7})"),
         RestivaError::Code::DecodingFailed},
        {"null entry", FixtureHttpServer::Response::json("[null]"), RestivaError::Code::DecodingFailed},
        {"text score", FixtureHttpServer::Response::json(R"([{"imdb":"7.5"}])"),
         RestivaError::Code::DecodingFailed},
        {"Boolean score", FixtureHttpServer::Response::json(R"([{"imdb":true}])"),
         RestivaError::Code::DecodingFailed},
        {"score beyond single precision", FixtureHttpServer::Response::json(R"([{"imdb":1e300}])"),
         RestivaError::Code::DecodingFailed},
    };
    const auto api = clientFor(base());
    ASSERT_TRUE(api);
    for (const Case& c : cases) {
        server.on("GET", "/", c.response);
        try {
            fetch(api, "1", "movie");
            ADD_FAILURE() << c.what << ": the call succeeded";
        } catch (const RestivaError& error) {
            EXPECT_EQ(error.code(), c.code) << c.what;
            if (c.code == RestivaError::Code::UnacceptableStatusCode) {
                EXPECT_EQ(error.statusCode(), c.response.status) << c.what;
            }
        }
    }
}

TEST_F(RatingServiceTest, NoClientWithoutAWebAddress)
{
    // Has to come first, because each clientFor call below leaves an address in the preference.
    EXPECT_FALSE(RatingService::createClient()) << "nothing configured";
    for (const char* base : {"", "ftp://ratings.example", "ratings.example", "http://", "file:///tmp/r"})
        EXPECT_FALSE(clientFor(base)) << base;
    // Only creation is checked and no request is sent, so nothing needs to listen at these
    // addresses.
    for (const char* base : {"https://ratings.example", "http://127.0.0.1:1/r"})
        EXPECT_TRUE(clientFor(base)) << base;
}

TEST(RatingHelpers, QueryTextsByPosition)
{
    const auto item = [](std::optional<QString> id, std::optional<QString> type) {
        ORVXMediaModel media;
        media.id = std::move(id);
        media.type = std::move(type);
        return media;
    };
    struct Case
    {
        const char* what;
        QList<ORVXMediaModel> items;
        const char* ids;
        const char* types;
    };
    // Both texts keep one entry per item so that answers can be matched by position. In the mixed
    // case the third item has neither id nor type and still contributes "-1" and "show".
    const Case cases[] = {
        {"mixed",
         {item("a", "Movie"), item("b", "Series"), item(std::nullopt, std::nullopt)},
         "a,b,-1",
         "movie,show,show"},
        {"case of movie ignored",
         {item("1", "MOVIE"), item("2", "mOvIe"), item("3", "movie")},
         "1,2,3",
         "movie,movie,movie"},
        {"every other kind is a show",
         {item("1", "Episode"), item("2", "BoxSet"), item("3", "")},
         "1,2,3",
         "show,show,show"},
        {"nothing to ask", {}, "", ""},
    };
    for (const Case& c : cases) {
        const RatingQuery query = ratingQuery(c.items);
        EXPECT_EQ(query.ids, QString::fromUtf8(c.ids)) << c.what;
        EXPECT_EQ(query.types, QString::fromUtf8(c.types)) << c.what;
    }
}

TEST(RatingHelpers, AnswerAppliedByPositionWithoutReadingPastItsEnd)
{
    const QMap<QString, float> kept{{"imdb", 6.0f}};
    const QMap<QString, float> fresh{{"tmdb", 7.0f}};
    struct Case
    {
        const char* what;
        RatingList answer;
        QList<std::optional<QMap<QString, float>>> expected;
    };
    // An empty map in the answer is a value and replaces the old ratings, whereas an item beyond
    // the end of the answer keeps what it had. With one map for three items, the first becomes
    // fresh, the second stays kept and the third stays unset.
    const Case cases[] = {
        {"one map per item", {fresh, {}, fresh}, {fresh, QMap<QString, float>{}, fresh}},
        {"short answer", {fresh}, {fresh, kept, std::nullopt}},
        {"empty answer", {}, {kept, kept, std::nullopt}},
        {"long answer", {fresh, fresh, fresh, fresh}, {fresh, fresh, fresh}},
    };
    for (const Case& c : cases) {
        // The third item is left without ratings, so an untouched item can be told from one given
        // an empty map.
        QList<ORVXMediaModel> items(3);
        items[0].ratings = kept;
        items[1].ratings = kept;
        applyRatings(items, c.answer);
        // Shows that a longer answer adds no items, and keeps the index below within the three
        // expected values.
        ASSERT_EQ(items.size(), 3) << c.what;
        for (qsizetype i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].ratings, c.expected[i]) << c.what << " item " << i;
    }
}
