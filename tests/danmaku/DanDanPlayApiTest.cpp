#include "DanmakuService.h"

#include "core/platform/Log.h"
#include "danmaku/DanmakuViewModel.h"
#include "danmaku/ORVXDanDanPlayApi.h"
#include "settings/LanguageSettings.h"
#include "support/ClosedPort.h"
#include "support/EndlessServer.h"
#include "support/PeakMemory.h"
#include "support/StartTask.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

template <typename Record>
DanDanReply<Record> awaitReply(QCoro::Task<DanDanReply<Record>> task)
{
    auto result = std::make_shared<DanDanReply<Record>>();
    EXPECT_TRUE(test::finish([](QCoro::Task<DanDanReply<Record>> running,
                                std::shared_ptr<DanDanReply<Record>> into) -> QCoro::Task<> {
        *into = co_await std::move(running);
    }(std::move(task), result)));
    return *result;
}

// The record of the reply alone.
template <typename Record>
std::optional<Record> await(QCoro::Task<DanDanReply<Record>> task)
{
    return awaitReply(std::move(task)).record;
}

// Header fields any request of the platform's HTTP client carries.
const QSet<QByteArray> clientDefaults{"host", "connection", "accept-encoding", "accept-language",
                                      "user-agent"};

QSet<QByteArray> addedHeaders(const test::HttpRequest& request)
{
    QSet<QByteArray> added;
    for (const auto& [name, value] : request.headers) {
        if (!clientDefaults.contains(name.toLower()))
            added.insert(name.toLower());
    }
    return added;
}

class DanDanPlayApi : public ::testing::Test
{
protected:
    void SetUp() override { test::useAsCommentService(server); }
    test::FixtureHttpServer server;
    ORVXDanDanPlayApi api;
};

TEST_F(DanDanPlayApi, TheKeywordIsSentWhole)
{
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("  进击 "), "anime=%20%20%E8%BF%9B%E5%87%BB%20"},
        {QStringLiteral("a&b=c"), "anime=a%26b%3Dc"},
        {QStringLiteral("1+1"), "anime=1%2B1"},
        {QStringLiteral("x#y"), "anime=x%23y"},
        {QStringLiteral("100%"), "anime=100%25"},
        {QStringLiteral("A-Z_a.z~0"), "anime=A-Z_a.z~0"},
    };
    server.on("GET", "/api/v2/search/episodes", test::jsonAnswer(R"({"hasMore":false,"animes":[]})"));
    for (const auto& [keyword, query] : cases) {
        SCOPED_TRACE(keyword.toStdString());
        server.clearRequests();
        const auto result = await(api.searchEpisodes(keyword));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->animes, QList<DanDanAnime>{});
        ASSERT_EQ(server.requestCount(), 1);
        const test::HttpRequest request = server.requests().first();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, "/api/v2/search/episodes");
        EXPECT_EQ(request.query, query);
        EXPECT_EQ(request.urlQuery().queryItemValue("anime", QUrl::FullyDecoded), keyword);
        EXPECT_EQ(addedHeaders(request), QSet<QByteArray>{});
    }
}

