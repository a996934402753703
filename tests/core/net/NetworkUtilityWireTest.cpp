/*
 * Runs NetworkUtility's fetchData and isReachable, mostly against a fixture HTTP server, and
 * checks results, requests and waits together. The fetchData tests take their options from
 * RecordedWaits, which lists the requested waits, so the attempts seen by the server can be
 * compared with the gaps between them. Error statuses, time-outs and an unknown host are retried
 * up to the given count; a stop ends the fetch with CancellationError instead.
 */
#include "core/RunTask.h"

#include "core/net/CancellationError.h"
#include "core/net/NetworkUtility.h"
#include "core/net/URLError.h"

#include "support/FixtureHttpServer.h"
#include "support/LanguageScope.h"
#include "support/RecordedWaits.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace std::chrono_literals;
using test::FixtureHttpServer;
using Response = FixtureHttpServer::Response;
using Waits = std::vector<std::chrono::milliseconds>;
using test::RecordedWaits;

TEST(NetworkUtilityWire, StatusSequencesDecideRetriesAndResult)
{
    struct Row
    {
        const char* name;
        QList<int> statuses;
        // Counts attempts, not extra tries: 3 means at most three requests, and 0 still gives one.
        int maxRetries;
        std::optional<URLError::Code> error; // nothing: the last status's body comes back
        // One more than the number of waits, as a wait falls between two attempts and none after
        // the last.
        int requests;
        Waits waits;
    };
    // For example, 403, 404, 200 with three attempts waits 1 s and 4 s, then returns the third
    // body; 500, 200 ends with the second request, having waited 1 s.
    const Row rows[] = {
        {"404 three times", {404, 404, 404}, 3, URLError::Code::badServerResponse, 3, {1s, 4s}},
        // Qt reports a 400 as an invalid protocol operation; it is still the server's answer.
        {"400 three times", {400, 400, 400}, 3, URLError::Code::badServerResponse, 3, {1s, 4s}},
        {"500 then 200", {500, 200}, 3, std::nullopt, 2, {1s}},
        {"200 at once", {200}, 3, std::nullopt, 1, {}},
        {"403, 404, then 200", {403, 404, 200}, 3, std::nullopt, 3, {1s, 4s}},
        {"one attempt when asked for none", {404}, 0, URLError::Code::badServerResponse, 1, {}},
    };
    FixtureHttpServer server;
    int serial = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray path = "/list" + QByteArray::number(++serial) + ".m3u";
        QList<Response> answers;
        // The status is written into the body, so the check below can tell which answer in the
        // sequence came back.
        for (int status : row.statuses)
            answers << Response::make(status, "#EXTM3U status " + QByteArray::number(status));
        server.onSequence("GET", path, answers);

        RecordedWaits recorded;
        const auto outcome = test::runTask(NetworkUtility::fetchData(
            server.url(QString::fromLatin1(path)).toString(), row.maxRetries, recorded.options()));

        if (row.error) {
            const auto error = outcome.errorAs<URLError>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), *row.error);
        } else {
            EXPECT_EQ(outcome.value, "#EXTM3U status " + QByteArray::number(row.statuses.last()));
        }
        const auto requests = server.requestsTo(path);
        EXPECT_EQ(requests.size(), row.requests);
        EXPECT_EQ(recorded.waits, row.waits);
        for (const auto& request : requests)
            EXPECT_EQ(request.header("User-Agent"), "OrvaneX/1.0 (IPTV Client)");
    }
}

