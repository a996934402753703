// The client against a real aria2c on loopback, which fetches from a loopback fixture server.
#include "downloads/Aria2Api.h"

#include "core/RunTask.h"
#include "core/net/URLError.h"
#include "core/platform/DomainError.h"
#include "core/platform/Log.h"
#include "support/FixtureHttpServer.h"
#include "support/ProcessFixture.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::HttpResponse;
using test::runTask;

// Tests that call answerTo() have to start the daemon with this value, because answerTo() puts it
// in each request.
const QString secret = QStringLiteral("daemon-secret");

// Files for the daemon to fetch: /small.bin whole, /missing.bin not at all, and anything
// under /slow/ trickled out for half a minute, so that its task stays active.
class Files
{
public:
    Files()
    {
        // A path registered here is served by name; the other paths reach the fallback, which
        // answers by prefix.
        server.serveBytes("/small.bin", QByteArray(1000, 'x'));
        server.setFallback([](const test::HttpRequest& request) {
            if (!request.path.startsWith("/slow/"))
                return HttpResponse::notFound();
            HttpResponse trickle;
            trickle.headers = {{"Content-Type", "application/octet-stream"}};
            // 300 chunks of 16 KiB, 100 ms apart, make 4,915,200 bytes in about 30 seconds. That
            // is longer than the 20 seconds waitForList() polls for, so a slow task can still be
            // active when the list being waited for arrives.
            for (int i = 0; i < 300; ++i)
                trickle.chunks.append(QByteArray(16 * 1024, 's'));
            trickle.chunkDelay = 100ms;
            return trickle;
        });
    }

    QString url(const QString& path) const { return server.url(path).toString(); }

    test::FixtureHttpServer server;
};

// Each test calls start() first, since `daemon` is null until then and endpoint() dereferences it.
// Tests drive the daemon through Aria2Api, and use answerTo() where they need an option the client
// isn't asked for or the daemon's unprocessed reply to compare with.
class Aria2ApiDaemon : public testing::Test
{
protected:
    void start(const QString& daemonSecret, const QStringList& arguments = {})
    {
        // The temporary directory is the daemon's download directory, so a task added without a
        // `dir` option reports downloads.path().
        daemon = test::startAria2(daemonSecret, downloads.path(), arguments);
    }

    QString endpoint() const { return daemon->url(QStringLiteral("/jsonrpc")).toString(); }

    // Polls the whole list until `done` holds for it; the last list seen.
    QList<Aria2Download> waitForList(Aria2Api& api,
                                     const std::function<bool(const QList<Aria2Download>&)>& done)
    {
        QList<Aria2Download> list;
        test::waitUntil(
            [&] {
                const auto outcome = runTask(api.getAllDownloads());
                // Non-fatal, because ASSERT_TRUE needs a function returning void and this lambda
                // returns bool. A failed request still fails the test, while polling goes on with
                // an empty list.
                EXPECT_TRUE(outcome.value);
                list = outcome.value ? outcome.value->tasks : QList<Aria2Download>();
                return done(list);
            },
            20s);
        return list;
    }

    // aria2's own answer to a call, as sent.
    QByteArray answerTo(const char* method, QJsonArray params)
    {
        // aria2 reads the secret from the first parameter, ahead of the method's own, so
        // ("aria2.getFiles", {gid}) goes out as ["token:daemon-secret", gid].
        params.prepend(QStringLiteral("token:") + secret);
        const QJsonObject request{
            {"jsonrpc", "2.0"}, {"id", "raw"}, {"method", QLatin1String(method)}, {"params", params}};
        QNetworkRequest post(daemon->url(QStringLiteral("/jsonrpc")));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The reply is owned here and is destroyed on return, before the `network` member that
        // made it.
        std::unique_ptr<QNetworkReply> reply(network.post(post, QJsonDocument(request).toJson()));
        EXPECT_TRUE(test::waitUntil([&] { return reply->isFinished(); }));
        return reply->readAll();
    }

    // The result points into `list`: it is null for an unknown gid and dangles once that list is
    // reassigned or destroyed. Tests therefore keep the list in a variable and search again after
    // each new wait.
    static const Aria2Download* find(const QList<Aria2Download>& list, const QString& gid)
    {
        for (const Aria2Download& download : list)
            if (download.gid == gid)
                return &download;
        return nullptr;
    }