TEST_F(DanDanPlayApi, TheEpisodeIdIsOnePathSegmentAndTheAnswerIsJson)
{
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("123"), "/api/v2/comment/123"},
        {QStringLiteral("../x"), "/api/v2/comment/..%2Fx"},
        {QStringLiteral("1?a"), "/api/v2/comment/1%3Fa"},
        {QStringLiteral("1#a"), "/api/v2/comment/1%23a"},
    };
    server.setFallback([](const test::HttpRequest&) { return test::jsonAnswer(R"({"count":0})"); });
    for (const auto& [id, target] : cases) {
        SCOPED_TRACE(id.toStdString());
        server.clearRequests();
        const auto result = await(api.fetchComments(id));
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->comments);
        ASSERT_EQ(server.requestCount(), 1);
        const test::HttpRequest request = server.requests().first();
        EXPECT_EQ(request.target, target);
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(addedHeaders(request), QSet<QByteArray>{"accept"});
    }
    server.clearRequests();
    for (const char* refused : {".", ".."}) {
        EXPECT_FALSE(await(api.fetchComments(QString::fromLatin1(refused))));
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DanDanPlayApi, OnlyTheOriginOfTheSettingIsUsed)
{
    const QString port = QString::number(server.port());
    OtherSettings::shared().setDanmakuBaseAddress(
        QStringLiteral(" http://user:secret@127.0.0.1:%1/base/path?token=1#f ").arg(port));
    server.on("GET", "/api/v2/search/episodes", test::jsonAnswer(R"({"hasMore":true})"));
    const auto result = await(api.searchEpisodes(QStringLiteral("k")));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->hasMore);
    const test::HttpRequest request = server.requests().first();
    EXPECT_EQ(request.target, "/api/v2/search/episodes?anime=k");
    EXPECT_FALSE(request.hasHeader("Authorization"));

    EXPECT_EQ(
        ORVXDanDanPlayApi::searchURL(QStringLiteral("https://Comments.Example:8443/x"), QStringLiteral("k")),
        QUrl(QStringLiteral("https://comments.example:8443/api/v2/search/episodes?anime=k")));
    EXPECT_EQ(ORVXDanDanPlayApi::commentsURL(QStringLiteral("http://[::1]"), QStringLiteral("5")),
              QUrl(QStringLiteral("http://[::1]/api/v2/comment/5")));
    // A zone keeps its escapes: written bare, its "]" would end the host early.
    EXPECT_EQ(
        ORVXDanDanPlayApi::commentsURL(QStringLiteral("https://[fe80::1%25a%5D%40b]"), QStringLiteral("5")),
        QUrl(QStringLiteral("https://[fe80::1%25a%5D%40b]/api/v2/comment/5")));
    EXPECT_TRUE(ORVXDanDanPlayApi::commentsURL(QStringLiteral("http://localhost:1"), QStringLiteral("5")));
}

