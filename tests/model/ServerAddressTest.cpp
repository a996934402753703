/*
 * Checks how typed server addresses become records, how those records turn back into addresses and
 * JSON, and how server answers are read as pages or refused with a log entry. Typed text passes
 * through QUrl and modelWithUrl into the server's address record, which endpoint() converts to the
 * common one; composed text is then parsed again to show that nothing was lost. Answer bodies go
 * through decodePageable, decodeArray or the page helper, and a CaptureSink alive during a call
 * collects the lines it logs. Tables hold the cases, and each row's text or label is attached to
 * its failures.
 */
#include "ModelJsonSupport.h"
#include "ServerFixtures.h"

#include "core/platform/Log.h"
#include "model/ORVXEmbyActorModel.h"
#include "model/ORVXEmbyAlbumModel.h"
#include "model/ORVXEmbyEndpointModel.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"
#include "model/ORVXEmbyPageableHelper.h"
#include "model/ORVXEmbySiteModel.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

// The expected values fix these rules: only http defaults to port 80, every other named scheme to
// 443 (see ftp), an explicit port wins, the path gains a closing slash, and query and fragment are
// dropped. An "/emby" directly before the sign-in path goes with it, so
// "/media/emby/Users/authenticatebyname" leaves "/media/", while "/jf/Users/authenticatebyname"
// leaves "/jf/" and a lone "/emby" stays as "/emby/".
TEST(ServerAddress, ParsesTheTypedAddress)
{
    struct Row
    {
        const char* typed;
        const char* protocol;
        const char* host;
        quint64 port;
        const char* path;
        const char* url;
    };
    const Row rows[] = {
        {"https://media.example.org/emby/Users/authenticatebyname", "https", "media.example.org", 443, "/",
         "https://media.example.org:443/"},
        {"http://media.example.org/emby/Users/authenticatebyname", "http", "media.example.org", 80, "/",
         "http://media.example.org:80/"},
        // A base path in front of the sign-in path stays.
        {"http://h/media/emby/Users/authenticatebyname", "http", "h", 80, "/media/", "http://h:80/media/"},
        {"http://h/jf/Users/authenticatebyname", "http", "h", 80, "/jf/", "http://h:80/jf/"},
        // Only the exact sign-in path is removed.
        {"http://h/Emby/Users/AuthenticateByName", "http", "h", 80, "/Emby/Users/AuthenticateByName/",
         "http://h:80/Emby/Users/AuthenticateByName/"},
        {"http://h", "http", "h", 80, "/", "http://h:80/"},
        {"http://h/emby", "http", "h", 80, "/emby/", "http://h:80/emby/"},
        {"http://h/jf?api_key=1#top", "http", "h", 80, "/jf/", "http://h:80/jf/"},
        {"https://h:8096/emby", "https", "h", 8096, "/emby/", "https://h:8096/emby/"},
        {"http://h:8920", "http", "h", 8920, "/", "http://h:8920/"},
        {"http://h:80/", "http", "h", 80, "/", "http://h:80/"},
        {"ftp://h", "ftp", "h", 443, "/", "ftp://h:443/"},
        // The scheme's letter case does not decide the default port.
        {"HTTP://h", "http", "h", 80, "/", "http://h:80/"},
        {"Https://h", "https", "h", 443, "/", "https://h:443/"},
        // IPv6 hosts keep their brackets, so the composed address is one.
        {"http://[::1]:8096/", "http", "[::1]", 8096, "/", "http://[::1]:8096/"},
        {"https://[2001:db8::5]/emby/Users/authenticatebyname", "https", "[2001:db8::5]", 443, "/",
         "https://[2001:db8::5]:443/"},
        {"http://h/my%20media/", "http", "h", 80, "/my media/", "http://h:80/my media/"},
        // No scheme: plain http, so the composed address still names the typed host.
        {"//viewl", "http", "viewl", 80, "/", "http://viewl:80/"},
        {"//viewl:8096/emby", "http", "viewl", 8096, "/emby/", "http://viewl:8096/emby/"},
        {"", "http", "", 80, "/", "http://:80/"},
    };
    for (const Row& row : rows) {
        // Names the typed address in every failure of this pass, since the expectations below
        // carry no text of their own.
        SCOPED_TRACE(row.typed);
        const ORVXEmbyEndpointModel endpoint = ORVXEmbyEndpointModel::modelWithUrl(QUrl(row.typed));
        EXPECT_EQ(endpoint.protocol, row.protocol);
        EXPECT_EQ(endpoint.host, row.host);
        EXPECT_EQ(endpoint.port, row.port);
        EXPECT_EQ(endpoint.path, row.path);
        EXPECT_EQ(endpoint.remark, "");
        EXPECT_EQ(endpoint.url(), row.url);
    }
    // A default record has an empty path, as its JSON further down shows, yet the composed address
    // still ends in a slash after the port.
    EXPECT_EQ(ORVXEmbyEndpointModel{}.url(), "http://:80/");
}

