/*
 * Drives fetchText against a fixture HTTP server and checks the text it hands back. The first test
 * gives each table row its own path, so a body, its content type and its status are judged with
 * nothing left from the row before. The second compares bodies at and above fetchTextLimit. Both
 * read a result in two layers: the outer optional says that the task produced a value, the inner
 * one whether that value is text or nothing.
 */
#include "core/RunTask.h"

#include "core/net/URLHelpers.h"

#include "support/FixtureHttpServer.h"

#include <gtest/gtest.h>

using namespace orvane;
using test::FixtureHttpServer;
using Response = FixtureHttpServer::Response;

TEST(FetchTextWire, BodiesAreReadInTheirDeclaredCharset)
{
    struct Row
    {
        const char* name;
        Response response;
        // nullopt stands for no text at all, which is a different answer from an engaged, empty
        // QString.
        std::optional<QString> expected;
    };
    const QString link = QStringLiteral("https://cdn.example/电影.mkv");
    // Bodies with a zero byte or a cut sequence carry an explicit length: the UTF-16 one is FF FE
    // 68 00 69 00, six bytes, and a plain literal would end at the first zero. The cut-off row
    // ends after two bytes of a three-byte character.
    const Row rows[] = {
        {"no charset: UTF-8, trimmed", Response::make(200, "\n  " + link.toUtf8() + " \r\n", "text/plain"),
         link},
        {"Latin-1", Response::make(200, "caf\xe9", "text/plain; charset=ISO-8859-1"), QStringLiteral("café")},
        // A single-byte label reads any bytes: bytes that are valid UTF-8 are read as UTF-8.
        {"UTF-8 under a single-byte label",
         Response::make(200, QStringLiteral("https://cdn.example/хлеб.mkv").toUtf8(),
                        "text/plain; charset=ISO-8859-5"),
         QStringLiteral("https://cdn.example/хлеб.mkv")},
        {"KOI8-R", Response::make(200, "\xc8\xcc\xc5\xc2", "text/plain; charset=KOI8-R"), QStringLiteral("хлеб")},
        {"GBK, quoted", Response::make(200, "\xd6\xd0\xce\xc4", "text/plain; charset=\"GBK\""),
         QStringLiteral("中文")},
        {"UTF-16 with BOM",
         Response::make(200,
                        QByteArray("\xff\xfe"
                                   "h\0i\0",
                                   6),
                        "text/plain;charset=utf-16"),
         QStringLiteral("hi")},
        {"unknown charset read as UTF-8",
         Response::make(200, link.toUtf8(), "text/plain; charset=x-nonsense"), link},
        {"not UTF-8", Response::make(200, "\xff\xfe\xfa\x80", "text/plain"), std::nullopt},
        {"cut-off UTF-8", Response::make(200, QByteArray("ok \xe4\xb8", 5), "text/plain; charset=utf-8"),
         std::nullopt},
        // An empty file is an answer: the empty text, not a failure.
        {"empty body", Response::make(200, "", "text/plain"), QString()},
        {"only whitespace", Response::make(200, " \r\n", "text/plain"), QString()},
        // An error page is not the link that was asked for.
        {"404 with a link in it", Response::make(404, link.toUtf8(), "text/plain"), std::nullopt},
        {"500", Response::make(500, "server error", "text/plain"), std::nullopt},
    };
    FixtureHttpServer server;
    int serial = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray path = "/text" + QByteArray::number(++serial) + ".strm";
        server.on("GET", path, row.response);
        const auto outcome = test::runTask(fetchText(server.url(QString::fromLatin1(path)).toString()));
        // Must come before the dereference below, which would be undefined behaviour on an empty
        // outer optional.
        ASSERT_TRUE(outcome.value);
        EXPECT_EQ(*outcome.value, row.expected);
    }
}

TEST(FetchTextWire, BodiesOverTheLimitGiveNothing)
{
    const QByteArray atLimit(fetchTextLimit, 'a');
    const QByteArray overLimit(fetchTextLimit + 1, 'a');
    Response chunked = Response::make(200);
    // 80 chunks of 1024 bytes make 81920 bytes, which has to stay above fetchTextLimit for this
    // case to test the limit.
    for (int i = 0; i < 80; ++i)
        chunked.chunks << QByteArray(1024, 'b');

    FixtureHttpServer server;
    server.on("GET", "/at", Response::make(200, atLimit));
    server.on("GET", "/over", Response::make(200, overLimit));
    server.on("GET", "/chunked", chunked);

    // The limit is inclusive: exactly fetchTextLimit bytes still come back whole.
    EXPECT_EQ(test::runTask(fetchText(server.url("/at").toString())).value,
              std::optional(std::optional(QString(atLimit))));
    for (const char* path : {"/over", "/chunked"}) {
        const auto outcome = test::runTask(fetchText(server.url(path).toString()));
        ASSERT_TRUE(outcome.value) << path;
        EXPECT_EQ(*outcome.value, std::nullopt) << path;
    }
}
