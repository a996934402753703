// The client's requests and its handling of answers a real daemon cannot be made to send,
// against a fixture daemon in aria2c's shapes.
#include "downloads/Aria2Api.h"
#include "downloads/Aria2ClientError.h"

#include "core/RunTask.h"
#include "core/net/CancellationError.h"
#include "core/net/URLError.h"
#include "core/platform/DomainError.h"
#include "core/platform/Log.h"
#include "downloads/Aria2TestSupport.h"
#include "support/ClosedPort.h"
#include "support/EndlessServer.h"
#include "support/Gzipped.h"
#include "support/LoadScale.h"
#include "support/PeakMemory.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <atomic>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::aria2Answer;
using test::aria2Fixture;
using test::HttpResponse;
using test::runTask;
using test::ScriptedDaemon;

TEST(Aria2ApiWire, SendsTheTokenFirstOnlyWhenASecretIsSet)
{
    ScriptedDaemon daemon;
    daemon.on("aria2.getVersion", aria2Answer(R"({"enabledFeatures":[],"version":"1.36.0"})"));
    daemon.on("aria2.pause", aria2Answer(R"("2089b05ecca3d829")"));
    daemon.on("aria2.addUri", aria2Answer(R"("2089b05ecca3d829")"));

    for (const std::optional<QString>& secret :
         {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>("s3cret")}) {
        SCOPED_TRACE(secret ? "secret \"" + secret->toStdString() + "\"" : std::string("no secret"));
        daemon.server.clearRequests();
        Aria2Api api(daemon.endpoint(), secret);
        ASSERT_EQ(runTask(api.getVersion()).value, "1.36.0");
        ASSERT_TRUE(runTask(api.tellWaiting(0, 100)).value);
        ASSERT_EQ(runTask(api.pause("2089b05ecca3d829")).value, "2089b05ecca3d829");
        ASSERT_EQ(runTask(api.addUri("http://h/f.iso", {})).value, "2089b05ecca3d829");

        const nlohmann::json token =
            secret && !secret->isEmpty() ? nlohmann::json::array({"token:s3cret"}) : nlohmann::json::array();
        const auto withToken = [&](nlohmann::json params) {
            nlohmann::json all = token;
            for (auto& param : params)
                all.push_back(param);
            return all;
        };
        // The lists name the task keys they want, after the offset and the count: no files.
        const nlohmann::json keys = {"gid",           "status",     "totalLength", "completedLength",
                                     "downloadSpeed", "dir",        "connections", "errorCode",
                                     "errorMessage",  "bittorrent", "uris"};
        const nlohmann::json expected[] = {
            withToken(nlohmann::json::array()),
            withToken({0, 100, keys}),
            withToken({"2089b05ecca3d829"}),
            // The options always go, as an object even when empty.
            withToken({nlohmann::json::array({"http://h/f.iso"}), nlohmann::json::object()}),
        };
        const auto requests = daemon.server.requests();
        ASSERT_EQ(requests.size(), 4);
        QStringList ids;
        for (int i = 0; i < 4; ++i) {
            const nlohmann::json body = test::requestJson(requests[i]);
            EXPECT_EQ(body["params"], expected[i]) << body.dump();
            // Compact, in the envelope's order.
            EXPECT_TRUE(
                QRegularExpression(
                    QStringLiteral(
                        R"(^\{"jsonrpc":"2\.0","method":"aria2\.\w+","params":\[.*\],"id":"[^"]+"\}$)"))
                    .match(QString::fromUtf8(requests[i].body))
                    .hasMatch())
                << requests[i].body.constData();
            ids.append(QString::fromStdString(body["id"].get<std::string>()));
            EXPECT_EQ(requests[i].method, "POST");
            EXPECT_EQ(requests[i].path, "/jsonrpc");
            EXPECT_EQ(requests[i].header("Content-Type"), "application/json");
            EXPECT_FALSE(requests[i].hasHeader("Authorization"));
        }
        const QRegularExpression uuid(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        for (const QString& id : ids)
            EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();
        ids.removeDuplicates();
        EXPECT_EQ(ids.size(), 4);
    }
}

TEST(Aria2ApiWire, MalformedAndRefusedAnswers)
{
    const auto fixture = [](const char* name, int status, QByteArray type) {
        return HttpResponse::make(status, aria2Fixture(QString::fromLatin1(name)), type);
    };
    const struct
    {
        const char* what;
        HttpResponse answer;
        const char* domain; // "Aria2Error", or empty for a client error
        int code;           // the daemon's code, or the refused status
        const char* message;
    } cases[] = {
        {"200 with no JSON", fixture("not-json.txt", 200, "text/plain"), "", 0, ""},
        {"error and result together", fixture("error-and-result.json", 200, "application/json-rpc"),
         "Aria2Error", 1, "Unauthorized"},
        {"only jsonrpc and id", fixture("id-only.json", 200, "application/json-rpc"), "Aria2Error", -1,
         "No result"},
        {"a null result", fixture("null-result.json", 200, "application/json-rpc"), "Aria2Error", -1,
         "No result"},
        {"500 with HTML", fixture("server-error.html", 500, "text/html"), "", 500, ""},
        {"400 with an error object",
         HttpResponse::make(400, R"({"id":"1","jsonrpc":"2.0","error":{"code":1,"message":"Unauthorized"}})",
                            "application/json-rpc"),
         "Aria2Error", 1, "Unauthorized"},
        {"400 with an error of no integer code",
         HttpResponse::make(400, R"({"id":"1","jsonrpc":"2.0","error":{"code":"1","message":"x"}})",
                            "application/json-rpc"),
         "", 400, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDaemon daemon;
        daemon.on("aria2.pause", c.answer);
        Aria2Api api(daemon.endpoint(), QStringLiteral("s3cret"));
        const auto outcome = runTask(api.pause("2089b05ecca3d829"));
        ASSERT_TRUE(outcome.finished);
        if (*c.domain) {
            const auto error = outcome.errorAs<DomainError>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->domain(), c.domain);
            EXPECT_EQ(error->code(), c.code);
            EXPECT_EQ(error->localizedDescription(), QString::fromLatin1(c.message));
        } else {
            const auto error = outcome.errorAs<Aria2ClientError>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->statusCode(), c.code);
            EXPECT_EQ(error->kind(), c.code ? Aria2ClientError::Kind::unacceptableStatus
                                            : Aria2ClientError::Kind::serialization);
            EXPECT_FALSE(error->localizedDescription().contains("s3cret"));
        }
    }
}

TEST(Aria2ApiWire, SilenceAndTricklesTimeOut)
{
    ScriptedDaemon daemon;
    daemon.on("aria2.tellActive", HttpResponse::stalled());
    HttpResponse trickle;
    trickle.headers = {{"Content-Type", "application/json-rpc"}};
    for (int i = 0; i < 40; ++i)
        trickle.chunks.append(i == 0 ? QByteArray(R"({"id":"1","jsonrpc":"2.0","result":[)")
                                     : QByteArray(" "));
    trickle.chunks.append("]}");
    trickle.chunkDelay = 100ms;
    daemon.on("aria2.tellStopped", trickle);

    // No data at all: the no-data limit.
    Aria2Api silent(daemon.endpoint(), std::nullopt, Aria2Api::Timeouts{.request = 300ms, .resource = 60s});
    const auto stalled = runTask(silent.tellActive());
    ASSERT_TRUE(stalled.errorAs<URLError>());
    EXPECT_EQ(stalled.errorAs<URLError>()->code(), URLError::Code::timedOut);

    // Data keeps coming, but the whole transfer takes too long.
    Aria2Api slow(daemon.endpoint(), std::nullopt, Aria2Api::Timeouts{.request = 30s, .resource = 500ms});
    const auto trickled = runTask(slow.tellStopped(0, 100));
    ASSERT_TRUE(trickled.errorAs<URLError>());
    EXPECT_EQ(trickled.errorAs<URLError>()->code(), URLError::Code::timedOut);
}

// A daemon (or whoever answers at its address) that never ends its answer: a body with no
// length that never stops, or headers that never do. The call fails with its own error as the
// answer passes the bound or the deadline, and the memory stays far below what the answer
// would have brought; the body's connection is closed (endless headers: see EndlessServer).
TEST(Aria2ApiWire, AnAnswerWithoutEndIsAbandoned)
{
    const struct
    {
        const char* what;
        test::EndlessServer::Mode mode;
        std::chrono::milliseconds deadline;
        URLError::Code code;
        const char* message;
    } rows[] = {
        {"a body without end", test::EndlessServer::Mode::bodyWithoutLength, 60s,
         URLError::Code::dataLengthExceedsMaximum, "The server's answer is too large"},
        {"headers without end", test::EndlessServer::Mode::endlessHeaders, 1500ms, URLError::Code::timedOut,
         "Connection timed out"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto endless = std::make_unique<test::EndlessServer>(row.mode);
        Aria2Api api(endless->url(QStringLiteral("/jsonrpc")).toString(), QStringLiteral("s3cret"),
                     Aria2Api::Timeouts{.request = 30s, .resource = row.deadline});
        const test::PeakGrowth peak;
        const auto outcome = runTask(api.tellActive());
        ASSERT_TRUE(outcome.errorAs<URLError>());
        EXPECT_EQ(outcome.errorAs<URLError>()->code(), row.code);
        EXPECT_EQ(outcome.errorAs<URLError>()->localizedMessage(), row.message);
        if (row.mode == test::EndlessServer::Mode::bodyWithoutLength)
            EXPECT_TRUE(test::waitUntil([&] { return endless->allClosedByClient(); }));
        EXPECT_LT(peak.bytes(), test::answerPeakAllowed(Aria2Api::maxAnswerSize));
        // The server stops before the client's session goes, which waits for Qt's thread.
        endless.reset();
    }
    EXPECT_EQ(Aria2Api::maxAnswerSize, 16 * 1024 * 1024);
}

// aria2c compresses its answers (gzip). One that inflates past Qt's own 10 MiB check at a high
// ratio is read whole while it stays within the answer's bound, and refused as too large past it.
TEST(Aria2ApiWire, ACompressedAnswerIsReadUpToTheBound)
{
    const auto version = [](qint64 size) {
        return R"({"enabledFeatures":[],"version":")" + QByteArray(size, '1') + R"("})";
    };
    const auto compressed = [](const QByteArray& result) {
        const QByteArray answer = R"({"id":"1","jsonrpc":"2.0","result":)" + result + "}";
        return HttpResponse::json(test::gzipped(answer)).withHeader("Content-Encoding", "gzip");
    };
    const qint64 within = 12 * 1024 * 1024;
    ScriptedDaemon daemon;
    daemon.on("aria2.getVersion", compressed(version(within)));
    daemon.on("aria2.pause", compressed(version(Aria2Api::maxAnswerSize)));
    Aria2Api api(daemon.endpoint(), std::nullopt, test::stretchedTimeouts());

    const auto read = runTask(api.getVersion());
    ASSERT_TRUE(read.value) << read.errorText();
    EXPECT_EQ(read.value->size(), within);
    const auto refused = runTask(api.pause(QStringLiteral("2089b05ecca3d829")));
    ASSERT_TRUE(refused.errorAs<URLError>()) << refused.errorText();
    EXPECT_EQ(refused.errorAs<URLError>()->code(), URLError::Code::dataLengthExceedsMaximum);
}

TEST(Aria2ApiWire, AStopAbortsTheRequest)
{
    ScriptedDaemon daemon;
    daemon.on("aria2.tellActive", HttpResponse::stalled());
    Aria2Api api(daemon.endpoint(), std::nullopt);
    std::stop_source stop;
    auto outcome = std::make_shared<test::TaskOutcome<QList<Aria2Download>>>();
    auto running = test::detail::settle(api.tellActive(stop.get_token()), outcome);
    ASSERT_TRUE(daemon.server.waitForRequests(1));
    stop.request_stop();
    ASSERT_TRUE(test::waitUntil([&] { return outcome->finished; }));
    EXPECT_TRUE(outcome->errorAs<CancellationError>());
}

TEST(Aria2ApiWire, AFailedWaitingListGivesNoListAndDropsTheStoppedRequest)
{
    ScriptedDaemon daemon;
    daemon.on("aria2.tellActive", HttpResponse::json(aria2Fixture("tell-active.json")));
    daemon.on("aria2.tellWaiting", HttpResponse::make(500, aria2Fixture("server-error.html"), "text/html"));
    test::HeldAnswer stopped(aria2Answer("[]"));
    daemon.on("aria2.tellStopped",
              [&stopped](const nlohmann::json&) { return stopped.handler()(test::HttpRequest{}); });
    Aria2Api api(daemon.endpoint(), std::nullopt);

    // The stopped list is never answered while this runs: the call ends only because it
    // dropped that request.
    const auto outcome = runTask(api.getAllDownloads(), 15s);
    ASSERT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.value);
    ASSERT_TRUE(outcome.errorAs<Aria2ClientError>());
    EXPECT_EQ(outcome.errorAs<Aria2ClientError>()->statusCode(), 500);
    EXPECT_EQ(stopped.given(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return daemon.server.requestCount() == 3; }));
}