    // Members are destroyed in reverse order, so this directory, declared first, outlives the
    // daemon that writes into it and the server the daemon reads from.
    QTemporaryDir downloads;
    Files files;
    QNetworkAccessManager network;
    std::unique_ptr<test::ProcessFixture> daemon; // stops before the files go
};

TEST_F(Aria2ApiDaemon, TasksReachEachStateAndTheDirectoryIsTheOneAsked)
{
    start(secret);
    Aria2Api api(endpoint(), secret);
    EXPECT_FALSE(runTask(api.getVersion()).value.value_or(QString()).isEmpty());

    // Nothing here creates this folder, so finding the file in it at the end shows that the `dir`
    // option reached the daemon.
    const QString folder = downloads.filePath(QStringLiteral("chosen"));
    const auto add = [&](const QString& path, QMap<QString, QString> options = {}) {
        const auto gid = runTask(api.addUri(files.url(path), options)).value;
        // A gid is 16 hexadecimal digits. The check is non-fatal because the lambda returns a
        // value; on failure the empty string it returns matches no task, and the later lookups
        // fail.
        EXPECT_TRUE(gid && gid->size() == 16);
        return gid.value_or(QString());
    };
    const QString slow = add(QStringLiteral("/slow/film.mkv"));
    const QString missing = add(QStringLiteral("/missing.bin"));
    const QString small = add(QStringLiteral("/small.bin"), {{QStringLiteral("dir"), folder}});

    const auto list = waitForList(api, [&](const QList<Aria2Download>& tasks) {
        const auto* a = find(tasks, slow);
        const auto* m = find(tasks, missing);
        const auto* s = find(tasks, small);
        // The three conditions must hold in one and the same list, so the slow task has to be
        // transferring while the other two have already ended. Speed is part of the condition
        // because a task can be active before its first bytes are measured.
        return a && a->downloadSpeedBytes() > 0 && m && m->status == "error" && s && s->status == "complete";
    });
    const Aria2Download* active = find(list, slow);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->downloadStatus(), Aria2DownloadStatus::active);
    EXPECT_GT(active->downloadSpeedBytes(), 0);
    EXPECT_EQ(active->displayName(), "film.mkv");
    // The slow task was also added first, but the other two are stopped by now and come from a
    // different part of the daemon's lists.
    EXPECT_EQ(list.front().gid, slow); // active tasks come first

    const Aria2Download* failed = find(list, missing);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->downloadStatus(), Aria2DownloadStatus::error);
    EXPECT_TRUE(failed->errorCode && !failed->errorCode->isEmpty());
    // Its path stays empty: the name comes from the file's address.
    EXPECT_EQ(failed->displayName(), "missing.bin");

    const Aria2Download* complete = find(list, small);
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->dir, folder);
    EXPECT_DOUBLE_EQ(complete->progress(), 100.0);
    EXPECT_EQ(complete->sizeText(), "1000 B / 1000 B");
    EXPECT_EQ(complete->displayName(), "small.bin");
    // Read from disk, so that completion doesn't rest on the daemon's report alone.
    EXPECT_EQ(QFile(QDir(folder).filePath("small.bin")).size(), 1000);
}

TEST_F(Aria2ApiDaemon, PauseUnpauseAndRemove)
{
    start(secret);
    Aria2Api api(endpoint(), secret);
    const QString gid = runTask(api.addUri(files.url("/slow/show.mkv"), {})).value.value_or(QString());
    ASSERT_FALSE(gid.isEmpty());

    // The daemon answers with the gid once it accepts the request, which can be before the state
    // changes. Each step therefore waits for the new status in the list before the next request is
    // sent.
    EXPECT_EQ(runTask(api.pause(gid)).value, gid);
    auto list = waitForList(
        api, [&](const auto& tasks) { return find(tasks, gid) && find(tasks, gid)->status == "paused"; });
    ASSERT_TRUE(find(list, gid));
    EXPECT_EQ(find(list, gid)->downloadStatus(), Aria2DownloadStatus::paused);

    EXPECT_EQ(runTask(api.unpause(gid)).value, gid);
    // Unpausing puts the task back in the queue, so it may be listed as waiting before it is
    // active.
    list = waitForList(
        api, [&](const auto& tasks) { return find(tasks, gid) && find(tasks, gid)->status == "active"; });
    ASSERT_TRUE(find(list, gid));

    EXPECT_EQ(runTask(api.remove(gid)).value, gid);
    // A removed task stays among the daemon's stopped results, so it is still found in the list,
    // with its own status.
    list = waitForList(
        api, [&](const auto& tasks) { return find(tasks, gid) && find(tasks, gid)->status == "removed"; });
    ASSERT_TRUE(find(list, gid));
    EXPECT_EQ(find(list, gid)->downloadStatus(), Aria2DownloadStatus::removed);
}