// Each row changes one field of a copy, so a failure points to the field that equality wrongly
// counts or ignores.
TEST(ServerAddress, EqualityIgnoresOnlyTheRemark)
{
    // The stored path is "/emby/", because modelWithUrl adds the slash. That is why the row
    // setting "/emby" counts as a difference: equality compares the stored text and does not
    // normalise it.
    const ORVXEmbyEndpointModel base = ORVXEmbyEndpointModel::modelWithUrl(QUrl("http://h:8096/emby"));
    struct Row
    {
        const char* what;
        std::function<void(ORVXEmbyEndpointModel&)> change;
        bool equal;
    };
    const Row rows[] = {
        {"same", [](ORVXEmbyEndpointModel&) {}, true},
        {"remark", [](ORVXEmbyEndpointModel& e) { e.remark = "home"; }, true},
        {"trailing slash", [](ORVXEmbyEndpointModel& e) { e.path = "/emby"; }, false},
        {"host case", [](ORVXEmbyEndpointModel& e) { e.host = "H"; }, false},
        {"protocol", [](ORVXEmbyEndpointModel& e) { e.protocol = "https"; }, false},
        {"port", [](ORVXEmbyEndpointModel& e) { e.port = 8920; }, false},
    };
    for (const Row& row : rows) {
        // A fresh copy for each row keeps one row's change from reaching the next.
        ORVXEmbyEndpointModel other = base;
        row.change(other);
        EXPECT_EQ(base == other, row.equal) << row.what;
    }
}