TEST(Aria2ApiWire, AllDownloadsComeActiveThenWaitingThenStopped)
{
    ScriptedDaemon daemon;
    const auto list = [](std::initializer_list<const char*> gids) {
        QByteArray tasks;
        for (const char* gid : gids)
            tasks += (tasks.isEmpty() ? "" : ",") + QByteArray(R"({"gid":")") + gid +
                     R"(","status":"waiting","totalLength":"0","completedLength":"0","downloadSpeed":"0",)"
                     R"("dir":"/d","files":[],"connections":"0"})";
        return aria2Answer("[" + tasks + "]");
    };
    // Answered in the other order: the list still keeps its groups' order.
    HttpResponse active = list({"a1", "a2"});
    active.delay = 300ms;
    daemon.on("aria2.tellActive", active);
    daemon.on("aria2.tellWaiting", list({"w1"}));
    daemon.on("aria2.tellStopped", list({"s1", "s2"}));
    Aria2Api api(daemon.endpoint(), std::nullopt);
    const auto outcome = runTask(api.getAllDownloads());
    ASSERT_TRUE(outcome.value);
    QStringList gids;
    for (const Aria2Download& download : outcome.value->tasks)
        gids.append(download.gid);
    EXPECT_EQ(gids, QStringList({"a1", "a2", "w1", "s1", "s2"}));
}