TEST_F(Aria2ApiDaemon, TheDaemonsErrorsArriveWithTheirCodeAndMessage)
{
    start(secret);

    Aria2Api wrong(endpoint(), QStringLiteral("not-the-secret"));
    // The wrong secret is found out by the first call, not by the constructor, which sends nothing
    // the test has to wait for.
    const auto refused = runTask(wrong.getVersion());
    ASSERT_TRUE(refused.errorAs<DomainError>());
    EXPECT_EQ(refused.errorAs<DomainError>()->domain(), "Aria2Error");
    EXPECT_EQ(refused.errorAs<DomainError>()->code(), 1);
    EXPECT_EQ(refused.errorAs<DomainError>()->localizedDescription(), "Unauthorized");
    {
        log::CaptureSink log;
        // connect() reports a refusal as the value false and puts the reason in the status text
        // and the log, whereas getVersion() hands the error itself to the caller.
        EXPECT_EQ(runTask(wrong.connect()).value, false);
        EXPECT_TRUE(wrong.connectionStatus().contains("Unauthorized"));
        EXPECT_TRUE(log.contains("Failed to connect to aria2c: Unauthorized"));
        // The client's secret must stay out of the log, even when the daemon rejects it.
        EXPECT_FALSE(log.contains("not-the-secret"));
    }

    Aria2Api api(endpoint(), secret);
    // The gid has the right form but belongs to no task, so the error comes from the lookup and
    // not from parsing.
    const auto unknown = runTask(api.pause(QStringLiteral("ffffffffffffffff")));
    ASSERT_TRUE(unknown.errorAs<DomainError>());
    EXPECT_EQ(unknown.errorAs<DomainError>()->domain(), "Aria2Error");
    EXPECT_EQ(unknown.errorAs<DomainError>()->code(), 1);
    EXPECT_EQ(unknown.errorAs<DomainError>()->localizedDescription(), "GID ffffffffffffffff is not found");
}

TEST_F(Aria2ApiDaemon, AtMostAHundredWaitingTasksAreListedAfterTheActiveOne)
{
    // With one download at a time, the first task added runs and the rest queue in the order they
    // were added.
    start(secret, {QStringLiteral("--max-concurrent-downloads=1")});
    Aria2Api api(endpoint(), secret);
    QStringList gids;
    // 151 tasks give one active and 150 waiting. The list should hold 1 + 100 = 101 of them,
    // leaving the last 50 out.
    for (int i = 0; i < 151; ++i) {
        const auto added = runTask(api.addUri(files.url(QStringLiteral("/slow/%1.bin").arg(i)), {}));
        ASSERT_TRUE(added.value) << "task " << i << ": " << added.errorText();
        gids.append(*added.value);
    }
    const auto list = waitForList(
        api, [](const auto& tasks) { return !tasks.isEmpty() && tasks.front().status == "active"; });
    ASSERT_EQ(list.size(), 101);
    // This relies on the first task still trickling when the list is read; had it finished, the
    // second would be the active one.
    EXPECT_EQ(list.front().gid, gids.front());
    for (int i = 1; i < 101; ++i) {
        // The active task takes index 0, so list index and order of adding agree: list[1] is the
        // second task added and list[100] the 101st.
        EXPECT_EQ(list[i].gid, gids[i]) << i;
        EXPECT_EQ(list[i].downloadStatus(), Aria2DownloadStatus::waiting) << i;
    }
}

