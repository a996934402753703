// The page-title fetcher against pages served on 127.0.0.1: the request it sends, which text
// counts as the title and how it is cleaned up, which charset a page is read in, which
// addresses and answers it refuses, and that a huge or stalled page cannot hold it up.

#include "core/RunTask.h"

#include "core/net/URLError.h"
#include "core/net/WebService.h"

#include "support/ClosedPort.h"
#include "support/EndlessServer.h"
#include "support/FixtureHttpServer.h"
#include "support/PeakMemory.h"
#include "support/Wait.h"

#include <QStringEncoder>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

using namespace orvane;
using test::FixtureHttpServer;
using Response = FixtureHttpServer::Response;

namespace {

Response page(const QByteArray& html, QByteArray contentType = "text/html; charset=utf-8")
{
    return Response::make(200, html, std::move(contentType));
}

struct TitleRow
{
    const char* name;
    Response response;
    QString expected;
};

// Serves each row's answer on a path of its own and expects its title.
void expectTitles(std::initializer_list<TitleRow> rows)
{
    FixtureHttpServer server;
    int serial = 0;
    for (const TitleRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray path = "/page" + QByteArray::number(++serial);
        server.on("GET", path, row.response);
        WebService service;
        const auto outcome =
            test::runTask(service.fetchTitle(server.url(QString::fromLatin1(path)).toString()));
        ASSERT_TRUE(outcome.value);
        EXPECT_EQ(*outcome.value, row.expected);
    }
}

} // namespace

TEST(WebService, FetchHTMLSendsTheBrowserHeadersAndAnswersThePageText)
{
    FixtureHttpServer server;
    const QByteArray html = "<html><head><title>Emby</title></head><body>Hello</body></html>";
    server.on("GET", "/", page(html));

    WebService service;
    const auto outcome = test::runTask(service.fetchHTML(server.url().toString()));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(*outcome.value, QString::fromLatin1(html));

    ASSERT_EQ(server.requestCount(), 1);
    const auto request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    // Some servers hide their start page from clients that do not look like a browser.
    EXPECT_EQ(request.header("User-Agent"),
              "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36");
    EXPECT_EQ(request.header("Accept"), "text/html; charset=utf-8");
    EXPECT_EQ(request.header("Content-Type"), "text/html; charset=utf-8");
    // Besides those three, only what the HTTP client itself always sends.
    const std::set<QByteArray> allowed{"host",   "connection",   "accept-encoding", "accept-language",
                                       "accept", "content-type", "user-agent"};
    for (const auto& [name, value] : request.headers)
        EXPECT_TRUE(allowed.contains(name.toLower())) << name.constData() << ": " << value.constData();
    EXPECT_TRUE(request.body.isEmpty());
}

TEST(WebService, TheFirstTitleElementIsAnsweredWithItsEntitiesDecoded)
{
    expectTitles({
        {"plain", page("<html><head><title>Emby</title></head></html>"), "Emby"},
        {"named and numeric entities",
         page("<title>Tom &amp; Jerry &lt;HD&gt; &quot;4K&quot; &#39;x&#39; &#x4E2D;&#25991;</title>"),
         QStringLiteral("Tom & Jerry <HD> \"4K\" 'x' 中文")},
        {"an entity that cannot be decoded stays as written",
         page("<title>a &bogus; b &#xD800; c &#; d & e</title>"), "a &bogus; b &#xD800; c &#; d & e"},
        {"tags in any case, text over several lines", page("<TITLE>\n    My   Media\n    Server\n</Title>"),
         "My Media Server"},
        {"only the first title", page("<title>First</title><title>Second</title>"), "First"},
        {"an empty title", page("<title></title>"), ""},
        {"no title element", page("<html><body>Hello</body></html>"), ""},
        {"a title that never ends", page("<title>Forever and <title>ever"), ""},
    });
}

