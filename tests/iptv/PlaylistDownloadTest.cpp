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

#include <algorithm>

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

// A single-byte label cannot tell a list that is not written in it: every byte reads as some
// character. A UTF-8 list served under one is read as UTF-8, and a genuine one in its charset;
// either way a line ends only where the file breaks it. Read as ISO-8859-5 or -2, byte 0x85
// (in "х" D1 85, "Ņ" C5 85, 光 E5 85 89) was U+0085, a line break: info lines split, their
// tails became addresses and the real addresses channels of their own.
TEST(PlaylistDownload, EverySingleByteLabelReadsTheBytesAsTheyAre)
{
    const QStringList utf8Names{QStringLiteral("Сухой хлеб"), QStringLiteral("Ņ Latvija"),
                                QStringLiteral("光明频道"), QStringLiteral("Хабаровск ТВ")};
    QByteArray utf8 = "#EXTM3U\n";
    for (qsizetype i = 0; i < utf8Names.size(); ++i)
        utf8 += "#EXTINF:-1 group-title=\"" + utf8Names[i].toUtf8() + "\"," + utf8Names[i].toUtf8() +
                "\nhttp://127.0.0.1/live/" + QByteArray::number(i) + ".ts\n";
    ASSERT_TRUE(QByteArrayView(utf8).isValidUtf8());

    struct Row
    {
        const char* label;
        // A genuine list's name: `before`, byte 0x85, `after`; and how the charset reads 0x85 in
        // a name (a C1 control is dropped from names).
        QString before;
        QString after;
        QString byte0x85;
    };
    const Row rows[] = {
        {"ISO-8859-2", QStringLiteral("Łódź"), QStringLiteral("Kraków"), QString()},
        {"ISO-8859-5", QStringLiteral("Сухой"), QStringLiteral("Хлеб"), QString()},
        {"ISO-8859-15", QStringLiteral("Œuvre"), QStringLiteral("€5"), QString()},
        {"windows-1251", QStringLiteral("Сухой"), QStringLiteral("Хлеб"), QStringLiteral("…")},
        {"KOI8-R", QStringLiteral("Сухой"), QStringLiteral("Хлеб"), QStringLiteral("┘")},
        // Read as Windows-1252 is, as browsers read this label.
        {"ISO-8859-1", QStringLiteral("Café"), QStringLiteral("Crème"), QStringLiteral("…")},
    };
    FixtureHttpServer server;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const QByteArray contentType = QByteArray("audio/x-mpegurl; charset=") + row.label;
        server.on("GET", "/utf8.m3u", Response::make(200, utf8, contentType));
        const auto fromUtf8 = test::runTask(M3UParser::parsePlaylist(server.url("/utf8.m3u").toString()));
        ASSERT_TRUE(fromUtf8.value);
        // Every row is checked: a row that fails leaves the others to tell theirs.
        EXPECT_EQ(fromUtf8.value->size(), utf8Names.size());
        for (qsizetype i = 0; i < std::min(fromUtf8.value->size(), utf8Names.size()); ++i) {
            EXPECT_EQ(fromUtf8.value->at(i).name, utf8Names[i]);
            EXPECT_EQ(fromUtf8.value->at(i).category, utf8Names[i]);
            EXPECT_EQ(fromUtf8.value->at(i).streamUrl, QStringLiteral("http://127.0.0.1/live/%1.ts").arg(i));
        }

        QStringEncoder encoder(row.label);
        ASSERT_TRUE(encoder.isValid());
        const QByteArray name = encoder.encode(row.before) + "\x85" + encoder.encode(row.after);
        const QByteArray group = encoder.encode(row.after);
        ASSERT_FALSE(encoder.hasError());
        const QByteArray genuine = "#EXTM3U\n#EXTINF:-1 group-title=\"" + group + "\"," + name +
                                   "\nhttp://127.0.0.1/a\n#EXTINF:-1," + group + "\nhttp://127.0.0.1/b\n";
        ASSERT_FALSE(QByteArrayView(genuine).isValidUtf8());
        server.on("GET", "/genuine.m3u", Response::make(200, genuine, contentType));
        const auto fromCharset =
            test::runTask(M3UParser::parsePlaylist(server.url("/genuine.m3u").toString()));
        ASSERT_TRUE(fromCharset.value);
        EXPECT_EQ(fromCharset.value->size(), 2);
        if (fromCharset.value->size() != 2)
            continue;
        EXPECT_EQ(fromCharset.value->at(0).name, row.before + row.byte0x85 + row.after);
        EXPECT_EQ(fromCharset.value->at(0).category, row.after);
        EXPECT_EQ(fromCharset.value->at(0).streamUrl, "http://127.0.0.1/a");
        EXPECT_EQ(fromCharset.value->at(1).name, row.after);
        EXPECT_EQ(fromCharset.value->at(1).streamUrl, "http://127.0.0.1/b");
    }
}