// The two records differ in how they hold an IPv6 host: the server's keeps the brackets, the
// common one stores the bare address and puts them back when composing. Both must still compose
// the same address.
TEST(ServerAddress, ConvertsToTheCommonAddress)
{
    struct Row
    {
        const char* typed;
        const char* host;
        const char* url;
    };
    const Row rows[] = {
        {"https://media.example.org/jf/Users/authenticatebyname", "media.example.org",
         "https://media.example.org:443/jf/"},
        {"http://[::1]:8096/", "::1", "http://[::1]:8096/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        ORVXEmbyEndpointModel wire = ORVXEmbyEndpointModel::modelWithUrl(QUrl(row.typed));
        // modelWithUrl leaves the remark empty, so without a value here a conversion that lost it
        // would go unnoticed.
        wire.remark = "Living room";
        const ORVXEndpointModel common = wire.endpoint();
        EXPECT_EQ(common.remark, "Living room");
        EXPECT_EQ(common.protocol, wire.protocol);
        // Compared with the row and not with wire.host, because "[::1]" on the server's side
        // becomes "::1" here.
        EXPECT_EQ(common.host, row.host);
        EXPECT_EQ(common.port, wire.port);
        EXPECT_EQ(common.path, wire.path);
        EXPECT_EQ(common.url(), row.url);
        EXPECT_EQ(common.url(), wire.url());
    }
}

// A link-local server's zone may hold any character. Both address records write it as an
// address carries it ("%25", then every byte of the zone outside the unreserved set
// escaped), so the composed address reads back to the same host, port and zone and no zone
// can end the host early or start a path, a query, a fragment or a user of its own.
TEST(ServerAddress, AnIPv6ZoneComposesIntoAnAddressThatReadsBackToIt)
{
    // zone is the raw text both records must hold, and written is its escaped form inside an
    // address. Escaping works on UTF-8 bytes, so the single character "é" becomes the two escapes
    // "%C3%A9".
    struct Row
    {
        const char* zone;
        const char* written;
    };
    const Row rows[] = {
        {"eth0", "eth0"},
        {"a~b-c._d", "a~b-c._d"},
        {"a/b", "a%2Fb"},
        {".0.0.1/", ".0.0.1%2F"},
        {"a]b", "a%5Db"},
        {"a@other.example", "a%40other.example"},
        {"a#b", "a%23b"},
        {"a?b", "a%3Fb"},
        {"a b", "a%20b"},
        {"a:80", "a%3A80"},
        {"a!$&'()*+,;=b", "a%21%24%26%27%28%29%2A%2B%2C%3B%3Db"},
        {"é", "%C3%A9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        // The literals are UTF-8; reading them as Latin-1 would turn "é" into two characters and
        // the host comparison would fail.
        const QString zone = QString::fromUtf8(row.zone);
        // In the stored host a bare "%" separates address and zone. In the address text below,
        // that same sign is written "%25".
        const QString host = QStringLiteral("fe80::1%") + zone;
        const QString typed = QStringLiteral("http://[fe80::1%25") + QString::fromUtf8(row.written) +
                              QStringLiteral("]:8096/jf");
        // Differs from the typed text only in the closing slash that modelWithUrl adds to the
        // path.
        const QString composed = QStringLiteral("http://[fe80::1%25") + QString::fromUtf8(row.written) +
                                 QStringLiteral("]:8096/jf/");

        const ORVXEmbyEndpointModel server = ORVXEmbyEndpointModel::modelWithUrl(QUrl(typed));
        EXPECT_EQ(server.host, QLatin1Char('[') + host + QLatin1Char(']'));
        EXPECT_EQ(server.url(), composed);
        const ORVXEndpointModel common = server.endpoint();
        EXPECT_EQ(common.host, host);
        EXPECT_EQ(common.url(), composed);

        // The common record can also read an address itself. It keeps the path as typed, "/jf"
        // without a closing slash, so its composed text is the expected one less its last
        // character.
        ORVXEndpointModel read;
        read.url(typed);
        EXPECT_EQ(read.host, host);
        EXPECT_EQ(read.url(), QString(composed).chopped(1));

        // Read back, each composed address names the typed host, port and zone, and no more.
        for (const QString& text : {server.url(), common.url(), read.url()}) {
            // An independent parse by QUrl shows where host, port and path really end. With the
            // zone "a/b", an unescaped slash would cut the host short and move the rest, port
            // included, into the path.
            const QUrl again(text);
            EXPECT_TRUE(again.isValid()) << text.toStdString();
            EXPECT_EQ(again.host(), host) << text.toStdString();
            EXPECT_EQ(again.port(), 8096) << text.toStdString();
            EXPECT_TRUE(again.userInfo().isEmpty()) << text.toStdString();
            EXPECT_FALSE(again.hasQuery() || again.hasFragment()) << text.toStdString();
            // Only the start is compared, because the address from the record that read it
            // directly ends in "/jf" and the other two in "/jf/".
            EXPECT_TRUE(again.path().startsWith(QLatin1String("/jf"))) << text.toStdString();
            // modelWithUrl adds the missing slash again, so all three texts must lead back to an
            // equal server record.
            ORVXEmbyEndpointModel serverAgain = ORVXEmbyEndpointModel::modelWithUrl(again);
            EXPECT_EQ(serverAgain, server) << text.toStdString();
        }
    }
}

// Writing uses a fixed key order, whatever order was read, and drops unknown keys such as "y".
// Reading has no defaults: a missing key, a null, a negative port or a value of the wrong type
// refuses the whole record.
TEST(ServerAddress, AllFiveKeysAreWrittenAndRequired)
{
    EXPECT_EQ(encode(ORVXEmbyEndpointModel{}),
              R"({"remark":"","protocol":"http","host":"","port":80,"path":""})");
    const auto read = decode<ORVXEmbyEndpointModel>(
        R"({"path":"/jf/","port":8096,"host":"h","protocol":"https","remark":"x","y":1})");
    ASSERT_TRUE(read);
    EXPECT_EQ(encode(*read), R"({"remark":"x","protocol":"https","host":"h","port":8096,"path":"/jf/"})");

    const char* const unreadable[] = {
        R"({"protocol":"http","host":"h","port":80,"path":"/"})",
        R"({"remark":"","protocol":"http","host":"h","port":80,"path":null})",
        R"({"remark":"","protocol":"http","host":"h","port":-1,"path":"/"})",
        R"({"remark":"","protocol":"http","host":"h","port":"80","path":"/"})",
        R"({"remark":"","protocol":"http","host":7,"port":80,"path":"/"})",
    };
    for (const char* json : unreadable)
        EXPECT_FALSE(decode<ORVXEmbyEndpointModel>(json)) << json;
}

// Both members of a page are optional, and an absent key must stay distinct from an empty list or
// a zero total: "{}" is written back as "{}", while an empty page keeps both keys. StartIndex is
// read past and not written.
TEST(ServerPage, ReadsAndWritesPages)
{
    using Page = ORVXEmbyPageable<ORVXEmbyMediaModel>;
    const Page empty = decodeOrThrow<Page>("{}");
    EXPECT_FALSE(empty.items);
    EXPECT_FALSE(empty.totalCount);
    EXPECT_EQ(encode(empty), "{}");

    const Page none = decodeOrThrow<Page>(R"({"Items":[],"TotalRecordCount":0,"StartIndex":0})");
    ASSERT_TRUE(none.items);
    EXPECT_TRUE(none.items->isEmpty());
    EXPECT_EQ(none.totalCount, 0);
    EXPECT_EQ(encode(none), R"({"Items":[],"TotalRecordCount":0})");

    EXPECT_EQ(encode(decodeOrThrow<Page>(R"({"TotalRecordCount":4,"Items":[{"Id":"a"}]})")),
              R"({"Items":[{"Id":"a"}],"TotalRecordCount":4})");

    // Nothing is coerced: a total of "3" or 2.5 is refused, and a single entry that is no object,
    // like the 7, refuses the whole page and not just itself.
    const char* const unreadable[] = {
        R"({"TotalRecordCount":"3"})",
        R"({"TotalRecordCount":2.5})",
        R"({"Items":{}})",
        R"({"Items":[{"Id":"a"},7]})",
        R"([])",
    };
    for (const char* json : unreadable)
        EXPECT_FALSE(decode<Page>(json)) << json;

    const auto libraries = decodePageable<ORVXEmbyAlbumModel>(serverFixture("jellyfin-views.json"));
    ASSERT_TRUE(libraries && libraries->items);
    EXPECT_EQ(libraries->items->size(), 2);
    EXPECT_EQ(libraries->totalCount, 2);
}

// A missing body is no decoding failure, so it gives no result and no log line, unlike an
// unreadable body in the tests below.
TEST(ServerPage, NoBodyGivesNothingSilently)
{
    log::CaptureSink sink;
    EXPECT_FALSE(decodePageable<ORVXEmbyMediaModel>(std::nullopt));
    EXPECT_FALSE(decodeArray<ORVXEmbyMediaModel>(std::nullopt));
    EXPECT_EQ(sink.entries(), QStringList());
    // Only the server records come in pages.
    static_assert(!ORVXEmbyPageableRecord<ORVXMediaModel>);
    static_assert(ORVXEmbyPageableRecord<ORVXEmbySiteModel>);
}

TEST(ServerPage, AnUnreadableBodyIsLoggedWithoutItsSecrets)
{
    const QString token = QStringLiteral("e6b1c2d3a4f54e6b8c7d9e0f1a2b3c4d");
    struct Row
    {
        const char* what;
        QByteArray body;
        const char* excerpt;
    };
    const QByteArray signIn = serverFixture("emby-sign-in.json");
    // Valid JSON whose "Items" is a number, so it parses completely and fails only when the page
    // is read.
    const QByteArray tokenFirst =
        R"({"AccessToken":")" + token.toUtf8() + R"(","User":{"Name":"alice"},"Items":5})";
    // Keeps 20 characters of the token, more than the 12 searched for below, so the check still
    // bites on the cut body.
    const QByteArray cutInToken = R"({"Items":[],"AccessToken":")" + token.toUtf8().left(20);
    // "\q" is no JSON escape, so parsing stops with the whole token just read. The JSON library
    // quotes the text it last read in such errors, which makes the failure line a second place
    // where the token could appear.
    const QByteArray badEscape = R"({"Items":[],"AccessToken":")" + token.toUtf8() + R"(\q"})";
    const Row rows[] = {
        {"type error", tokenFirst, R"({"AccessToken":"<redacted>)"},
        {"cut inside the token", cutInToken, R"({"Items":[],"AccessToken":"<redacted>)"},
        {"parse error inside the token", badEscape, R"({"Items":[],"AccessToken":"<redacted>)"},
        {"long sign-in answer", signIn.left(signIn.size() - 2),
         R"({ "User": { "Name": "alice", "ServerId": )"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        log::CaptureSink sink;
        EXPECT_FALSE(decodePageable<ORVXEmbyMediaModel>(row.body));
        const QStringList lines = sink.entries();
        // A failed page logs two lines in order: the body's size with an excerpt, then the
        // decoding error.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].contains(QStringLiteral("[decodePageable(type:json:)]")));
        EXPECT_TRUE(
            lines[0].contains(QStringLiteral("Received %1 bytes: ").arg(row.body.size()) + row.excerpt))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("[decodePageable(type:json:)]")));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("Failed to decode JSON: [json.exception.")))
            << lines[1].toStdString();
        for (const QString& line : lines) {
            // Both lines are searched, the error text as well as the excerpt, and a prefix is
            // enough to catch a shortened token.
            EXPECT_FALSE(line.contains(token.left(12))) << line.toStdString();
            // A short excerpt on one line, not the body.
            EXPECT_LT(line.size(), 400) << line.toStdString();
            EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
        }
    }

    // A list body is handled differently: its failure logs one line with the error and no excerpt
    // line before it.
    log::CaptureSink sink;
    EXPECT_FALSE(decodeArray<ORVXEmbyMediaModel>(tokenFirst));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries()[0].contains("[decodeArray(type:json:)]"));
    EXPECT_TRUE(sink.entries()[0].contains("Failed to decode JSON: "));
    EXPECT_FALSE(sink.entries()[0].contains(token.left(12)));
}

