// The IPTV service against playlists on a local server and a real store file.

#include "IPTVStoreFixture.h"

#include "core/RunTask.h"
#include "core/platform/Log.h"
#include "iptv/IPTVErrorHandler.h"
#include "iptv/IPTVService.h"
#include "iptv/M3UParser.h"
#include "support/FixtureHttpServer.h"
#include "support/LanguageScope.h"
#include "support/LoadScale.h"

#include <atomic>

using namespace orvane;
using namespace std::chrono_literals;
using test::FixtureHttpServer;
using Response = FixtureHttpServer::Response;

namespace {

// Builds M3U text with one entry per name, all in group G, each address ending in the name. Equal
// names therefore give identical entries, address included. Names go in unescaped, so keep them
// free of commas, line breaks and characters a URL would not take.
QByteArray playlistOf(const QStringList& names)
{
    QByteArray text = "#EXTM3U\n";
    for (const QString& name : names)
        text += "#EXTINF:-1 group-title=\"G\"," + name.toUtf8() + "\nhttp://127.0.0.1/live/" + name.toUtf8() +
                "\n";
    return text;
}

// Members are destroyed in reverse order of declaration, so the service goes before the server it
// downloads from; keep server above service. The log sink exists from construction on, so it also
// sees what SetUp logs.
class IPTVServiceTest : public test::IPTVStoreFixture
{
protected:
    // The base has to run first: the service is built on *manager, which must exist before it is
    // dereferenced here.
    void SetUp() override
    {
        IPTVStoreFixture::SetUp();
        NetworkUtility::FetchOptions options;
        // Failed attempts are retried at once; the waits themselves are the download's tests'.
        options.sleep = [](std::chrono::milliseconds, std::stop_token) -> QCoro::Task<void> { co_return; };
        // Keeps a request without an answer short. A test that holds an answer back has to release
        // it within this time.
        options.requestTimeout = 2s;
        service = std::make_unique<IPTVService>(*manager, options);
    }

    // Registers the body under the path and returns the absolute address. Serving the same path
    // again replaces the earlier answer, which is how the refresh tests change a playlist after
    // its source was added.
    QString serve(const QByteArray& path, const QByteArray& body)
    {
        server.on("GET", path, Response::make(200, body, "audio/x-mpegurl"));
        return server.url(QString::fromUtf8(path)).toString();
    }

    // Gives the service error a task ended with, or nothing if it ended otherwise, so callers
    // assert on the result before dereferencing it. An unfinished task is recorded as a test
    // failure but does not stop the test.
    template <typename T>
    static std::optional<IPTVServiceError> failure(const test::TaskOutcome<T>& outcome)
    {
        EXPECT_TRUE(outcome.finished);
        return outcome.template errorAs<IPTVServiceError>();
    }

    FixtureHttpServer server;
    std::unique_ptr<IPTVService> service;
    log::CaptureSink logs;
};

} // namespace

// The playlist lists B before A while the reads expect A before B, so a result in playlist order
// would fail here.
TEST_F(IPTVServiceTest, AddingStoresTheSourceWithItsChannels)
{
    const QString url = serve("/list.m3u", playlistOf({"B", "A"}));
    const auto added = test::runTask(service->addDataSource(" Mine ", url));
    // The streamed part is evaluated just when the assertion fails, so the optional error is not
    // dereferenced after a successful add.
    ASSERT_TRUE(added.value) << failure(added)->debugDescription().toStdString();

    const auto sources = test::runTask(service->getAllDataSources()).value.value();
    ASSERT_EQ(sources.size(), 1);
    // The name is stored as given, with its outer spaces, although a name made of nothing but
    // whitespace is refused.
    EXPECT_EQ(sources.first()->name, " Mine ");
    EXPECT_EQ(sources.first()->url, url);
    EXPECT_TRUE(sources.first()->isEnabled);
    EXPECT_EQ(names(test::runTask(service->getAllChannels()).value.value()), (QStringList{"A", "B"}));
    EXPECT_EQ(test::runTask(service->getAllCategories()).value, QStringList{"G"});
    EXPECT_EQ(names(test::runTask(service->getChannels("G")).value.value()), (QStringList{"A", "B"}));
    // A lower-case query has to find the upper-case name.
    EXPECT_EQ(names(test::runTask(service->searchChannels("b")).value.value()), QStringList{"B"});
    // The probe counts rows in the store itself, so this checks what was written and not just what
    // the service reports.
    EXPECT_EQ(probe().count("IPTVChannel"), 2);
    EXPECT_TRUE(logs.contains("Successfully added data source:  Mine  with 2 channels"));

    // A header alone is a playlist too: the source is stored without channels.
    const QString empty = serve("/empty.m3u", "#EXTM3U\n");
    ASSERT_TRUE(test::runTask(service->addDataSource("Empty", empty)).value);
    EXPECT_TRUE(logs.contains("Successfully added data source: Empty with 0 channels"));
    EXPECT_EQ(probe().count("IPTVDataSource"), 2);
}