// The lists come without files; the tasks no torrent names get theirs in one multicall whose
// calls carry the token each.
TEST(Aria2ApiWire, OnlyTasksWithoutATorrentNameGetTheirFilesInOneRequest)
{
    ScriptedDaemon daemon;
    daemon.on("aria2.tellActive",
              aria2Answer(
                  R"([{"gid":"t1","status":"active","totalLength":"9","completedLength":"0",)"
                  R"("downloadSpeed":"0","dir":"/d","connections":"0","bittorrent":{"info":{"name":"Box"}}},)"
                  R"({"gid":"h1","status":"active","totalLength":"9","completedLength":"0",)"
                  R"("downloadSpeed":"0","dir":"/d","connections":"0"}])"));
    daemon.on("aria2.tellStopped",
              aria2Answer(R"([{"gid":"h2","status":"removed","totalLength":"9","completedLength":"0",)"
                          R"("downloadSpeed":"0","dir":"/d","connections":"0"}])"));
    // h2 went between the list and the files.
    daemon.on("system.multicall",
              aria2Answer(R"([[[{"index":"1","path":"/d/film.mkv","length":"9","completedLength":"0",)"
                          R"("selected":"true","uris":[]}]],{"code":1,"message":"GID h2 is not found"}])"));
    Aria2Api api(daemon.endpoint(), QStringLiteral("s3cret"));
    const auto outcome = runTask(api.getAllDownloads());
    ASSERT_TRUE(outcome.value) << outcome.errorText();
    ASSERT_EQ(outcome.value->tasks.size(), 3);
    EXPECT_EQ(outcome.value->tasks.at(0).displayName(), "Box");
    EXPECT_TRUE(outcome.value->tasks.at(0).files.isEmpty());
    EXPECT_EQ(outcome.value->tasks.at(1).displayName(), "film.mkv");
    EXPECT_EQ(outcome.value->tasks.at(2).displayName(), "Download_h2");

    QList<nlohmann::json> multicalls;
    for (const auto& request : daemon.server.requests()) {
        const nlohmann::json body = test::requestJson(request);
        if (body["method"] == "system.multicall")
            multicalls.append(body);
    }
    ASSERT_EQ(multicalls.size(), 1);
    const nlohmann::json calls = nlohmann::json::array(
        {nlohmann::json::array({{{"methodName", "aria2.getFiles"}, {"params", {"token:s3cret", "h1"}}},
                                {{"methodName", "aria2.getFiles"}, {"params", {"token:s3cret", "h2"}}}})});
    EXPECT_EQ(multicalls.front()["params"], calls) << multicalls.front().dump();
}