// However broken an answer is, its excerpt ends before the first value a credential's name
// introduces, written in any of the ways JSON or an address allows.
TEST(ServerPage, AMalformedAnswerShowsNothingAfterItsFirstCredentialName)
{
    const QByteArray token = "e6b1c2d3a4f5";
    struct Row
    {
        const char* what;
        QByteArray body;
        const char* excerpt;
    };
    const Row rows[] = {
        // A broken value's quote would open the next key to a reader that takes it as the
        // closing one.
        {"after a broken value", R"({"User":{"Id":"u"u"},"AccessToken":"},"AccessToken":")" + token,
         R"({"User":{"Id":"u"u"},"AccessToken":"<redacted>)"},
        {"twice", R"({"Items":[}],"AccessToken":"a1b2c3d4","Items":2,"AccessToken":")" + token + R"("})",
         R"({"Items":[}],"AccessToken":"<redacted>)"},
        {"at the end without a value", R"({"Items":[}],"Pw")", R"({"Items":[}],"Pw"<redacted>)"},
        {"at the end, the value cut", R"({"Items":[}],"Password" : ")" + token.left(6),
         R"({"Items":[}],"Password" : "<redacted>)"},
        {"a bare value", R"({"Items":[}],"AccessToken":)" + token + "}",
         R"({"Items":[}],"AccessToken":<redacted>)"},
        {"an escaped quote inside the value", R"({"Items":[}],"AccessToken":"a\")" + token + R"("})",
         R"({"Items":[}],"AccessToken":"<redacted>)"},
        {"the name escaped in JSON", R"({"Items":[}],"Access\u0054oken":")" + token + R"("})",
         R"({"Items":[}],"Access\u0054oken":"<redacted>)"},
        {"inside a string holding JSON", R"({"Items":[}],"Data":"{\"X-Emby-Token\":\")" + token + R"(\"}"})",
         R"({"Items":[}],"Data":"{\"X-Emby-Token\":\"<redacted>)"},
        {"a query key of an address", R"({"Items":[{"Path":"http://h/v?x=1&api_key=)" + token + R"(&y=2"}])",
         R"({"Items":[{"Path":"http://h/v?x=1&api_key=<redacted>)"},
        {"a percent-encoded query key", R"({"Items":[{"Path":"http://h/v?api%5Fkey=)" + token + R"("}])",
         R"({"Items":[{"Path":"http://h/v?api%5Fkey=<redacted>)"},
        {"a query key after an escaped ampersand",
         R"({"Items":[{"Path":"/v?x=1\u0026ApiKey=)" + token + R"("}])",
         R"({"Items":[{"Path":"/v?x=1\u0026ApiKey=<redacted>)"},
        {"an address escaped inside another",
         R"({"Items":[{"Path":"/go?to=http%3A%2F%2Fh%2F%3Ftoken%3D)" + token + R"("}])",
         R"({"Items":[{"Path":"/go?to=http%3A%2F%2Fh%2F%3Ftoken%3D<redacted>)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        log::CaptureSink sink;
        EXPECT_FALSE(decodePageable<ORVXEmbyMediaModel>(row.body));
        const QStringList lines = sink.entries();
        ASSERT_EQ(lines.size(), 2);
        // endsWith, where the test above uses contains, proves that nothing follows the marker.
        // The size counts the bytes of the full body, not of the excerpt.
        EXPECT_TRUE(
            lines[0].endsWith(QStringLiteral("Received %1 bytes: ").arg(row.body.size()) + row.excerpt))
            << lines[0].toStdString();
        // Six characters are searched for because the row with the cut value holds no more of the
        // token than that.
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QString::fromLatin1(token.left(6)))) << line.toStdString();
    }
}

