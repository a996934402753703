// Playlists fetched from a local server: retries with their waits, failures in the user's
// words, bounds on time and size, and addresses that are never fetched.

#include "core/RunTask.h"

#include "iptv/M3UParser.h"

#include "support/FixtureHttpServer.h"
#include "support/LanguageScope.h"
#include "support/RecordedWaits.h"

#include <gtest/gtest.h>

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
    server.on("GET", "/large.m3u", Response::make(200, playlist + QByteArray(4096, '#')));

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
        {"larger than allowed, not retried", server.url("/large.m3u").toString(), "网络错误", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordedWaits recorded;
        auto options = recorded.options();
        options.requestTimeout = 300ms;
        options.maxBodySize = 1024;
        const auto outcome = test::runTask(M3UParser::parsePlaylist(row.url, options));
        const auto error = outcome.errorAs<M3UParserError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), M3UParserError::Case::networkError);
        EXPECT_EQ(error->message(), row.message);
        EXPECT_TRUE(error->localizedDescription().contains(row.message));
        EXPECT_EQ(server.requestsTo(QUrl(row.url).path().toUtf8()).size(), row.requests);
    }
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
}