// A task record as the lists give it, without files or torrent.
QByteArray listedTask(const QByteArray& gid, const char* status = "waiting")
{
    return R"({"gid":")" + gid + R"(","status":")" + status +
           R"(","totalLength":"9","completedLength":"0","downloadSpeed":"0","dir":"/d","connections":"0"})";
}

QByteArray listOf(const QList<QByteArray>& gids, const char* status = "waiting")
{
    QByteArray tasks;
    for (const QByteArray& gid : gids)
        tasks += (tasks.isEmpty() ? "" : ",") + listedTask(gid, status);
    return "[" + tasks + "]";
}

QByteArray fileAt(const QByteArray& path)
{
    return R"({"index":"1","path":")" + path + R"(","length":"9","completedLength":"0","selected":"true"})";
}

QStringList gidsOf(const QList<Aria2Download>& tasks)
{
    QStringList gids;
    for (const Aria2Download& task : tasks)
        gids.append(task.gid);
    return gids;
}

// The files of each unnamed task come in one request, but each task's part of the answer
// stands alone: one that cannot be read, or holds more files than a task is read with,
// leaves that task without its file name, and the list and the other tasks as they are.
TEST(Aria2ApiWire, OneTasksFilesThatCannotBeReadSpoilOnlyItsName)
{
    QByteArray pastTheBound;
    for (qsizetype i = 0; i <= aria2MaxFilesOfATask; ++i)
        pastTheBound += (i ? "," : "") + fileAt("/d/part" + QByteArray::number(i) + ".bin");
    const struct
    {
        const char* what;
        HttpResponse files; // the answer to the files of b1, then b2
        const char* b2Name;
    } cases[] = {
        {"a file cut short", aria2Answer(R"([[[{"index":"1"}]],[[)" + fileAt("/d/film.mkv") + "]]]"),
         "film.mkv"},
        {"a result of another shape", aria2Answer(R"([["x"],[[)" + fileAt("/d/film.mkv") + "]]]"),
         "film.mkv"},
        {"no result at all", aria2Answer(R"([[],[[)" + fileAt("/d/film.mkv") + "]]]"), "film.mkv"},
        {"more files than a task is read with",
         aria2Answer("[[[" + pastTheBound + "]],[[" + fileAt("/d/film.mkv") + "]]]"), "film.mkv"},
        // The request as a whole: no task gets its files, and the list still comes.
        {"an answer that is no list", aria2Answer(R"({"b1":[]})"), "Download_b2"},
        {"a refused request", HttpResponse::make(500, "<html>oops</html>", "text/html"), "Download_b2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDaemon daemon;
        daemon.on(
            "aria2.tellActive",
            aria2Answer(
                R"([{"gid":"t1","status":"active","totalLength":"9","completedLength":"0",)"
                R"("downloadSpeed":"0","dir":"/d","connections":"0","bittorrent":{"info":{"name":"Box"}}}])"));
        daemon.on("aria2.tellWaiting", aria2Answer(listOf({"b1", "b2"})));
        daemon.on("system.multicall", c.files);
        Aria2Api api(daemon.endpoint(), std::nullopt);
        const auto outcome = runTask(api.getAllDownloads());
        ASSERT_TRUE(outcome.value) << outcome.errorText();
        ASSERT_EQ(gidsOf(outcome.value->tasks), QStringList({"t1", "b1", "b2"}));
        EXPECT_EQ(outcome.value->tasks.at(0).displayName(), "Box");
        EXPECT_TRUE(outcome.value->tasks.at(1).files.isEmpty());
        EXPECT_EQ(outcome.value->tasks.at(1).displayName(), "Download_b1");
        EXPECT_EQ(outcome.value->tasks.at(2).displayName(), c.b2Name);
    }
}

// One task whose files alone are past the answer's bound: the files of all the tasks come in
// one request, which is refused as too large; then each task is asked alone, and only that one
// goes without its name.
TEST(Aria2ApiWire, OneTasksFilesPastTheAnswersBoundSpoilOnlyItsName)
{
    // A bound the test sets: the behaviour is the same at the real one, 16 MiB.
    const Aria2Api::FilesBounds bounds{.together = 256 * 1024, .perTask = 256 * 1024};
    const QByteArray hugePath = "/d/" + QByteArray(bounds.together, 'x');
    ScriptedDaemon daemon;
    daemon.on("aria2.tellWaiting", aria2Answer(listOf({"b1", "b2", "b3"})));
    daemon.on("system.multicall", [&](const nlohmann::json& request) {
        QByteArray answers;
        for (const nlohmann::json& call : request["params"][0]) {
            const std::string gid = call["params"][0].get<std::string>();
            answers += answers.isEmpty() ? "" : ",";
            answers += "[[" +
                       fileAt(gid == "b2" ? hugePath : "/d/" + QByteArray::fromStdString(gid) + ".mkv") +
                       "]]";
        }
        return aria2Answer("[" + answers + "]");
    });
    Aria2Api api(daemon.endpoint(), std::nullopt, test::stretchedTimeouts());
    api.setFilesBounds(bounds);
    const auto outcome = runTask(api.getAllDownloads());
    ASSERT_TRUE(outcome.value) << outcome.errorText();
    ASSERT_EQ(gidsOf(outcome.value->tasks), QStringList({"b1", "b2", "b3"}));
    EXPECT_EQ(outcome.value->tasks.at(0).displayName(), "b1.mkv");
    EXPECT_EQ(outcome.value->tasks.at(1).displayName(), "Download_b2");
    EXPECT_EQ(outcome.value->tasks.at(2).displayName(), "b3.mkv");
}

// The files of one task as aria2 answers them, `size` bytes or a little more: one file named
// after the task, with as many source addresses as it takes.
QByteArray filesOfSize(const std::string& gid, qsizetype size)
{
    QByteArray uris;
    const QByteArray uri = R"({"status":"waiting","uri":"http://127.0.0.1:9/mirror/)" +
                           QByteArray::fromStdString(gid) + R"(.mkv"})";
    while (uris.size() < size)
        uris += (uris.isEmpty() ? "" : ",") + uri;
    return R"([[{"index":"1","path":"/d/)" + QByteArray::fromStdString(gid) +
           R"(.mkv","length":"9","completedLength":"0","selected":"true","uris":[)" + uris + "]}]]";
}