TEST_F(DanDanPlayApi, NoRequestWithoutASafeServiceAddress)
{
    server.setFallback(
        [](const test::HttpRequest&) { return test::jsonAnswer(R"({"hasMore":false,"count":0})"); });
    const QString port = QString::number(server.port());
    for (const QString& base :
         {QString(), QStringLiteral("ftp://127.0.0.1:%1").arg(port), QStringLiteral("file:///tmp"),
          QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("http://comments.example"),
          QStringLiteral("http://192.0.2.1"), QStringLiteral("https://"),
          QStringLiteral("http://127.0.0.1:%1 x").arg(port)}) {
        SCOPED_TRACE(base.toStdString());
        OtherSettings::shared().setDanmakuBaseAddress(base);
        EXPECT_FALSE(await(api.searchEpisodes(QStringLiteral("k"))));
        EXPECT_FALSE(await(api.fetchComments(QStringLiteral("1"))));
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DanDanPlayApi, TheStatusDoesNotMatterButTheBodyMust)
{
    server.on("GET", "/api/v2/comment/1", test::jsonAnswer(R"({"count":0,"comments":[]})", 404));
    server.on("GET", "/api/v2/comment/2", test::jsonAnswer("", 200));
    server.on("GET", "/api/v2/comment/3", test::jsonAnswer("<html>busy</html>", 503));
    test::HttpResponse cut = test::jsonAnswer(R"({"count":0,"comments":[]})");
    cut.withHeader("Content-Length", "100");
    server.on("GET", "/api/v2/comment/4", cut);
    test::HttpResponse dropped;
    dropped.drop = true;
    server.on("GET", "/api/v2/comment/5", dropped);

    const auto notFound = await(api.fetchComments(QStringLiteral("1")));
    ASSERT_TRUE(notFound);
    EXPECT_EQ(notFound->comments, QList<DanDanComment>{});
    for (const char* id : {"2", "3", "4", "5"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(await(api.fetchComments(QString::fromLatin1(id))));
    }
}

TEST_F(DanDanPlayApi, ARefusalIsToldApartFromNoResults)
{
    const struct
    {
        const char* what;
        int status;
        const char* body;
        std::optional<const char*> refusal;
        bool record;
    } cases[] = {
        {"403 with the service's reason", 403,
         R"({"success":false,"errorCode":403,"errorMessage":"  Too many requests from this address "})",
         "Too many requests from this address", false},
        {"403 from a proxy", 403, "<html>Forbidden</html>", "", false},
        {"401 that would decode", 401, R"({"hasMore":false,"animes":[]})", "", false},
        {"200 that says no", 200,
         R"({"success":false,"errorCode":9,"errorMessage":"Key expired","hasMore":false})", "Key expired",
         false},
        {"200 that says no without a reason", 200, R"({"success":false,"errorMessage":null,"hasMore":false})",
         "", false},
        {"200 that says yes",
         200,
         R"({"success":true,"errorCode":0,"errorMessage":"","hasMore":false})",
         {},
         true},
        {"404 with a result", 404, R"({"hasMore":false})", {}, true},
        {"500", 500, "busy", {}, false},
        {"403 with the reason in a header and an empty body", 403, "", "Daily limit reached", false},
        {"403 with the reason in the body and the header", 403,
         R"({"success":false,"errorMessage":"From the body"})", "From the body", false},
        {"200 that says no, the reason in a header", 200, R"({"success":false,"errorMessage":""})",
         "Daily limit reached", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::HttpResponse answer = test::jsonAnswer(c.body, c.status);
        if (QByteArray(c.what).contains("header"))
            answer.withHeader("X-Error-Message", " Daily limit reached ");
        server.on("GET", "/api/v2/search/episodes", answer);
        const DanDanReply<DanDanSearchResult> reply = awaitReply(api.searchEpisodes(QStringLiteral("k")));
        ASSERT_EQ(reply.refusal.has_value(), c.refusal.has_value());
        if (c.refusal)
            EXPECT_EQ(*reply.refusal, QString::fromUtf8(*c.refusal));
        EXPECT_EQ(reply.record.has_value(), c.record);
    }
    server.on("GET", "/api/v2/comment/1",
              test::jsonAnswer(R"({"success":false,"errorMessage":"No comments for you","count":0})"));
    const DanDanReply<DanDanCommentsResult> comments = awaitReply(api.fetchComments(QStringLiteral("1")));
    EXPECT_EQ(comments.refusal, QStringLiteral("No comments for you"));
    EXPECT_FALSE(comments.record);
}

// A call that answers no record says why: nothing sent, no answer, the service failing with
// its status, or an answer that does not read.
TEST_F(DanDanPlayApi, AFailureSaysWhy)
{
    test::HttpResponse cut = test::jsonAnswer(R"({"hasMore":false})");
    cut.withHeader("Content-Length", "100");
    const struct
    {
        const char* what;
        std::optional<test::HttpResponse> answer; // none: the service address names a closed port
        DanDanFailure failure;
        int status;
    } cases[] = {
        {"a refused connection", std::nullopt, DanDanFailure::noAnswer, 0},
        {"a 500 with a page", test::jsonAnswer("<html>busy</html>", 500), DanDanFailure::serviceFailed, 500},
        {"a 404 with nothing", test::jsonAnswer("", 404), DanDanFailure::serviceFailed, 404},
        {"a cut answer", cut, DanDanFailure::unreadable, 200},
        {"an answer that is not JSON", test::jsonAnswer("{\"animes\":["), DanDanFailure::unreadable, 200},
        {"an answer", test::jsonAnswer(R"({"hasMore":false})"), DanDanFailure::none, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.answer) {
            test::useAsCommentService(server);
            server.on("GET", "/api/v2/search/episodes", *c.answer);
        } else {
            OtherSettings::shared().setDanmakuBaseAddress(test::closedPortAddress());
        }
        const DanDanReply<DanDanSearchResult> reply = awaitReply(api.searchEpisodes(QStringLiteral("k")));
        EXPECT_EQ(reply.failure, c.failure);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.record.has_value(), c.failure == DanDanFailure::none);
        EXPECT_FALSE(reply.refusal);
    }
    OtherSettings::shared().setDanmakuBaseAddress(QString());
    EXPECT_EQ(awaitReply(api.searchEpisodes(QStringLiteral("k"))).failure, DanDanFailure::noService);
}

TEST_F(DanDanPlayApi, OneClientKeepsItsConnection)
{
    server.on("GET", "/api/v2/search/episodes", test::jsonAnswer(R"({"hasMore":false})"));
    server.on("GET", "/api/v2/comment/1", test::jsonAnswer(R"({"count":0})"));
    ASSERT_TRUE(await(api.searchEpisodes(QStringLiteral("a"))));
    ASSERT_TRUE(await(api.searchEpisodes(QStringLiteral("b"))));
    ASSERT_TRUE(await(api.fetchComments(QStringLiteral("1"))));
    const QList<test::HttpRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[1].connection, requests[0].connection);
    EXPECT_EQ(requests[2].connection, requests[0].connection);
}

TEST_F(DanDanPlayApi, AStoppedRequestOrAClosedClientEndsTheTransfer)
{
    test::HeldAnswer held(test::jsonAnswer(R"({"hasMore":false})"));
    server.on("GET", "/api/v2/search/episodes", held.handler());

    // Stopped by its caller: it answers nothing at once, and the connection is let go.
    std::stop_source stop;
    auto reply = std::make_shared<std::optional<DanDanReply<DanDanSearchResult>>>();
    const auto run =
        [](QCoro::Task<DanDanReply<DanDanSearchResult>> running,
           std::shared_ptr<std::optional<DanDanReply<DanDanSearchResult>>> into) -> QCoro::Task<> {
        *into = co_await std::move(running);
    };
    const std::shared_ptr<bool> stopped =
        test::start(run(api.searchEpisodes(QStringLiteral("k"), stop.get_token()), reply));
    ASSERT_TRUE(server.waitForRequests(1));
    stop.request_stop();
    ASSERT_TRUE(test::waitUntil([&] { return *stopped; }));
    ASSERT_TRUE(reply->has_value());
    EXPECT_FALSE((*reply)->record);
    EXPECT_FALSE((*reply)->refusal);
    held.release();
    EXPECT_TRUE(test::waitUntil([&] { return server.openConnections() == 0; }));

    // A client that goes ends what it has under way.
    test::HeldAnswer again(test::jsonAnswer(R"({"hasMore":false})"));
    server.on("GET", "/api/v2/search/episodes", again.handler());
    auto client = std::make_unique<ORVXDanDanPlayApi>();
    reply->reset();
    const std::shared_ptr<bool> closed = test::start(run(client->searchEpisodes(QStringLiteral("k")), reply));
    ASSERT_TRUE(server.waitForRequests(2));
    client.reset();
    ASSERT_TRUE(test::waitUntil([&] { return *closed; }));
    ASSERT_TRUE(reply->has_value());
    EXPECT_FALSE((*reply)->record);
    again.release();
    EXPECT_TRUE(test::waitUntil([&] { return server.openConnections() == 0; }));
}

// A service that answers without end: a body with no length that never stops, or headers that
// never do. The call answers no record and the memory stays far below what the answer would
// have brought; the server sees the body's connection closed (endless headers: see
// EndlessServer). The size bound is the client's own.
TEST_F(DanDanPlayApi, AnAnswerWithoutEndIsAbandoned)
{
    using namespace std::chrono_literals;
    const qint64 bound = ORVXDanDanPlayApi::defaultAnswerLimits.maxBytes;
    const struct
    {
        const char* what;
        test::EndlessServer::Mode mode;
        std::chrono::milliseconds deadline;
        DanDanFailure failure;
    } rows[] = {
        {"a body without end", test::EndlessServer::Mode::bodyWithoutLength, 60s, DanDanFailure::unreadable},
        {"headers without end", test::EndlessServer::Mode::endlessHeaders, 1500ms, DanDanFailure::noAnswer},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto endless = std::make_unique<test::EndlessServer>(row.mode);
        OtherSettings::shared().setDanmakuBaseAddress(endless->url().toString());
        ORVXDanDanPlayApi client;
        client.setAnswerLimits({.maxBytes = bound, .deadline = row.deadline});
        const test::PeakGrowth peak;
        const DanDanReply<DanDanCommentsResult> reply = awaitReply(client.fetchComments(QStringLiteral("7")));
        EXPECT_FALSE(reply.record);
        EXPECT_FALSE(reply.refusal);
        EXPECT_EQ(reply.failure, row.failure);
        if (row.mode == test::EndlessServer::Mode::bodyWithoutLength)
            EXPECT_TRUE(test::waitUntil([&] { return endless->allClosedByClient(); }));
        EXPECT_LT(peak.bytes(), test::answerPeakAllowed(bound));
        // The server stops before the client's session goes, which waits for Qt's thread.
        endless.reset();
    }
    EXPECT_EQ(ORVXDanDanPlayApi::defaultAnswerLimits.maxBytes, 32 * 1024 * 1024);
    EXPECT_EQ(ORVXDanDanPlayApi::defaultAnswerLimits.deadline, 60s);
}

class DanmakuLoaders : public DanDanPlayApi
{
protected:
    DanmakuViewModel model{LanguageSettings::shared()};
    log::CaptureSink log;

    const QString animeLoaded = QStringLiteral("[loadDanmaku(anime:episode:)]");
    const QString keywordLoaded = QStringLiteral("[loadDanmaku(keyword:episodeIndex:)]");
};

TEST_F(DanmakuLoaders, AChosenEpisodeReplacesTheCommentsAndSaysHowMany)
{
    server.on("GET", "/api/v2/comment/123", test::jsonAnswer(R"({"count":3,"comments":[
                  {"cid":1,"p":"1.5,1,255,u","m":"one"},
                  {"cid":2,"p":"broken","m":"dropped"},
                  {"cid":3,"p":"0.5,4,0,v","m":"two"}]})"));
    DanDanAnime anime;
    anime.animeTitle = QStringLiteral("標題");
    ASSERT_TRUE(test::finish(model.loadDanmaku(anime, DanDanEpisode{123})));
    ASSERT_EQ(model.comments().size(), 2);
    EXPECT_EQ(model.comments()[0].content, "one");
    EXPECT_EQ(model.comments()[1].content, "two");
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries().first().contains(animeLoaded));
    EXPECT_TRUE(log.entries().first().endsWith(" Loaded 2 danmaku comments for 標題 - Episode 123"));

    // A failed download of the same episode leaves nothing.
    server.on("GET", "/api/v2/comment/123", test::jsonAnswer("Bad gateway", 502));
    log.clear();
    ASSERT_TRUE(test::finish(model.loadDanmaku(anime, DanDanEpisode{123})));
    EXPECT_TRUE(model.comments().isEmpty());
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries().first().endsWith(" Loaded 0 danmaku comments for 標題 - Episode 123"));
}

