// Playlists fetched from a local server: retries with their waits, failures in the user's
// words, bounds on time and size, and addresses that are never fetched.

#include "core/RunTask.h"

#include "iptv/M3UParser.h"

#include "support/FixtureHttpServer.h"
#include "support/LanguageScope.h"
#include "support/PeakMemory.h"
#include "support/RecordedWaits.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

using namespace orvane;
using namespace std::chrono_literals;
using test::FixtureHttpServer;
using Response = FixtureHttpServer::Response;
using Waits = std::vector<std::chrono::milliseconds>;
using test::RecordedWaits;

namespace {

const QByteArray playlist = "#EXTM3U\n#EXTINF:-1 group-title=\"News\",One\nhttp://127.0.0.1/one\n";

} // namespace

TEST(PlaylistDownload, ServerErrorsAreRetriedAfterOneAndFourSeconds)
{
    FixtureHttpServer server;
    server.onSequence("GET", "/list.m3u",
                      {Response::make(500), Response::make(500), Response::make(200, playlist)});
    RecordedWaits recorded;
    const auto outcome =
        test::runTask(M3UParser::parsePlaylist(server.url("/list.m3u").toString(), recorded.options()));
    ASSERT_TRUE(outcome.value) << "failed";
    ASSERT_EQ(outcome.value->size(), 1);
    EXPECT_EQ(outcome.value->first().category, "News");
    EXPECT_EQ(recorded.waits, (Waits{1s, 4s}));
    EXPECT_EQ(server.requestsTo("/list.m3u").size(), 3);
}

TEST(PlaylistDownload, FailuresBecomeNetworkErrorsInTheUsersWords)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    FixtureHttpServer server;
    server.on("GET", "/missing.m3u", Response::make(404, "not here"));
    server.on("GET", "/silent.m3u", Response::stalled());

    struct Row
    {
        const char* what;
        QString url;
        QString message;
        qsizetype requests;
    };
    const Row rows[] = {
        {"not found, three times", server.url("/missing.m3u").toString(), "服务器响应错误", 3},
        {"no data in time", server.url("/silent.m3u").toString(), "连接超时", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordedWaits recorded;
        auto options = recorded.options();
        options.requestTimeout = 300ms;
        const auto outcome = test::runTask(M3UParser::parsePlaylist(row.url, options));
        const auto error = outcome.errorAs<M3UParserError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), M3UParserError::Case::networkError);
        EXPECT_EQ(error->message(), row.message);
        EXPECT_TRUE(error->localizedDescription().contains(row.message));
        EXPECT_EQ(server.requestsTo(QUrl(row.url).path().toUtf8()).size(), row.requests);
    }
}

TEST(PlaylistDownload, ABodyPastTheBoundIsRefusedWhileItDownloads)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    FixtureHttpServer server;
    // One announced as too large, and an endless one (a gibibyte with no length given) that
    // would fill the memory if it were read to its end before being measured.
    server.on("GET", "/announced.m3u", Response::make(200, playlist + QByteArray(4096, '#')));
    Response endless = Response::make(200);
    const QByteArray piece(64 * 1024, '#');
    for (int i = 0; i < 16 * 1024; ++i)
        endless.chunks.append(piece);
    server.on("GET", "/endless.m3u", endless);

    const orvane::test::PeakGrowth peak;
    for (const QString& path : {QStringLiteral("/announced.m3u"), QStringLiteral("/endless.m3u")}) {
        SCOPED_TRACE(path.toStdString());
        RecordedWaits recorded;
        auto options = recorded.options();
        options.maxBodySize = path.startsWith(QLatin1String("/announced")) ? 1024 : 1024 * 1024;
        const auto outcome = test::runTask(M3UParser::parsePlaylist(server.url(path).toString(), options));
        const auto error = outcome.errorAs<M3UParserError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), M3UParserError::Case::tooLarge);
        EXPECT_EQ(error->localizedDescription(), M3UParserError::localizedText("m3u.error.too_large"));
        EXPECT_FALSE(error->localizedDescription().contains("网络"));
        EXPECT_EQ(server.requestsTo(path.toUtf8()).size(), 1);
        EXPECT_TRUE(recorded.waits.empty());
    }
    // Far less than the gibibyte the endless answer would have brought: the endless answer's
    // bound and the pieces in flight.
    EXPECT_LT(peak.bytes(), orvane::test::answerPeakAllowed(1024 * 1024));
    // What playlists may weigh at most, and how the parser's own download reads it.
    EXPECT_EQ(M3UParser::maxPlaylistSize, qint64(256) * 1024 * 1024);
}

TEST(PlaylistDownload, OnlyWebAddressesAreFetched)
{
    FixtureHttpServer server;
    server.setFallback([](const auto&) { return Response::make(200, playlist); });
    const QString rows[] = {
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("ftp://127.0.0.1:%1/list.m3u").arg(server.port()),
        QStringLiteral("127.0.0.1:%1/list.m3u").arg(server.port()),
        QStringLiteral("not an address"),
    };
    for (const QString& url : rows) {
        const auto outcome = test::runTask(M3UParser::parsePlaylist(url));
        const auto error = outcome.errorAs<M3UParserError>();
        ASSERT_TRUE(error) << url.toStdString();
        EXPECT_EQ(error->kind(), M3UParserError::Case::networkError);
        EXPECT_EQ(error->message(), M3UParserError::localizedText("m3u.error.invalid_url"));
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(PlaylistDownload, TheDeclaredCharsetDecidesTheDecoding)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    QStringEncoder gbk("GBK");
    FixtureHttpServer server;
    server.on("GET", "/gbk.m3u",
              Response::make(200, gbk.encode(QStringLiteral("#EXTINF:-1,中央一台\nhttp://127.0.0.1/1\n")),
                             "audio/x-mpegurl; charset=\"GBK\""));
    const auto outcome = test::runTask(M3UParser::parsePlaylist(server.url("/gbk.m3u").toString()));
    ASSERT_TRUE(outcome.value);
    ASSERT_EQ(outcome.value->size(), 1);
    EXPECT_EQ(outcome.value->first().name, "中央一台");

    // A UTF-8 list served as ISO-8859-1 is read as what its bytes are.
    server.on(
        "GET", "/latin1.m3u",
        Response::make(
            200,
            QStringLiteral("#EXTINF:-1,光明频道\nhttp://127.0.0.1/1\n#EXTINF:-1,入门\nhttp://127.0.0.1/2\n")
                .toUtf8(),
            "audio/x-mpegurl; charset=ISO-8859-1"));
    const auto labelled = test::runTask(M3UParser::parsePlaylist(server.url("/latin1.m3u").toString()));
    ASSERT_TRUE(labelled.value);
    ASSERT_EQ(labelled.value->size(), 2);
    EXPECT_EQ(labelled.value->at(0).name, "光明频道");
    EXPECT_EQ(labelled.value->at(1).name, "入门");
}