TEST_F(IPTVServiceTest, RefusedAddsDownloadNothing)
{
    const QString url = serve("/list.m3u", playlistOf({"A"}));
    ASSERT_TRUE(test::runTask(service->addDataSource("Mine", url)).value);
    // The valid add above made a request of its own; clearing it lets the count below cover the
    // refused adds alone.
    server.clearRequests();

    // The blank name comes with an address that is already stored, yet invalidUrl is expected, so
    // the name has to be checked before the search for duplicates. The others lack a scheme, have
    // one that is not for the web, or are empty.
    const std::pair<QString, QString> refused[] = {
        {" \n\t", url},
        {"Name", "127.0.0.1/list.m3u"},
        {"Name", "file:///etc/passwd"},
        {"Name", ""},
    };
    for (const auto& [name, address] : refused) {
        const auto error = failure(test::runTask(service->addDataSource(name, address)));
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, IPTVServiceError::invalidUrl());
    }
    const auto duplicate = failure(test::runTask(service->addDataSource("Again", url)));
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(*duplicate, IPTVServiceError::duplicateDataSource());
    // All five refusals, the duplicate included, have to be decided before a download starts.
    EXPECT_EQ(server.requestCount(), 0);

    // Only the exact text counts as the same address.
    server.on("GET", "/list.m3u/", Response::make(200, playlistOf({"A"})));
    EXPECT_TRUE(test::runTask(service->addDataSource("Slash", url + "/")).value);
    EXPECT_EQ(probe().count("IPTVDataSource"), 2);
}

// Both adds start while the store is empty, so a duplicate check made before the download lets
// both through. Just a further check, after the download and before storing, can refuse the later
// one.
TEST_F(IPTVServiceTest, OverlappingAddsOfOneAddressStoreOneSource)
{
    test::HeldAnswer held(Response::make(200, playlistOf({"A"})));
    server.on("GET", "/slow.m3u", held.handler());
    const QString url = server.url("/slow.m3u").toString();

    auto first = std::make_shared<test::TaskOutcome<void>>();
    auto second = std::make_shared<test::TaskOutcome<void>>();
    auto firstRun = test::detail::settle(service->addDataSource("One", url), first);
    auto secondRun = test::detail::settle(service->addDataSource("Two", url), second);
    // Both requests must have arrived before the answer is released. Otherwise the first add could
    // finish early and the second be refused up front, and the overlap would go untested.
    ASSERT_TRUE(server.waitForRequests(2));
    held.release();
    ASSERT_TRUE(test::waitUntil([&] { return first->finished && second->finished; }));

    // One add has to win, but which one is left open, since the order in which the two answers are
    // handled is not fixed.
    EXPECT_EQ(bool(first->value) + bool(second->value), 1);
    const auto refused = (first->value ? second : first)->errorAs<IPTVServiceError>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, IPTVServiceError::duplicateDataSource());
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
    EXPECT_EQ(probe().count("IPTVChannel"), 1);
}