TEST_F(DanmakuLoaders, TheSeriesEpisodeOfAKeywordIsLoaded)
{
    server.on("GET", "/api/v2/search/episodes", test::jsonAnswer(R"({"hasMore":false,"animes":[
                  {"animeId":1,"type":"movie","episodes":[{"episodeId":10},{"episodeId":11}]},
                  {"animeId":2,"type":"tvseries","episodes":[{"episodeId":20},{"episodeId":21}]},
                  {"animeId":3,"type":"tvseries","episodes":[{"episodeId":30},{"episodeId":31}]}]})"));
    server.on("GET", "/api/v2/comment/21", test::jsonAnswer(test::commentsAnswer({{"3", "hello"}})));
    ASSERT_TRUE(test::finish(model.loadDanmaku(QStringLiteral("Name"), 1)));
    ASSERT_EQ(model.comments().size(), 1);
    EXPECT_EQ(model.comments().first().content, "hello");
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries().first().contains(keywordLoaded));
    EXPECT_TRUE(log.entries().first().endsWith(" Loaded 1 danmaku comments"));
}

TEST_F(DanmakuLoaders, AKeywordThatFindsNoEpisodeChangesNothing)
{
    server.on("GET", "/api/v2/comment/7", test::jsonAnswer(test::commentsAnswer({{"3", "kept"}})));
    ASSERT_TRUE(test::finish(model.loadDanmaku(DanDanAnime{}, DanDanEpisode{7})));
    ASSERT_EQ(model.comments().size(), 1);

    const std::pair<const char*, int> cases[] = {
        {"not json", 0},
        {R"({"hasMore":false})", 0},
        {R"({"hasMore":false,"animes":[{"animeId":1,"type":"movie","episodes":[{"episodeId":7}]}]})", 0},
        {R"({"hasMore":false,"animes":[{"animeId":1,"type":"tvseries"},
                                       {"animeId":2,"type":"tvseries","episodes":[{"episodeId":7}]}]})",
         0},
        {R"({"hasMore":false,"animes":[{"animeId":1,"type":"tvseries","episodes":[{"episodeId":7}]}]})", 1},
        {R"({"hasMore":false,"animes":[{"animeId":1,"type":"tvseries","episodes":[{"episodeId":7}]}]})", -1},
    };
    for (const auto& [answer, index] : cases) {
        SCOPED_TRACE(answer);
        server.on("GET", "/api/v2/search/episodes", test::jsonAnswer(answer));
        server.clearRequests();
        log.clear();
        ASSERT_TRUE(test::finish(model.loadDanmaku(QStringLiteral("Name"), index)));
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_TRUE(log.entries().isEmpty());
        ASSERT_EQ(model.comments().size(), 1);
        EXPECT_EQ(model.comments().first().content, "kept");
    }
}