// A torrent of `count` files of 1 KiB, named "Big Archive", whose trackers are nowhere.
QByteArray torrentOf(int count)
{
    // A bencoded string is its length in bytes, a colon and the bytes: "Season 01" becomes
    // "9:Season 01".
    const auto text = [](const QByteArray& bytes) { return QByteArray::number(bytes.size()) + ':' + bytes; };
    QByteArray files = "l";
    for (int i = 0; i < count; ++i)
        files += "d6:lengthi1024e4:pathl" + text("Season 01") +
                 text(QStringLiteral("Episode %1 - A Title Long Enough.mkv")
                          .arg(i, 5, 10, QLatin1Char('0'))
                          .toUtf8()) +
                 "ee";
    // Closes the list opened by "l". Each entry before it ended with "ee", one for its path list
    // and one for its dictionary.
    files += "e";
    const qint64 pieceLength = 4 * 1024 * 1024;
    // Rounds up to whole pieces: 20,000 files of 1,024 bytes are 20,480,000 bytes, which takes 5
    // pieces of 4,194,304.
    const qint64 pieces = (qint64(count) * 1024 + pieceLength - 1) / pieceLength;
    // Bencoded dictionaries need their keys in sorted order, here announce, info and, inside info,
    // files, name, piece length, pieces. The piece hashes are 20 zero bytes each: the length has
    // to match the piece count, but no content is ever checked against them.
    return "d8:announce" + text("http://127.0.0.1:9/announce") + "4:infod5:files" + files + "4:name" +
           text("Big Archive") + "12:piece lengthi" + QByteArray::number(pieceLength) + "e6:pieces" +
           text(QByteArray(int(pieces) * 20, '\0')) + "ee";
}