TEST_F(IPTVServiceTest, AFailedAddLeavesNothingBehind)
{
    const QString url = serve("/list.m3u", playlistOf({"A", "B"}));
    // The refusal covers the channel table alone, so the source's own row may already be written
    // when the add fails and has to be undone with it.
    refuseInsertsInto("IPTVChannel");
    const auto error = failure(test::runTask(service->addDataSource("Mine", url)));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), IPTVServiceError::Case::databaseError);
    // The reason reported by the store has to survive into the service's error.
    EXPECT_TRUE(error->message().contains("disk full"));
    EXPECT_TRUE(test::runTask(service->getAllDataSources()).value->isEmpty());

    // Neither the source nor its channels come back with the next save.
    allowInsertsInto("IPTVChannel");
    const QString other = serve("/other.m3u", playlistOf({"C"}));
    // This save would also write anything the failed add had left pending. With leftovers the
    // channel names below would read like A,B,C instead of C.
    ASSERT_TRUE(test::runTask(service->addDataSource("Other", other)).value);
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
    EXPECT_EQ(probe().value(R"(SELECT group_concat("name") FROM "IPTVChannel")"), "C");

    // A playlist that cannot be read is a parsing error, and nothing is stored either.
    const QString broken = serve("/broken.m3u", "just text\n");
    // The text has no #EXTM3U header, so the parser reports an invalid format, and the service
    // passes that message on inside its own parsing error.
    const auto parsing = failure(test::runTask(service->addDataSource("Broken", broken)));
    ASSERT_TRUE(parsing);
    EXPECT_EQ(*parsing,
              IPTVServiceError::parsingError(M3UParserError::invalidFormat().localizedDescription()));
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
}

TEST_F(IPTVServiceTest, AHostilePlaylistIsStoredWithinBoundsAndAnOversizeOneNotAtAll)
{
    // A name of a mebibyte (as good as one of hundreds), an address past the bound, and
    // control characters in a name and a group.
    const qsizetype bound = M3UParser::maxFieldSize;
    const QByteArray hostile = "#EXTM3U\n#EXTINF:-1 group-title=\"G\"," + QByteArray(1024 * 1024, 'n') +
                               "\nhttp://127.0.0.1/long-name\n#EXTINF:-1,Lost\nhttp://127.0.0.1/" +
                               QByteArray(bound, 'a') +
                               "\n#EXTINF:-1 group-title=\"\x1b]0;title\x07News\",\x1b[2JClear\x7f\x01\n"
                               "http://127.0.0.1/clear\n";
    const QString url = serve("/hostile.m3u", hostile);
    ASSERT_TRUE(test::runTask(service->addDataSource("Hostile", url)).value);
    EXPECT_EQ(probe().count("IPTVChannel"), 2);
    // The name is cut to exactly the bound, not dropped and not shortened further.
    EXPECT_EQ(probe().value(R"(SELECT max(length("name")) FROM "IPTVChannel")").toLongLong(), bound);
    // Control characters are removed one by one, not as whole terminal sequences, so the printable
    // rest of the escape stays: ESC [2JClear becomes [2JClear. The group in the next check follows
    // the same rule.
    EXPECT_EQ(probe().value(R"(SELECT "name" FROM "IPTVChannel" WHERE "streamUrl" LIKE '%clear')"),
              "[2JClear");
    EXPECT_EQ(test::runTask(service->getAllCategories()).value, (QStringList{"G", "]0;titleNews"}));
    // A raw escape or bell in a log line would act on the terminal showing it, so names taken from
    // a playlist must reach the log without them.
    for (const QString& line : logs.entries())
        EXPECT_FALSE(line.contains(QChar(0x1b)) || line.contains(QChar(0x07))) << line.toStdString();

    // A body past the bound is refused as what it is, and nothing is stored.
    const test::LanguageScope chinese(UiLanguage::Language::Chinese);
    NetworkUtility::FetchOptions small;
    small.maxBodySize = 64 * 1024;
    // A second service on the same manager, so the small bound applies to this download alone. The
    // body is a valid playlist padded by 128 KiB against a limit of 64 KiB, so size is the reason
    // it fails.
    IPTVService bounded(*manager, small);
    const QString large = serve("/large.m3u", playlistOf({"A"}) + QByteArray(128 * 1024, '#'));
    const auto refused = failure(test::runTask(bounded.addDataSource("Large", large)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), IPTVServiceError::Case::parsingError);
    // The kind is the general parsing error, yet the alert must still tell an oversize playlist
    // from an unreadable one.
    EXPECT_EQ(IPTVErrorHandler::alertInfo(*refused).title, "播放列表太大");
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
}