TEST(WebService, MarkupAndControlCharactersLeaveTheTitleAndLongTitlesAreCut)
{
    // A title made to be costly: markup and references that never close.
    const QByteArray unclosed = QByteArray("&<a<!--").repeated(100'000);
    const QString longText = QString(5'000, u'x');
    // "e" and a combining acute accent are one character on screen.
    const QString accentAtTheCut = QString(199, u'a') + QStringLiteral("e\u0301bc");

    expectTitles({
        {"markup reduced to its text",
         page("<title>My <b>Media</b><!-- the > sign --> <span class=\"x\">Server</span><br/></title>"),
         "My Media Server"},
        {"a less-than that starts no tag, and escaped markup, stay text",
         page("<title>1 < 2 &lt;i&gt;</title>"), "1 < 2 <i>"},
        {"removed markup never joins a less-than into new markup",
         page("<title>a <<b>i>x</i><<!---->/b></<a>i><!-- -<b>-></title>"), "a < i>x< /b></ i><!-- - ->"},
        {"control characters dropped, written or as references",
         page("<title>Bad\x01\x7f Name&#27;s&#x85;\tTab</title>"), "Bad Names Tab"},
        {"a 5,000-character title", page("<title>" + longText.toUtf8() + "</title>"), longText.left(200)},
        {"the cut keeps a character whole", page("<title>" + accentAtTheCut.toUtf8() + "</title>"),
         accentAtTheCut.left(201)},
        {"no space left before a cut-off word", page("<title>" + QByteArray(199, 'a') + " bc</title>"),
         QString(199, u'a')},
        {"markup and references that never close", page("<title>" + unclosed + "</title>"),
         QString::fromLatin1(unclosed.left(200))},
    });
}

TEST(WebService, APageIsReadInTheCharsetItDeclaresOrElseInTheOneItsBytesFit)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16Page = utf16.encode(QStringLiteral("<title>Café 中文</title>"));
    const QByteArray filler(1100, ' ');
    // A UTF-8 page cut off in the middle of a character where reading stops.
    QByteArray cutInACharacter = "<title>Caf\xc3\xa9</title>";
    cutInACharacter +=
        QByteArray(WebService::maxPageBytes - 1 - cutInACharacter.size(), ' ') + "\xe4\xb8\xad";

    expectTitles({
        {"the header's charset", page("<title>\xd6\xd0\xce\xc4</title>", "text/html; charset=GBK"),
         QStringLiteral("中文")},
        {"the header before the meta",
         page("<meta charset=\"utf-8\"><title>Caf\xe9</title>", "text/html; charset=ISO-8859-1"),
         QStringLiteral("Café")},
        {"UTF-8 bytes under a single-byte label",
         page(QStringLiteral("<title>Хлеб Café</title>").toUtf8(), "text/html; charset=windows-1251"),
         QStringLiteral("Хлеб Café")},
        {"none, with UTF-8 bytes", page("<title>Caf\xc3\xa9 \xe4\xb8\xad</title>", "text/html"),
         QStringLiteral("Café 中")},
        {"none, with Latin-1 bytes", page("<title>Caf\xe9 \xa9</title>", "text/html"),
         QStringLiteral("Café ©")},
        {"a charset nobody knows counts as none",
         page("<title>Caf\xc3\xa9</title>", "text/html; charset=bogus"), QStringLiteral("Café")},
        {"a UTF-16 byte-order mark", page(utf16Page, "text/html"), QStringLiteral("Café 中文")},
        {"a UTF-8 byte-order mark before the meta",
         page("\xef\xbb\xbf<meta charset=\"iso-8859-1\"><title>Caf\xc3\xa9</title>", "text/html"),
         QStringLiteral("Café")},
        {"<meta charset>", page("<meta charset='gbk'><title>\xd6\xd0\xce\xc4</title>", "text/html"),
         QStringLiteral("中文")},
        {"<meta http-equiv>",
         page("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"
              "<title>\x93Hi\x94</title>",
              "text/html"),
         QStringLiteral("“Hi”")},
        {"a meta after the first KiB is too late",
         page(filler + "<meta charset=\"gbk\"><title>\xd6\xd0\xce\xc4</title>", "text/html"),
         QStringLiteral("ÖÐÎÄ")},
        {"a meta claiming UTF-16 on a page read byte by byte",
         page("<meta charset=\"utf-16\"><title>Caf\xc3\xa9</title>", "text/html"), QStringLiteral("Café")},
        {"UTF-8 cut off inside a character", page(cutInACharacter, "text/html"), QStringLiteral("Café")},
    });
}

TEST(WebService, BadAddressesAndFailedRequestsThrow)
{
    FixtureHttpServer server;
    server.on("GET", "/missing", Response::make(404, "<title>Not Found</title>", "text/html"));
    server.on("GET", "/broken", Response::make(500, "<title>Oops</title>", "text/html"));

    struct Row
    {
        const char* name;
        QString url;
        URLError::Code expected;
    };
    const Row rows[] = {
        {"not a URL", "", URLError::Code::badURL},
        {"no host", "http://", URLError::Code::badURL},
        {"ftp", QStringLiteral("ftp://127.0.0.1:%1/").arg(server.port()), URLError::Code::unsupportedURL},
        {"a local file", "file:///etc/hostname", URLError::Code::unsupportedURL},
        {"an error page, even with a title", server.url("/missing").toString(),
         URLError::Code::badServerResponse},
        {"a server error", server.url("/broken").toString(), URLError::Code::badServerResponse},
        {"nothing listening", orvane::test::closedPortAddress() + "/", URLError::Code::cannotConnectToHost},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WebService service;
        const auto outcome = test::runTask(service.fetchTitle(row.url));
        ASSERT_TRUE(outcome.finished);
        const auto error = outcome.errorAs<URLError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), row.expected);
    }
    // Refused addresses never went out.
    EXPECT_EQ(server.requestCount(), 2);
}