TEST_F(DanmakuLoaders, TheLoadStartedLastWins)
{
    test::HeldAnswer older(test::jsonAnswer(test::commentsAnswer({{"1", "older"}})));
    server.on("GET", "/api/v2/comment/1", older.handler());
    server.on("GET", "/api/v2/comment/2", test::jsonAnswer(test::commentsAnswer({{"1", "newer"}})));

    const std::shared_ptr<bool> first = test::start(model.loadDanmaku(DanDanAnime{}, DanDanEpisode{1}));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(test::finish(model.loadDanmaku(DanDanAnime{}, DanDanEpisode{2})));
    older.release();
    ASSERT_TRUE(test::waitUntil([&] { return *first; }));

    ASSERT_EQ(model.comments().size(), 1);
    EXPECT_EQ(model.comments().first().content, "newer");
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries().first().endsWith("Episode 2"));
}

TEST_F(DanmakuLoaders, AKeywordSearchStillOutDoesNotDropAnEarlierLoad)
{
    test::HeldAnswer search(test::jsonAnswer(R"({"hasMore":false})"));
    server.on("GET", "/api/v2/search/episodes", search.handler());
    server.on("GET", "/api/v2/comment/3", test::jsonAnswer(test::commentsAnswer({{"1", "chosen"}})));

    const std::shared_ptr<bool> byName = test::start(model.loadDanmaku(QStringLiteral("Name"), 0));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(test::finish(model.loadDanmaku(DanDanAnime{}, DanDanEpisode{3})));
    search.release();
    ASSERT_TRUE(test::waitUntil([&] { return *byName; }));
    ASSERT_EQ(model.comments().size(), 1);
    EXPECT_EQ(model.comments().first().content, "chosen");
}