TEST(NetworkUtilityWire, TimeOutsFailAttemptsThatAreThenRetried)
{
    // Fixes the language, since the error's message is compared as Chinese text below.
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    FixtureHttpServer server;
    server.on("GET", "/silent", Response::stalled());
    // Data keeps coming, so only the bound on the whole transfer ends it.
    Response trickle = Response::make(200);
    // 100 chunks with 50 ms between them take about 5 s, well past the 800 ms allowed for the
    // transfer, yet the gaps are far below the 30 s request bound.
    for (int i = 0; i < 100; ++i)
        trickle.chunks << "#EXTINF:-1,channel\n";
    trickle.chunkDelay = 50ms;
    server.on("GET", "/trickle", trickle);

    struct Row
    {
        const char* name;
        QByteArray path;
        std::chrono::milliseconds requestTimeout;
        std::chrono::milliseconds resourceTimeout;
    };
    // Each row leaves only one of the two bounds able to end the attempt.
    const Row rows[] = {
        {"no data for too long", "/silent", 300ms, 60s},
        {"too slow overall", "/trickle", 30s, 800ms},
    };
    for (const auto& [name, path, requestTimeout, resourceTimeout] : rows) {
        SCOPED_TRACE(name);
        RecordedWaits recorded;
        auto options = recorded.options();
        options.requestTimeout = requestTimeout;
        options.resourceTimeout = resourceTimeout;
        const auto outcome = test::runTask(
            NetworkUtility::fetchData(server.url(QString::fromLatin1(path)).toString(), 2, options));
        const auto error = outcome.errorAs<URLError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), URLError::Code::timedOut);
        EXPECT_EQ(error->localizedMessage(), "连接超时");
        EXPECT_EQ(server.requestsTo(path).size(), 2);
        EXPECT_EQ(recorded.waits, Waits{1s});
    }
}

// A name under ".invalid" never resolves; that is worth another try, unlike a bad address.
TEST(NetworkUtilityWire, AHostThatCannotBeFoundIsRetried)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    RecordedWaits recorded;
    const auto outcome = test::runTask(
        NetworkUtility::fetchData("http://orvane-playlists.invalid/list.m3u", 3, recorded.options()));
    const auto error = outcome.errorAs<URLError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), URLError::Code::cannotFindHost);
    EXPECT_EQ(error->localizedMessage(), "无法找到服务器");
    EXPECT_EQ(recorded.waits, (Waits{1s, 4s}));
}

TEST(NetworkUtilityWire, StoppingDuringATransferThrowsCancellation)
{
    FixtureHttpServer server;
    server.on("GET", "/silent", Response::stalled());
    std::stop_source stop;
    RecordedWaits recorded;
    auto options = recorded.options();
    options.stopToken = stop.get_token();

    // The task is started through settle rather than runTask, because the test has to act while
    // the transfer is still going. The outcome is shared so that it can be watched from here.
    auto outcome = std::make_shared<test::TaskOutcome<QByteArray>>();
    auto running = test::detail::settle(
        NetworkUtility::fetchData(server.url("/silent").toString(), 3, options), outcome);
    // Stopping before the request has arrived could test a fetch that never got to its transfer.
    ASSERT_TRUE(server.waitForRequests(1));
    stop.request_stop();
    ASSERT_TRUE(test::waitUntil([&] { return outcome->finished; }));
    EXPECT_TRUE(outcome->errorAs<CancellationError>());
    // The stop is not taken for a failed attempt: no retry wait is asked for, although two
    // attempts were left.
    EXPECT_TRUE(recorded.waits.empty());
}

TEST(NetworkUtilityWire, ReachableMeansAnAnswerBelow400)
{
    FixtureHttpServer server;
    server.on("GET", "/ok", Response::make(200, "fine"));
    server.on("GET", "/empty", Response::make(204));
    server.on("GET", "/gone", Response::make(410, "gone"));
    server.on("GET", "/broken", Response::make(500, "oops"));
    // "/missing" has no registered answer and the last two rows have no server to ask; all three
    // must give false, not an error.
    const std::pair<QString, bool> rows[] = {
        {server.url("/ok").toString(), true},
        {server.url("/empty").toString(), true},
        {server.url("/gone").toString(), false},
        {server.url("/broken").toString(), false},
        {server.url("/missing").toString(), false},
        {QStringLiteral("http://orvane-playlists.invalid/"), false},
        {QStringLiteral("not a url at all"), false},
    };
    // An empty optional equals neither true nor false, so a task that gives no value fails the
    // check even where false is expected.
    for (const auto& [url, reachable] : rows)
        EXPECT_EQ(test::runTask(NetworkUtility::isReachable(url)).value, reachable) << url.toStdString();
}