// The helper answers -1 for the count and nothing for the items when the page is null or holds
// another record type; a missing total also counts as -1.
TEST(ServerPage, HelperAnswersForLibraryAndItemPagesOnly)
{
    const auto items = ORVXEmbyPageableHelper::fromType<ORVXEmbyMediaModel>(serverFixture("emby-items.json"));
    ASSERT_TRUE(items);
    // The count is the total the server reports, not the length of this page: 212 against 5
    // entries here.
    EXPECT_EQ(ORVXEmbyPageableHelper::count(&*items), 212);
    EXPECT_EQ(ORVXEmbyPageableHelper::items(&*items)->size(), 5);

    const auto libraries =
        ORVXEmbyPageableHelper::fromType<ORVXEmbyAlbumModel>(serverFixture("emby-views.json"));
    ASSERT_TRUE(libraries);
    EXPECT_EQ(ORVXEmbyPageableHelper::count(&*libraries), 3);
    EXPECT_EQ(ORVXEmbyPageableHelper::items(&*libraries)->size(), 3);

    // This page decodes with one entry and a total of 1, so the -1 comes from its record type and
    // not from missing data.
    const auto persons =
        decodeOrThrow<ORVXEmbyPageable<ORVXEmbyActorModel>>(R"({"Items":[{}],"TotalRecordCount":1})");
    EXPECT_EQ(ORVXEmbyPageableHelper::count(&persons), -1);
    EXPECT_FALSE(ORVXEmbyPageableHelper::items(&persons));

    const auto uncounted = decodeOrThrow<ORVXEmbyPageable<ORVXEmbyMediaModel>>(R"({"Items":[]})");
    EXPECT_EQ(ORVXEmbyPageableHelper::count(&uncounted), -1);
    // The record type is spelled out because it cannot be deduced from a null pointer.
    EXPECT_EQ(ORVXEmbyPageableHelper::count<ORVXEmbyMediaModel>(nullptr), -1);
    EXPECT_FALSE(ORVXEmbyPageableHelper::items<ORVXEmbyMediaModel>(nullptr));

    const auto latest =
        ORVXEmbyPageableHelper::arrayWithType<ORVXEmbyMediaModel>(serverFixture("emby-latest.json"));
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->size(), 2);
}