TEST(WebService, AStalledServerTimesOutAfterTheGivenTime)
{
    FixtureHttpServer server;
    server.on("GET", "/", Response::stalled());
    // The header arrives, then the body never ends.
    Response trickle;
    trickle.headers.emplaceBack("Content-Type", "text/html");
    trickle.chunks = {"<title>Slow", "</title>"};
    trickle.chunkDelay = std::chrono::minutes(1);
    server.on("GET", "/trickle", trickle);

    for (const char* path : {"/", "/trickle"}) {
        SCOPED_TRACE(path);
        WebService service(std::chrono::seconds(1));
        const auto outcome =
            test::runTask(service.fetchTitle(server.url(QString::fromLatin1(path)).toString()));
        ASSERT_TRUE(outcome.finished);
        const auto error = outcome.errorAs<URLError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), URLError::Code::timedOut);
    }
}

TEST(WebService, OnlyTheFirstMebibyteOfAPageIsRead)
{
    FixtureHttpServer server;
    const QByteArray filler(WebService::maxPageBytes, ' ');
    // An answer that never ends: the title near its start is still found.
    Response endless;
    endless.headers.emplaceBack("Content-Type", "text/html");
    endless.chunks = {"<title>Endless</title>", filler, filler, filler, filler};
    server.on("GET", "/endless", endless);
    // A title only after the part that is read does not count.
    server.on("GET", "/late", page(filler + "<title>Too late</title>"));

    WebService service;
    const auto early = test::runTask(service.fetchTitle(server.url("/endless").toString()));
    ASSERT_TRUE(early.value);
    EXPECT_EQ(*early.value, "Endless");
    const auto late = test::runTask(service.fetchTitle(server.url("/late").toString()));
    ASSERT_TRUE(late.value);
    EXPECT_EQ(*late.value, "");
}

// A server that sends a page without end as fast as it is taken, while the GUI thread is busy:
// Qt's read-ahead is held back meanwhile, the part read is cut at its bound and the connection
// closes at the cut. A page that declares a length far past what is read is refused before any
// of it arrives.
TEST(WebService, APageWithoutEndCostsLittleAndItsConnectionCloses)
{
    test::EndlessServer endless(test::EndlessServer::Mode::bodyWithoutLength);
    WebService service;
    const test::PeakGrowth peak;
    auto outcome = std::make_shared<test::TaskOutcome<QString>>();
    auto fetching = test::detail::settle(service.fetchTitle(endless.url().toString()), outcome);
    // The page arrives while the GUI thread does something else for a moment.
    ASSERT_TRUE(test::waitUntil([&] { return endless.accepted() > 0; }));
    QThread::msleep(500);
    ASSERT_TRUE(test::waitUntil([&] { return outcome->finished; }));
    ASSERT_TRUE(outcome->value);
    EXPECT_EQ(*outcome->value, "");
    EXPECT_TRUE(test::waitUntil([&] { return endless.allClosedByClient(); }, std::chrono::seconds(1)));
    EXPECT_LT(peak.bytes(), test::answerPeakAllowed(WebService::maxAnswerBytes));

    FixtureHttpServer server;
    Response declared = page("<title>Huge</title>");
    declared.withHeader("Content-Length", QByteArray::number(WebService::maxAnswerBytes + 1));
    server.on("GET", "/huge", declared);
    const auto huge = test::runTask(service.fetchTitle(server.url("/huge").toString()));
    ASSERT_TRUE(huge.errorAs<URLError>());
    EXPECT_EQ(huge.errorAs<URLError>()->code(), URLError::Code::dataLengthExceedsMaximum);
}