// Unnamed tasks whose files together are past the bound of one answer are asked alone; what
// one refresh reads of them is bounded per task, in all and in the number of tasks asked, and a
// task keeps of its files only what names it. The tasks past the bounds show their fallback
// name; those named are the first, in the list's order.
TEST(Aria2ApiWire, OneRefreshReadsABoundedShareOfTheTasksFiles)
{
    constexpr qint64 KiB = 1024;
    constexpr int tasks = 30;
    const struct
    {
        const char* what;
        qsizetype perTaskAnswer;
        Aria2Api::FilesBounds bounds;
        int namedAtLeast, namedAtMost; // the first this many are named
        int askedAlone;
    } cases[] = {
        {"answers that fit together", 1 * KiB, {.together = 64 * KiB}, tasks, tasks, 0},
        {"each answer within a task's bound, more than all may read",
         10 * KiB,
         {.together = 64 * KiB, .perTask = 16 * KiB, .alone = 64 * KiB, .tasksAskedAlone = 100},
         5,
         6,
         -1},
        {"each answer past a task's bound",
         20 * KiB,
         {.together = 64 * KiB, .perTask = 16 * KiB, .alone = 1024 * KiB, .tasksAskedAlone = 100},
         0,
         0,
         4},
        {"more tasks than are asked alone",
         1 * KiB,
         {.together = 16 * KiB, .perTask = 16 * KiB, .alone = 1024 * KiB, .tasksAskedAlone = 10},
         10,
         10,
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QByteArray> gids;
        for (int i = 0; i < tasks; ++i)
            gids.append(QByteArray("g") + (i < 10 ? "0" : "") + QByteArray::number(i));
        ScriptedDaemon daemon;
        daemon.on("aria2.tellWaiting", aria2Answer(listOf(gids)));
        std::atomic<int> alone = 0;
        daemon.on("system.multicall", [&](const nlohmann::json& request) {
            const nlohmann::json& calls = request["params"][0];
            if (calls.size() == 1)
                ++alone;
            QByteArray answers;
            for (const nlohmann::json& call : calls)
                answers += (answers.isEmpty() ? "" : ",") +
                           filesOfSize(call["params"][0].get<std::string>(), c.perTaskAnswer);
            return aria2Answer("[" + answers + "]");
        });
        Aria2Api api(daemon.endpoint(), std::nullopt);
        api.setFilesBounds(c.bounds);
        const auto outcome = runTask(api.getAllDownloads());
        ASSERT_TRUE(outcome.value) << outcome.errorText();
        const QList<Aria2Download>& listed = outcome.value->tasks;
        ASSERT_EQ(listed.size(), tasks);
        int named = 0;
        while (named < tasks && !listed[named].files.isEmpty())
            ++named;
        EXPECT_GE(named, c.namedAtLeast);
        EXPECT_LE(named, c.namedAtMost);
        QStringList names, expected;
        qsizetype mostFiles = 0, mostAddresses = 0;
        for (int i = 0; i < tasks; ++i) {
            const QString gid = QString::fromLatin1(gids[i]);
            names.append(listed[i].displayName());
            expected.append(i < named ? gid + ".mkv" : "Download_" + gid);
            mostFiles = std::max(mostFiles, listed[i].files.size());
            for (const Aria2File& file : listed[i].files)
                mostAddresses = std::max(mostAddresses, file.uris ? file.uris->size() : 0);
        }
        EXPECT_EQ(names, expected);
        // One file with one address, of the many the answer held.
        EXPECT_EQ(mostFiles, named ? 1 : 0);
        EXPECT_EQ(mostAddresses, named ? 1 : 0);
        if (c.askedAlone >= 0)
            EXPECT_EQ(alone.load(), c.askedAlone);
        else
            EXPECT_LE(alone.load(), c.namedAtMost + 1);
    }
}

// At the real bounds, a daemon whose every unnamed task answers nearly a megabyte of files (a
// hundred of them) costs one refresh a bounded amount of memory: the answers a refresh reads
// are bounded in all, and what it keeps of them is a name each.
TEST(Aria2ApiWire, ManyTasksWithLargeFilesCostOneRefreshABoundedAmount)
{
    constexpr int tasks = 100;
    QList<QByteArray> gids;
    for (int i = 0; i < tasks; ++i)
        gids.append("g" + QByteArray::number(1000 + i));
    // Every answer for more than one task is past the bound; made once, before the peak counts.
    const HttpResponse together = aria2Answer("[\"" + QByteArray(Aria2Api::maxAnswerSize, 'x') + "\"]");
    ScriptedDaemon daemon;
    daemon.on("aria2.tellWaiting", aria2Answer(listOf(gids)));
    std::atomic<int> alone = 0;
    daemon.on("system.multicall", [&](const nlohmann::json& request) {
        const nlohmann::json& calls = request["params"][0];
        if (calls.size() > 1)
            return together;
        ++alone;
        return aria2Answer("[" + filesOfSize(calls[0]["params"][0].get<std::string>(), 900 * 1024) + "]");
    });
    Aria2Api api(daemon.endpoint(), std::nullopt, test::stretchedTimeouts());
    const test::PeakGrowth peak;
    const auto outcome = runTask(api.getAllDownloads(), 60s);
    ASSERT_TRUE(outcome.value) << outcome.errorText();
    ASSERT_EQ(outcome.value->tasks.size(), tasks);
    // The bound of all the answers read alone names about as many tasks as it holds answers.
    const int fit = int(api.filesBounds().alone / (900 * 1024));
    EXPECT_EQ(outcome.value->tasks.at(0).displayName(), "g1000.mkv");
    EXPECT_EQ(outcome.value->tasks.at(fit - 2).displayName(), QStringLiteral("g%1.mkv").arg(1000 + fit - 2));
    EXPECT_EQ(outcome.value->tasks.at(fit + 1).displayName(),
              QStringLiteral("Download_g%1").arg(1000 + fit + 1));
    EXPECT_LE(alone.load(), fit + 1);
    EXPECT_LT(peak.bytes(), test::answerPeakAllowed(Aria2Api::maxAnswerSize));
}

// A daemon that answers with more tasks than asked for: the page keeps what it asked for, the
// active list (which takes no count) as many as one of the others, and a task it lists twice
// (twice in one list, or in two lists) once, where it came first, and its files are asked
// for once. What lies past the count is not read: a broken task there fails nothing.
TEST(Aria2ApiWire, ListsKeepWhatWasAskedForAndATaskOnce)
{
    const auto numbered = [](const char* prefix, int count) {
        QList<QByteArray> gids;
        for (int i = 0; i < count; ++i)
            gids.append(prefix + QByteArray::number(i));
        return gids;
    };
    ScriptedDaemon daemon;
    daemon.on("aria2.tellActive", aria2Answer(listOf(numbered("a", 150), "active")));
    QByteArray waiting = listOf(numbered("w", 100));
    waiting.chop(1);
    daemon.on("aria2.tellWaiting", aria2Answer(waiting + R"(,{"gid":"broken"}])"));
    daemon.on(
        "aria2.tellStopped",
        aria2Answer(listOf(QList<QByteArray>{"a0", "s0", "s0", "w5"} + numbered("s", 150), "complete")));
    daemon.on("system.multicall", [](const nlohmann::json& request) {
        // Each call's answer: no files, in the place of its gid.
        QByteArray answers;
        for (std::size_t i = 0; i < request["params"][0].size(); ++i)
            answers += i ? ",[[]]" : "[[]]";
        return aria2Answer("[" + answers + "]");
    });
    Aria2Api api(daemon.endpoint(), std::nullopt);

    const auto waitingOnly = runTask(api.tellWaiting(0, 100));
    ASSERT_TRUE(waitingOnly.value) << waitingOnly.errorText();
    EXPECT_EQ(waitingOnly.value->size(), 100);
    const auto fewer = runTask(api.tellStopped(0, 3));
    ASSERT_TRUE(fewer.value) << fewer.errorText();
    EXPECT_EQ(gidsOf(*fewer.value), QStringList({"a0", "s0", "s0"}));

    const auto outcome = runTask(api.getAllDownloads());
    ASSERT_TRUE(outcome.value) << outcome.errorText();
    QStringList expected;
    for (const auto& gid :
         numbered("a", 100) + numbered("w", 100) + QList<QByteArray>{"s0"} + numbered("s", 100).mid(1, 95))
        expected.append(QString::fromLatin1(gid));
    EXPECT_EQ(gidsOf(outcome.value->tasks), expected);

    nlohmann::json asked = nlohmann::json::array();
    for (const auto& request : daemon.server.requests()) {
        const nlohmann::json body = test::requestJson(request);
        if (body["method"] == "system.multicall")
            for (const auto& call : body["params"][0])
                asked.push_back(call["params"].back());
    }
    EXPECT_EQ(asked.size(), expected.size());
}

// The page keeps the first 100 tasks of each list and says when a list holds more. The
// counted lists are asked for one more than is kept: a list of exactly 100 is whole, one of
// 101 goes on. The active list takes no count: it goes on when it answers more than is kept,
// as does a counted list that answers more than it was asked for.
TEST(Aria2ApiWire, AllDownloadsSayWhetherAListWasCutShort)
{
    const int kept = Aria2Api::listedTasksPerList;
    const struct
    {
        const char* what;
        int active, waiting, stopped;
        bool honoursTheCount; // a daemon that sends no more than `num` tasks
        bool cutShort;
    } cases[] = {
        {"no tasks", 0, 0, 0, true, false},
        {"exactly as many as are kept in each list", kept, kept, kept, true, false},
        {"one more waiting", 3, kept + 1, 0, true, true},
        {"many more stopped", 0, 2, 250, true, true},
        {"more active than are kept", 150, 0, 0, true, true},
        {"more waiting sent than were asked for", 0, 300, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tasks = [](const char* prefix, int count, const char* status) {
            QList<QByteArray> gids;
            for (int i = 0; i < count; ++i)
                gids.append(prefix + QByteArray::number(i));
            return listOf(gids, status);
        };
        const auto counted = [&](const char* prefix, int have, const char* status) {
            return [=, honours = c.honoursTheCount](const nlohmann::json& request) {
                const int num = request["params"][1].get<int>();
                return aria2Answer(tasks(prefix, honours ? std::min(have, num) : have, status));
            };
        };
        ScriptedDaemon daemon;
        daemon.on("aria2.tellActive", aria2Answer(tasks("a", c.active, "active")));
        daemon.on("aria2.tellWaiting", counted("w", c.waiting, "waiting"));
        daemon.on("aria2.tellStopped", counted("s", c.stopped, "complete"));
        daemon.on("system.multicall", aria2Answer("[]"));
        Aria2Api api(daemon.endpoint(), std::nullopt);

        const auto outcome = runTask(api.getAllDownloads());
        ASSERT_TRUE(outcome.value) << outcome.errorText();
        EXPECT_EQ(outcome.value->cutShort, c.cutShort);
        EXPECT_EQ(outcome.value->tasks.size(),
                  std::min(c.active, kept) + std::min(c.waiting, kept) + std::min(c.stopped, kept));
        for (const auto& request : daemon.server.requests()) {
            const nlohmann::json body = test::requestJson(request);
            if (body["method"] == "aria2.tellWaiting" || body["method"] == "aria2.tellStopped")
                EXPECT_EQ(body["params"][1], kept + 1) << body.dump();
        }
    }
}

TEST(Aria2ApiWire, AnAddressThatIsNoHttpUrlFailsBeforeSending)
{
    const struct
    {
        const char* address;
        URLError::Code code;
    } cases[] = {
        {"", URLError::Code::badURL},
        {"not an address", URLError::Code::unsupportedURL}, // read as a relative address
        {"ftp://127.0.0.1:6800/jsonrpc", URLError::Code::unsupportedURL},
        {"file:///etc/passwd", URLError::Code::unsupportedURL},
    };
    for (const auto& c : cases) {
        Aria2Api api(QString::fromLatin1(c.address), QStringLiteral("s3cret"));
        const auto outcome = runTask(api.getVersion());
        ASSERT_TRUE(outcome.errorAs<URLError>()) << c.address;
        EXPECT_EQ(outcome.errorAs<URLError>()->code(), c.code) << c.address;

        log::CaptureSink log;
        EXPECT_FALSE(runTask(api.connect()).value.value_or(true));
        EXPECT_FALSE(api.isConnected());
        EXPECT_TRUE(api.connectionStatus().contains(URLError(c.code).localizedMessage()));
        EXPECT_TRUE(log.contains("Failed to connect to aria2c: "));
        EXPECT_FALSE(log.contains("s3cret"));
    }
}

TEST(Aria2ApiWire, DisconnectSendsNothing)
{
    ScriptedDaemon daemon;
    Aria2Api api(daemon.endpoint(), QStringLiteral("s3cret"));
    const QString notConnected = api.connectionStatus();
    api.disconnect();
    EXPECT_FALSE(api.isConnected());
    EXPECT_EQ(api.connectionStatus(), notConnected);
    QCoreApplication::processEvents();
    EXPECT_EQ(daemon.server.requestCount(), 0);
}

} // namespace
} // namespace orvane