TEST_F(IPTVServiceTest, ARefreshKeepsTheIdentifiersOfUnchangedChannels)
{
    // A appears twice with the same address and both entries are kept, so the refresh has to match
    // duplicates one for one.
    const QString url = serve("/list.m3u", playlistOf({"A", "B", "A"}));
    ASSERT_TRUE(test::runTask(service->addDataSource("Mine", url)).value);
    auto source = manager->dataSources().first();
    const auto before = manager->channels();
    ASSERT_EQ(names(before), (QStringList{"A", "A", "B"}));
    // Set far back so that the refresh time is later even if adding and refreshing fall into the
    // same millisecond.
    source->updatedAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

    // From A, B, A to A, C: one A keeps its row, the other A and B go, and C is new.
    serve("/list.m3u", playlistOf({"A", "C"}));
    ASSERT_TRUE(test::runTask(service->refreshDataSource(source)).value);
    const auto after = manager->channels();
    ASSERT_EQ(names(after), (QStringList{"A", "C"}));
    // The manager's list and the source's own list have to agree on the surviving channel.
    EXPECT_EQ(after[0]->id, source->allChannels().first()->id);
    // Either of the two equal rows may be the one that survives.
    EXPECT_TRUE(after[0]->id == before[0]->id || after[0]->id == before[1]->id);
    // The channels are sorted by name, so before[2] is B. C must get an identifier of its own and
    // not take over the one of the channel it replaces.
    EXPECT_NE(after[1]->id, before[2]->id);
    EXPECT_GT(source->updatedAt, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(probe().count("IPTVChannel"), 2);
    EXPECT_TRUE(logs.contains("Successfully refreshed data source: Mine with 2 channels"));
}

TEST_F(IPTVServiceTest, RefreshingAllSkipsDisabledSourcesAndNamesEveryFailure)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    ASSERT_TRUE(test::runTask(service->addDataSource("A", serve("/a.m3u", playlistOf({"a"})))).value);
    ASSERT_TRUE(test::runTask(service->addDataSource("B", serve("/b.m3u", playlistOf({"b"})))).value);
    ASSERT_TRUE(test::runTask(service->addDataSource("Off", serve("/off.m3u", playlistOf({"o"})))).value);
    ASSERT_TRUE(test::runTask(service->addDataSource("Ok", serve("/ok.m3u", playlistOf({"k"})))).value);
    // Picks the third source by position; the next line makes sure that it is Off.
    manager->toggleDataSource(manager->dataSources()[2]);
    ASSERT_EQ(manager->dataSources()[2]->name, "Off");

    // Every playlist changes after the adds. An o left in place then shows that Off was skipped,
    // and k2 shows that the failures of A and B did not stop the sources after them.
    server.on("GET", "/a.m3u", Response::make(404));
    server.on("GET", "/b.m3u", Response::make(200, "not a playlist"));
    serve("/off.m3u", playlistOf({"o2"}));
    serve("/ok.m3u", playlistOf({"k2"}));
    const auto error = failure(test::runTask(service->refreshAllDataSources()));
    ASSERT_TRUE(error);
    // A playlist that could not be downloaded is told as the download's failure; one that
    // is none as a parse error.
    const QString a = "网络错误: 服务器回答 404：找不到该地址";
    const QString b = IPTVServiceError::parsingError(M3UParserError::invalidFormat().localizedDescription())
                          .localizedDescription();
    // The summary is a networkError even though B failed in parsing. It has one line per failed
    // source, in the order they were added.
    EXPECT_EQ(*error, IPTVServiceError::networkError("部分数据源刷新失败:\nA: " + a + "\nB: " + b));
    // The expected text for B is built from the error classes themselves, so its prefix is checked
    // separately against a literal.
    EXPECT_TRUE(b.startsWith("解析错误: "));
    // A source whose refresh fails keeps the channels it had.
    EXPECT_EQ(names(manager->channels()), (QStringList{"a", "b", "k2", "o"}));

    // Refreshed directly, a disabled source is refreshed all the same.
    ASSERT_TRUE(test::runTask(service->refreshDataSource(manager->dataSources()[2])).value);
    EXPECT_EQ(names(manager->channels()), (QStringList{"a", "b", "k2", "o2"}));

    // Cleared so that the entry checked below comes from the background run. A and B still answer
    // badly, so that run fails again, and its failure is looked for in the log.
    logs.clear();
    test::runTask(service->backgroundRefresh());
    EXPECT_TRUE(logs.contains("Background refresh failed: networkError(\"部分数据源刷新失败:"));
}