TEST_F(DanmakuLoaders, APickMadeWhileTheAutomaticSearchRunsWinsOverTheEpisodeItFinds)
{
    test::HeldAnswer search(test::jsonAnswer(
        R"({"hasMore":false,"animes":[{"animeId":1,"type":"tvseries","episodes":[{"episodeId":5}]}]})"));
    server.on("GET", "/api/v2/search/episodes", search.handler());
    server.on("GET", "/api/v2/comment/5", test::jsonAnswer(test::commentsAnswer({{"1", "automatic"}})));
    server.on("GET", "/api/v2/comment/3", test::jsonAnswer(test::commentsAnswer({{"1", "chosen"}})));

    const std::shared_ptr<bool> byName = test::start(model.loadDanmaku(QStringLiteral("Name"), 0));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(test::finish(model.loadDanmaku(DanDanAnime{}, DanDanEpisode{3})));
    ASSERT_EQ(model.comments().size(), 1);
    search.release();
    ASSERT_TRUE(test::waitUntil([&] { return *byName; }));

    ASSERT_EQ(model.comments().size(), 1);
    EXPECT_EQ(model.comments().first().content, "chosen");
    // The older load's episode is not even fetched.
    EXPECT_TRUE(server.requestsTo("/api/v2/comment/5").isEmpty());
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries().first().contains(animeLoaded));
}

TEST_F(DanmakuLoaders, AKeywordStartedLaterWinsOnlyOnceItFindsAnEpisode)
{
    test::HeldAnswer chosen(test::jsonAnswer(test::commentsAnswer({{"1", "chosen"}})));
    server.on("GET", "/api/v2/comment/3", chosen.handler());
    server.on("GET", "/api/v2/comment/5", test::jsonAnswer(test::commentsAnswer({{"1", "automatic"}})));

    // Finding nothing, the later keyword load leaves the pick under way to land.
    server.on("GET", "/api/v2/search/episodes", test::jsonAnswer(R"({"hasMore":false})"));
    const std::shared_ptr<bool> picked = test::start(model.loadDanmaku(DanDanAnime{}, DanDanEpisode{3}));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(test::finish(model.loadDanmaku(QStringLiteral("Name"), 0)));
    chosen.release();
    ASSERT_TRUE(test::waitUntil([&] { return *picked; }));
    ASSERT_EQ(model.comments().size(), 1);
    EXPECT_EQ(model.comments().first().content, "chosen");

    // Finding an episode, it is the newer load: a pick still downloading is dropped.
    test::HeldAnswer late(test::jsonAnswer(test::commentsAnswer({{"1", "chosen again"}})));
    server.on("GET", "/api/v2/comment/3", late.handler());
    server.on("GET", "/api/v2/search/episodes", test::jsonAnswer(R"({"hasMore":false,"animes":[
                  {"animeId":1,"type":"tvseries","episodes":[{"episodeId":5}]}]})"));
    server.clearRequests();
    const std::shared_ptr<bool> again = test::start(model.loadDanmaku(DanDanAnime{}, DanDanEpisode{3}));
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(test::finish(model.loadDanmaku(QStringLiteral("Name"), 0)));
    late.release();
    ASSERT_TRUE(test::waitUntil([&] { return *again; }));
    ASSERT_EQ(model.comments().size(), 1);
    EXPECT_EQ(model.comments().first().content, "automatic");
}

} // namespace
} // namespace orvane