// The lists ask for what a row shows and leave the files out: a torrent names itself, and
// only a task without a torrent name gets its files, apart. Unasked, aria2 would send every
// file of the torrent at every refresh.
TEST_F(Aria2ApiDaemon, ListsAskForWhatRowsShowAndFilesOnlyWhereTheyName)
{
    start(secret);
    Aria2Api api(endpoint(), secret);

    // Added paused, the torrent stays in the waiting list and starts no transfer. The empty array
    // is the list of web addresses, which must be there for the options to come third.
    const QByteArray added = answerTo("aria2.addTorrent", {QString::fromLatin1(torrentOf(20'000).toBase64()),
                                                           QJsonArray(), QJsonObject{{"pause", "true"}}});
    const QString torrent = QJsonDocument::fromJson(added)["result"].toString();
    ASSERT_EQ(torrent.size(), 16) << added.constData();
    const QString gid = runTask(api.addUri(files.url("/slow/keys.mkv"), {})).value.value_or(QString());
    ASSERT_FALSE(gid.isEmpty());

    // Waiting for speed makes sure the second task has left the waiting list, which is read below
    // and must hold the torrent alone.
    const auto list = waitForList(api, [&](const auto& tasks) {
        return find(tasks, torrent) && find(tasks, gid) && find(tasks, gid)->downloadSpeedBytes() > 0;
    });
    ASSERT_TRUE(find(list, torrent) && find(list, gid));
    EXPECT_EQ(find(list, torrent)->displayName(), "Big Archive");
    EXPECT_EQ(find(list, torrent)->downloadStatus(), Aria2DownloadStatus::paused);
    EXPECT_TRUE(find(list, torrent)->files.isEmpty());
    EXPECT_EQ(find(list, gid)->displayName(), "keys.mkv");
    EXPECT_EQ(find(list, gid)->files.size(), 1);
    EXPECT_EQ(find(list, gid)->dir, downloads.path());

    // The waiting list as the client asks for it, and unasked.
    const QByteArray asked =
        answerTo("aria2.tellWaiting", {0, 100, QJsonArray::fromStringList(Aria2Api::listedKeys())});
    // The same call without a key list returns every field, including an entry for each of the
    // 20,000 files. The lower bound of 2 MiB comes to about 105 bytes per file.
    const QByteArray unasked = answerTo("aria2.tellWaiting", {0, 100});
    EXPECT_LT(asked.size(), 4 * 1024) << asked.size();
    EXPECT_GT(unasked.size(), 2 * 1024 * 1024) << unasked.size();
    const QJsonArray tasks = QJsonDocument::fromJson(asked)["result"].toArray();
    ASSERT_EQ(tasks.size(), 1);
    const QStringList keys = tasks.first().toObject().keys();
    // Checked in two halves because aria2 leaves out keys that don't apply to a task: nothing
    // beyond the requested keys may arrive, and the keys named below must.
    for (const QString& key : keys)
        EXPECT_TRUE(Aria2Api::listedKeys().contains(key)) << key.toStdString();
    for (const char* key : {"gid", "status", "totalLength", "completedLength", "downloadSpeed", "dir",
                            "connections", "bittorrent"})
        EXPECT_TRUE(keys.contains(key)) << key;

    // A task gone between the list and its files keeps no files, and the others keep theirs.
    const auto files = runTask(api.getFiles({QStringLiteral("ffffffffffffffff"), gid}));
    ASSERT_TRUE(files.value) << files.errorText();
    ASSERT_EQ(files.value->size(), 2);
    // Results keep the order of the gids asked for, so the unknown one holds an empty optional at
    // index 0 and the real one follows at index 1.
    EXPECT_FALSE(files.value->at(0));
    ASSERT_TRUE(files.value->at(1));
    EXPECT_EQ(files.value->at(1)->size(), 1);
}

// A link with mirrors: aria2 lists every address of its file, and the row keeps of its files the
// one that names it, with one address.
TEST_F(Aria2ApiDaemon, ARowKeepsOfItsFilesWhatNamesIt)
{
    start(secret);
    Aria2Api api(endpoint(), secret);
    // The three addresses end in the same file name, so the expected display name doesn't depend
    // on which one the client keeps. Paused, the task doesn't start on them.
    const QByteArray added = answerTo(
        "aria2.addUri", {QJsonArray{files.url("/slow/a/mirrored.mkv"), files.url("/slow/b/mirrored.mkv"),
                                    files.url("/slow/c/mirrored.mkv")},
                         QJsonObject{{"pause", "true"}}});
    const QString gid = QJsonDocument::fromJson(added)["result"].toString();
    ASSERT_EQ(gid.size(), 16) << added.constData();
    const QJsonArray allFiles =
        QJsonDocument::fromJson(answerTo("aria2.getFiles", {gid}))["result"].toArray();
    ASSERT_EQ(allFiles.size(), 1);
    // The daemon itself reports three addresses, so the single one found in the row below is the
    // client's reduction.
    EXPECT_EQ(allFiles.first()["uris"].toArray().size(), 3);

    const auto list = waitForList(api, [&](const auto& tasks) { return find(tasks, gid) != nullptr; });
    const Aria2Download* task = find(list, gid);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->displayName(), "mirrored.mkv");
    ASSERT_EQ(task->files.size(), 1);
    ASSERT_TRUE(task->files.front().uris);
    EXPECT_EQ(task->files.front().uris->size(), 1);
}

TEST_F(Aria2ApiDaemon, ConnectFollowsTheDaemonWithAndWithoutASecret)
{
    start(QString());
    Aria2Api api(endpoint(), std::nullopt);
    EXPECT_FALSE(api.isConnected());
    // Expected texts go through the same translation keys, so the test holds in whichever language
    // is loaded.
    EXPECT_EQ(api.connectionStatus(), QCoreApplication::translate("Orvane", "aria2.connection.notConnected"));
    {
        log::CaptureSink log;
        EXPECT_EQ(runTask(api.connect()).value, true);
        // The text stops after "1." so that it matches any 1.x release of aria2.
        EXPECT_TRUE(log.contains("Connected to aria2c, version: 1."));
    }
    EXPECT_TRUE(api.isConnected());
    EXPECT_EQ(api.connectionStatus(), QCoreApplication::translate("Orvane", "aria2.connection.connected"));

    // The client isn't told of the stop. The next connect() finds the port closed, and has to turn
    // the earlier connected state into a failed one.
    daemon->stop();
    EXPECT_EQ(runTask(api.connect()).value, false);
    EXPECT_FALSE(api.isConnected());
    const QString reason = URLError(URLError::Code::cannotConnectToHost).localizedMessage();
    EXPECT_EQ(api.connectionStatus(),
              QCoreApplication::translate("Orvane", "aria2.connection.failed").arg(reason));

    // Disconnecting also clears the failure text, returning the status to what it was before the
    // first connect().
    api.disconnect();
    EXPECT_EQ(api.connectionStatus(), QCoreApplication::translate("Orvane", "aria2.connection.notConnected"));
}

} // namespace
} // namespace orvane