TEST_F(IPTVServiceTest, ValidationNeedsChannelsAndLogsNoPlaylistPath)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    const QString good = serve("/good.m3u", playlistOf({"A"}));
    const QString headerOnly = serve("/header.m3u", "#EXTM3U\n");
    server.on("GET", "/secret/list.m3u", Response::make(403));
    const QString secret = server.url("/secret/list.m3u").toString() + "?token=hunter2&user=me";

    EXPECT_TRUE(test::runTask(service->validateDataSourceUrl(good)).value.value());
    // Stricter than adding: a playlist with a header and no channels can be stored as a source but
    // does not validate.
    EXPECT_FALSE(test::runTask(service->validateDataSourceUrl(headerOnly)).value.value());
    // A bad address is answered with false, not with an error. Calling value() on an empty
    // optional would throw, so a task that failed would fail the test too.
    EXPECT_FALSE(test::runTask(service->validateDataSourceUrl("not a url")).value.value());
    EXPECT_FALSE(test::runTask(service->validateDataSourceUrl(secret)).value.value());
    // Just the scheme, host and port of the address may be logged; path and query can carry
    // credentials.
    EXPECT_TRUE(logs.contains(
        QStringLiteral("URL validation failed for http://127.0.0.1:%1: networkError(\"服务器响应错误\")")
            .arg(server.port())));
    for (const QString& entry : logs.entries()) {
        EXPECT_FALSE(entry.contains("secret") || entry.contains("hunter2") || entry.contains("list.m3u"))
            << entry.toStdString();
    }
    EXPECT_EQ(probe().count("IPTVDataSource"), 0);
}

