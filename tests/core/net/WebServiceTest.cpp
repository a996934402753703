// The page-title fetcher against pages served on 127.0.0.1: which text counts as the title,
// how entities come out, which addresses and answers it refuses, and that a huge page is
// read only in part.

#include "core/RunTask.h"

#include "core/net/URLError.h"
#include "core/net/WebService.h"

#include "support/ClosedPort.h"
#include "support/FixtureHttpServer.h"

#include <gtest/gtest.h>

using namespace orvane;
using test::FixtureHttpServer;
using Response = FixtureHttpServer::Response;

namespace {

Response page(const QByteArray& html, QByteArray contentType = "text/html; charset=utf-8")
{
    return Response::make(200, html, std::move(contentType));
}

} // namespace

TEST(WebService, TheFirstTitleElementIsAnsweredWithItsEntitiesDecoded)
{
    struct Row
    {
        const char* name;
        Response response;
        QString expected;
    };
    const Row rows[] = {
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
        {"charset of the answer", page("<title>\xd6\xd0\xce\xc4</title>", "text/html; charset=GBK"),
         QStringLiteral("中文")},
    };
    FixtureHttpServer server;
    int serial = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray path = "/page" + QByteArray::number(++serial);
        server.on("GET", path, row.response);
        WebService service;
        const auto outcome =
            test::runTask(service.fetchTitle(server.url(QString::fromLatin1(path)).toString()));
        ASSERT_TRUE(outcome.value);
        EXPECT_EQ(*outcome.value, row.expected);
    }
    // Some servers hide their start page from clients that do not look like a browser.
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_TRUE(server.requests().first().header("User-Agent").startsWith("Mozilla/5.0"));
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