TEST_F(IPTVServiceTest, StatsCleanupAndDeletion)
{
    // An empty store gives zero counts and no date, and refreshing it counts as success.
    EXPECT_EQ(test::runTask(service->getDataSourceStats()).value, (IPTVDataSourceStats{0, 0, std::nullopt}));
    ASSERT_TRUE(test::runTask(service->refreshAllDataSources()).value);

    test::runTask(service->cleanupOrphanedChannels());
    // With nothing to remove, the cleanup writes no message.
    EXPECT_FALSE(logs.contains("Cleaned up"));

    ASSERT_TRUE(test::runTask(service->addDataSource("A", serve("/a.m3u", playlistOf({"a1", "a2"})))).value);
    ASSERT_TRUE(test::runTask(service->addDataSource("B", serve("/b.m3u", playlistOf({"b"})))).value);
    auto a = manager->dataSources()[0];
    auto b = manager->dataSources()[1];
    a->updatedAt = QDateTime::fromMSecsSinceEpoch(5000, Qt::UTC);
    b->updatedAt = QDateTime::fromMSecsSinceEpoch(9000, Qt::UTC);
    manager->toggleDataSource(a);
    // Set again after the toggle, so that B holds this time whatever the toggle did to it.
    b->updatedAt = QDateTime::fromMSecsSinceEpoch(9000, Qt::UTC);
    const auto stats = test::runTask(service->getDataSourceStats()).value.value();
    EXPECT_EQ(stats.total, 2);
    EXPECT_EQ(stats.enabled, 1);
    // A is disabled by now, yet its time is the one reported, so disabled sources count towards
    // the last update.
    EXPECT_EQ(stats.lastUpdate, a->updatedAt);

    // Written straight into the store without a source, so the manager has not been told of it;
    // the cleanup has to find it there.
    ASSERT_TRUE(probe().execute(R"(INSERT INTO "IPTVChannel" ("id", "name") VALUES ('o', 'orphan'))"));
    ASSERT_TRUE(test::runTask(service->cleanupOrphanedChannels()).value);
    EXPECT_TRUE(logs.contains("Cleaned up 1 orphaned channels"));
    // The three channels that belong to sources, a1, a2 and b, stay.
    EXPECT_EQ(probe().count("IPTVChannel"), 3);

    ASSERT_TRUE(test::runTask(service->deleteDataSource(a)).value);
    EXPECT_EQ(names(test::runTask(service->getAllChannels()).value.value()), QStringList{"b"});
    EXPECT_EQ(names(manager->dataSources()), QStringList{"B"});
    EXPECT_TRUE(logs.contains("Successfully deleted data source: A"));
    EXPECT_EQ(probe().count("IPTVChannel"), 1);

    // A source deleted while its playlist downloads gets no channels.
    test::HeldAnswer held(Response::make(200, playlistOf({"late"})));
    server.on("GET", "/b.m3u", held.handler());
    // Earlier adds have already raised the count, so the wait below is for one request more than
    // this.
    const qsizetype requests = server.requestCount();
    auto refresh = std::make_shared<test::TaskOutcome<void>>();
    auto running = test::detail::settle(service->refreshDataSource(b), refresh);
    ASSERT_TRUE(server.waitForRequests(requests + 1));
    // The order matters: the request has arrived, the source is deleted, and then the answer is
    // released. The refresh has to look for its source again after the download, before it stores
    // anything.
    ASSERT_TRUE(test::runTask(service->deleteDataSource(b)).value);
    held.release();
    ASSERT_TRUE(test::waitUntil([&] { return refresh->finished; }));
    const auto error = refresh->errorAs<IPTVServiceError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, IPTVServiceError::dataSourceNotFound());
    EXPECT_EQ(probe().count("IPTVChannel"), 0);
}

// One refresh of every source reads, keeps and waits within one bound over them all: the
// sources it does not reach, or whose new list would take it past its channels, keep their
// stored channels whole, and the failure names them.
TEST_F(IPTVServiceTest, RefreshingAllStaysWithinOneBoundAndKeepsTheSourcesItDoesNotReach)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    const QMap<QString, QStringList> fresh{
        {"A", {"a2", "a3"}}, {"B", {"b2", "b3"}}, {"C", {"c2", "c3"}}, {"D", {"d2"}}};
    // A, B and C each have two names of two letters, so this size holds for all three.
    const qint64 playlistBytes = playlistOf(fresh["A"]).size();
    // Each download takes a second on the refresh's own clock.
    auto elapsed = std::make_shared<std::atomic<qint64>>(0);
    const ListingLimits::Clock clock = [elapsed] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(*elapsed));
    };
    const struct
    {
        const char* what;
        // A playlist of two channels takes 118 bytes, so the first case allows 295. A and B use
        // 236, and C would make it 354. D's 63 bytes would not fit either: 236 + 63 = 299.
        qint64 maxBytes;
        // With a limit of 5, A and B bring 4 and C would make 6, so C is passed over. D adds one
        // and lands exactly on 5, which is still allowed. The old channel that C keeps is not
        // counted.
        qint64 maxChannels;
        // After two downloads of one second each the clock stands at 2000 ms, and reaching the
        // deadline already counts as having used it up.
        std::chrono::milliseconds deadline;
        // Expected names over all sources, sorted. One without a digit is the channel stored
        // before the refresh.
        QStringList channels;
        QStringList notRefreshed;
    } cases[] = {
        {"bytes: the third playlist goes past them",
         2 * playlistBytes + playlistBytes / 2,
         100,
         1h,
         {"a2", "a3", "b2", "b3", "c", "d"},
         {"C", "D"}},
        {"channels: the third list would go past them, the fourth fits",
         1 << 20,
         5,
         1h,
         {"a2", "a3", "b2", "b3", "c", "d2"},
         {"C"}},
        {"time: two downloads take it all", 1 << 20, 100, 2s, {"a2", "a3", "b2", "b3", "c", "d"}, {"C", "D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, since deleting changes the manager's own list during the loop.
        const auto stored = manager->dataSources();
        for (const auto& source : stored)
            ASSERT_TRUE(test::runTask(service->deleteDataSource(source)).value);
        // QMap returns its keys sorted, so the sources are added, and later refreshed, in the
        // order A to D that the cases count on.
        for (const QString& name : fresh.keys()) {
            const QByteArray path = "/" + name.toUtf8() + ".m3u";
            ASSERT_TRUE(
                test::runTask(service->addDataSource(name, serve(path, playlistOf({name.toLower()})))).value);
            const QByteArray body = playlistOf(fresh[name]);
            // Registered after the add, so the add still gets the old list. The body is captured
            // by value because the handler outlives this round of the loop.
            server.on("GET", path, [elapsed, body](const FixtureHttpServer::Request&) {
                *elapsed += 1'000;
                return Response::make(200, body, "audio/x-mpegurl");
            });
        }
        *elapsed = 0;
        ListingLimits limits = IPTVService::defaultRefreshLimits();
        limits.maxBytes = c.maxBytes;
        limits.maxItems = c.maxChannels;
        limits.deadline = c.deadline;
        limits.clock = clock;
        service->setRefreshLimits(limits);

        const auto error = failure(test::runTask(service->refreshAllDataSources()));
        ASSERT_TRUE(error);
        QStringList lines;
        for (const QString& name : c.notRefreshed)
            lines.append(name + ": 本次刷新已达上限,未刷新");
        EXPECT_EQ(*error, IPTVServiceError::networkError("部分数据源刷新失败:\n" + lines.join('\n')));
        EXPECT_EQ(names(manager->channels()), c.channels);
        // Counting the rows as well shows that no partly replaced list was left in the store.
        EXPECT_EQ(probe().count("IPTVChannel"), c.channels.size());
    }
}

// A download still coming at the refresh's deadline is abandoned, and its source keeps what it
// had.
TEST_F(IPTVServiceTest, RefreshingAllAbandonsTheDownloadInFlightAtItsDeadline)
{
    // Downloads that would otherwise wait a minute for a silent server.
    NetworkUtility::FetchOptions patient;
    // The request timeout stays at its default here. With the fixture's two seconds, that timeout
    // and not the refresh's deadline might end the download.
    patient.sleep = [](std::chrono::milliseconds, std::stop_token) -> QCoro::Task<void> { co_return; };
    service = std::make_unique<IPTVService>(*manager, patient);
    ASSERT_TRUE(test::runTask(service->addDataSource("A", serve("/a.m3u", playlistOf({"a"})))).value);
    // Set after the add, which needs a real answer to store its channel.
    server.on("GET", "/a.m3u", Response::stalled());
    ListingLimits limits = IPTVService::defaultRefreshLimits();
    // The clock is not replaced here, so real time passes, scaled for a loaded machine.
    limits.deadline = std::chrono::milliseconds(test::scaledMs(1'000));
    service->setRefreshLimits(limits);

    const auto started = std::chrono::steady_clock::now();
    // The task may run longer than the limit checked below, so a late end is reported by that
    // check and not as an unfinished task.
    const auto error = failure(test::runTask(service->refreshAllDataSources(), test::scaled(30s)));
    ASSERT_TRUE(error);
    // Far from the minute a stalled download may otherwise take.
    EXPECT_LT(std::chrono::steady_clock::now() - started, test::scaled(15s));
    EXPECT_EQ(names(manager->channels()), QStringList{"a"});
}
