/*
 * Tests the values that make up a stored session (endpoint, user and site) and the step that moves
 * old passwords out of it. The endpoint tests read an address with url(text), compose it with
 * url(), and require the composed text to read back unchanged. The session tests cover equality,
 * validity and JSON, where one unreadable part spoils the whole. The last test swaps the shared
 * credential store for its own, waits for an answer that may come later, and installs a fresh
 * store at the end for whatever runs next.
 */
#include "ModelJsonSupport.h"

#include "core/storage/MemoryCredentialStore.h"
#include "model/ORVXSiteModel.h"
#include "model/SiteModel.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

ORVXEndpointModel endpointAt(const QString& url, const QString& remark = {})
{
    ORVXEndpointModel endpoint;
    endpoint.remark = remark;
    endpoint.url(url);
    return endpoint;
}

} // namespace

TEST(EndpointModel, ParsesAndComposesAddresses)
{
    struct Row
    {
        const char* text;
        const char* protocol;
        const char* host;
        quint64 port;
        const char* path;
        const char* url;
    };
    // A missing port becomes 80 for http and 443 for https, and ftp gets 443 too; an address
    // without a scheme is taken as http. Query and fragment are dropped. A trailing slash is
    // removed from "/emby/", but a bare "/" stays and an absent path stays empty, so those two
    // remain distinct.
    const Row rows[] = {
        {"https://media.example.org/emby/", "https", "media.example.org", 443, "/emby",
         "https://media.example.org:443/emby"},
        {"http://media.example.org/emby/", "http", "media.example.org", 80, "/emby",
         "http://media.example.org:80/emby"},
        {"https://media.example.org:8096/emby/", "https", "media.example.org", 8096, "/emby",
         "https://media.example.org:8096/emby"},
        {"http://media.example.org:8096/emby/", "http", "media.example.org", 8096, "/emby",
         "http://media.example.org:8096/emby"},
        {"http://media.example.org", "http", "media.example.org", 80, "", "http://media.example.org:80"},
        {"http://media.example.org/", "http", "media.example.org", 80, "/", "http://media.example.org:80/"},
        // Every trailing slash goes, so that reading the composed address changes nothing.
        {"http://media.example.org/jf//", "http", "media.example.org", 80, "/jf",
         "http://media.example.org:80/jf"},
        {"http://h:8096/a//", "http", "h", 8096, "/a", "http://h:8096/a"},
        {"http://h:8096//", "http", "h", 8096, "/", "http://h:8096/"},
        {"http://media.example.org/jf?api_key=secret#top", "http", "media.example.org", 80, "/jf",
         "http://media.example.org:80/jf"},
        {"ftp://files.example.org/pub", "ftp", "files.example.org", 443, "/pub",
         "ftp://files.example.org:443/pub"},
        // The scheme keeps its letters but chooses the default port whatever their case.
        {"HTTP://media.example.org/emby", "HTTP", "media.example.org", 80, "/emby",
         "HTTP://media.example.org:80/emby"},
        {"HTTPS://media.example.org", "HTTPS", "media.example.org", 443, "", "HTTPS://media.example.org:443"},
        // IPv6 hosts are held bare and composed in brackets.
        {"http://[::1]:8096/emby", "http", "::1", 8096, "/emby", "http://[::1]:8096/emby"},
        {"https://[2001:db8::5]/", "https", "2001:db8::5", 443, "/", "https://[2001:db8::5]:443/"},
        // A link-local address's zone is held decoded and composed with its delimiter encoded.
        {"http://[fe80::1%25eth0]:8096/", "http", "fe80::1%eth0", 8096, "/", "http://[fe80::1%25eth0]:8096/"},
        {"//[::%25.0.0.1]/", "http", "::%.0.0.1", 80, "/", "http://[::%25.0.0.1]:80/"},
        // Paths are held decoded and composed encoded; an encoded slash stays one segment.
        {"http://media.example.org/my%20films/", "http", "media.example.org", 80, "/my films",
         "http://media.example.org:80/my%20films"},
        {"http://media.example.org/a%2Fb/%E5%BD%B1", "http", "media.example.org", 80, "/a%2Fb/影",
         "http://media.example.org:80/a%2Fb/%E5%BD%B1"},
        {"http://media.example.org/100%25/x%3Fy", "http", "media.example.org", 80, "/100%25/x?y",
         "http://media.example.org:80/100%25/x%3Fy"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The remark is set before the address is read, which lets the next check show that
        // url(text) leaves it alone.
        const ORVXEndpointModel endpoint = endpointAt(QString::fromUtf8(row.text), "Home");
        EXPECT_EQ(endpoint.remark, QStringLiteral("Home"));
        EXPECT_EQ(endpoint.protocol, QLatin1String(row.protocol));
        EXPECT_EQ(endpoint.host, QLatin1String(row.host));
        EXPECT_EQ(endpoint.port, row.port);
        // Read as UTF-8 because one row holds a decoded non-ASCII path; QLatin1String would turn
        // each of its bytes into a separate character.
        EXPECT_EQ(endpoint.path, QString::fromUtf8(row.path));
        EXPECT_EQ(endpoint.url(), QLatin1String(row.url));
        // The composed address parses back into the same endpoint, however often it is read.
        EXPECT_EQ(endpointAt(endpoint.url()).url(), endpoint.url());
    }
}

TEST(EndpointModel, TextsThatAreNotAddressesChangeNothing)
{
    // Port 9000, path "/base" and the remark all differ from the defaults, so a setter that reset
    // or overwrote a few fields before giving up would be noticed.
    const ORVXEndpointModel before = endpointAt("https://keep.example.org:9000/base", "Keep");
    // The rejected texts are an empty one, a host with a space, a port above 65535, and a host and
    // port without a scheme.
    for (const char* text : {"", "http://bad host/", "http://media.example.org:99999/", "192.168.1.2:8096"}) {
        ORVXEndpointModel endpoint = before;
        endpoint.url(QString::fromUtf8(text));
        // Compares the encoded forms because == on endpoints ignores the remark and would miss a
        // change to it.
        EXPECT_EQ(encode(endpoint), encode(before)) << text;
    }
}

TEST(EndpointModel, ComposesStoredFieldsWithoutAddingOrRemovingAtTheJoins)
{
    struct Row
    {
        ORVXEndpointModel endpoint;
        const char* url;
    };
    const Row rows[] = {
        {{}, "http://:80"},
        {{.host = "h", .path = "emby"}, "http://h:80emby"},
        {{.protocol = "https", .host = "h", .port = 443, .path = "/jf/"}, "https://h:443/jf/"},
        {{.host = "[::1]", .port = 8096}, "http://[::1]:8096"},
        {{.host = "h", .path = "/films & séries"}, "http://h:80/films%20&%20s%C3%A9ries"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.endpoint.url(), QLatin1String(row.url));

    // The remark does not count for equality, but the path does, down to the difference between an
    // empty path and "/".
    ORVXEndpointModel home = endpointAt("http://127.0.0.1:8096", "Home");
    ORVXEndpointModel other = endpointAt("http://127.0.0.1:8096", "Elsewhere");
    EXPECT_TRUE(home == other);
    other.path = "/";
    EXPECT_FALSE(home == other);
}

TEST(EndpointModel, AllFiveKeysAreRequired)
{
    // Each text breaks a single rule: remark missing, remark null, port missing, then a negative,
    // fractional or quoted port, and last a number as host.
    const char* unreadable[] = {
        R"({"protocol":"http","host":"h","port":80,"path":""})",
        R"({"remark":null,"protocol":"http","host":"h","port":80,"path":""})",
        R"({"remark":"","protocol":"http","host":"h","path":""})",
        R"({"remark":"","protocol":"http","host":"h","port":-1,"path":""})",
        R"({"remark":"","protocol":"http","host":"h","port":80.5,"path":""})",
        R"({"remark":"","protocol":"http","host":"h","port":"80","path":""})",
        R"({"remark":"","protocol":"http","host":7,"port":80,"path":""})",
    };
    for (const char* json : unreadable)
        EXPECT_FALSE(decode<ORVXEndpointModel>(json)) << json;
    // The accepted side of the same rules: keys may come in another order, an unknown key is
    // ignored, and 8096.0 passes as a port because it is a whole number.
    EXPECT_EQ(decodeOrThrow<ORVXEndpointModel>(R"({"path":"/jf","port":8096.0,"host":"h","protocol":"http",)"
                                               R"("remark":"r","extra":true})")
                  .port,
              8096u);
    // A session or a backup holding an unreadable endpoint is unreadable as a whole.
    EXPECT_FALSE(decode<ORVXSiteModel>(R"({"server":{"protocol":"http","host":"h","port":80,"path":""}})"));
    // The first endpoint in the list is complete; the second, with nothing but a remark, is enough
    // to reject the session.
    EXPECT_FALSE(decode<ORVXSiteModel>(
        R"({"endpoints":[{"remark":"","protocol":"http","host":"h","port":80,"path":""},{"remark":""}]})"));
}

TEST(SiteModel, EqualityCountsAddressAndUserOnly)
{
    auto session = [](const char* url, std::optional<QString> userId, std::optional<QString> name,
                      const char* token) {
        ORVXSiteModel s;
        s.type = "emby";
        s.accessToken = token;
        // A null url leaves the server unset, which differs from a server with default fields.
        if (url)
            s.server = endpointAt(url);
        // The user is created when either value is given, so the "no user" row has no user object
        // at all, while "user without id" has one holding just a name.
        if (userId || name)
            s.user = ORVXSiteUserModel{.id = userId, .username = name};
        return s;
    };
    const ORVXSiteModel base = session("http://127.0.0.1:8096", "u-1", "viewer", "token-a");
    struct Row
    {
        const char* what;
        ORVXSiteModel other;
        bool equal;
    };
    const Row rows[] = {
        {"other token, type and endpoints", session("http://127.0.0.1:8096", "u-1", "viewer", "token-b"),
         true},
        {"other port", session("http://127.0.0.1:8097", "u-1", "viewer", "token-a"), false},
        {"other user name", session("http://127.0.0.1:8096", "u-1", "guest", "token-a"), false},
        {"user without id", session("http://127.0.0.1:8096", std::nullopt, "viewer", "token-a"), false},
        {"no user", session("http://127.0.0.1:8096", std::nullopt, std::nullopt, "token-a"), false},
        {"no server", session(nullptr, "u-1", "viewer", "token-a"), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(base.isEqual(row.other), row.equal) << row.what;

    // isEqual is not reflexive: a session lacking a server or a user does not even equal itself.
    // Code that searches a list with isEqual will not find such a session.
    const ORVXSiteModel serverless = session(nullptr, "u-1", "viewer", "token-a");
    EXPECT_FALSE(serverless.isEqual(serverless));
    const ORVXSiteModel userless = session("http://127.0.0.1:8096", std::nullopt, std::nullopt, "t");
    EXPECT_FALSE(userless.isEqual(userless));

    // Users match on id and username; the token, site id and avatar differ between these two and
    // do not count.
    const ORVXSiteUserModel a{.id = "u-1", .username = "viewer", .accessToken = "x"};
    const ORVXSiteUserModel b{.id = "u-1", .username = "viewer", .siteId = "s", .avatar = "y"};
    EXPECT_TRUE(a == b);
    // A username that is set on one side and unset on the other counts as a difference.
    EXPECT_FALSE(a == ORVXSiteUserModel{.id = "u-1"});
}

TEST(SiteModel, Validity)
{
    // About the least that passes: validity asks for the token and server to be present, not for
    // their content, so an empty token and a default endpoint are enough.
    const ORVXSiteModel valid{.type = "jellyfin",
                              .accessToken = "",
                              .user = ORVXSiteUserModel{.id = "u-1"},
                              .server = ORVXEndpointModel{}};
    struct Row
    {
        const char* what;
        ORVXSiteModel session;
        bool valid;
    };
    // Changes a copy, so each row departs from the valid session in one respect and its result can
    // be put down to that change.
    auto with = [&valid](auto change) {
        ORVXSiteModel copy = valid;
        change(copy);
        return copy;
    };
    // The type is compared with case, so "Emby" fails where "emby" passes. A user must be present
    // and have an id; a username is not needed.
    const Row rows[] = {
        {"jellyfin with empty token", valid, true},
        {"emby", with([](auto& s) { s.type = "emby"; }), true},
        {"capitalised type", with([](auto& s) { s.type = "Emby"; }), false},
        {"other kind", with([](auto& s) { s.type = "webdav"; }), false},
        {"no type", with([](auto& s) { s.type.reset(); }), false},
        {"user without id", with([](auto& s) { s.user->id.reset(); }), false},
        {"no user", with([](auto& s) { s.user.reset(); }), false},
        {"no token", with([](auto& s) { s.accessToken.reset(); }), false},
        {"no server", with([](auto& s) { s.server.reset(); }), false},
        {"read from {}", decodeOrThrow<ORVXSiteModel>("{}"), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.session.isValid(), row.valid) << row.what;
}

TEST(SiteModel, PasswordsAreReadButNeverWritten)
{
    ORVXSiteUserModel user{.id = "u-1", .username = "viewer", .password = "secret"};
    EXPECT_EQ(encode(user), R"({"id":"u-1","username":"viewer"})");

    // Sessions saved in the older form still carry a password, and decoding must keep it long
    // enough for it to be moved to the credential store.
    const auto legacy = decodeOrThrow<ORVXSiteModel>(modelFixture("session-legacy-password.json"));
    ASSERT_TRUE(legacy.user);
    EXPECT_EQ(legacy.user->password, QStringLiteral("hunter2"));
    // Searches the whole session text for the key, so a password written at any level would be
    // found.
    EXPECT_EQ(encode(legacy).find("password"), std::string::npos);
    // Although it is not written back, the password is still type-checked on reading: a number
    // makes the user unreadable.
    EXPECT_FALSE(decode<ORVXSiteUserModel>(R"({"password":42})"));
}

// The server's version travels with the session; sessions stored before it was kept read
// without one.
TEST(SiteModel, KeepsTheServerVersion)
{
    ORVXSiteModel session;
    session.type = "jellyfin";
    session.serverVersion = "10.9.0";
    EXPECT_EQ(encode(session), R"({"type":"jellyfin","serverVersion":"10.9.0"})");
    EXPECT_EQ(decodeOrThrow<ORVXSiteModel>(encode(session)).serverVersion, "10.9.0");
    // Sessions without the key decode normally and leave the version unset, while the wrong type
    // below is an error.
    EXPECT_EQ(decodeOrThrow<ORVXSiteModel>(R"({"type":"jellyfin"})").serverVersion, std::nullopt);
    EXPECT_FALSE(decode<ORVXSiteModel>(R"({"serverVersion":10})"));
}

namespace {

// Accepts nothing but still answers get() through the base class, which lets the test confirm that
// the store stayed empty after the refusal.
class RefusingCredentialStore : public MemoryCredentialStore
{
public:
    bool put(const QString&, const QString&) override { return false; }
};

} // namespace

TEST(SiteModel, LegacyPasswordsMoveToTheCredentialStore)
{
    struct Row
    {
        const char* what;
        QString password;
        QString siteId;
        std::optional<QString> alreadyStored;
        bool refuse;
        // The answer expected from keepLegacyPassword: true when the store ends up with a password
        // for the site or there was none to move, false when the put fails or the site id is
        // empty.
        bool held;
        std::optional<QString> storedAfter;
    };
    // A password already in the store wins over the one from the session, so "newer" survives and
    // the answer is still true.
    const Row rows[] = {
        {"found password", "hunter2", "site-1", std::nullopt, false, true, "hunter2"},
        {"store holds a newer one", "hunter2", "site-1", "newer", false, true, "newer"},
        {"empty password is only dropped", "", "site-1", std::nullopt, false, true, std::nullopt},
        {"store refuses", "hunter2", "site-1", std::nullopt, true, false, std::nullopt},
        {"no site id", "hunter2", "", std::nullopt, false, false, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<MemoryCredentialStore> owned = row.refuse
                                                           ? std::make_unique<RefusingCredentialStore>()
                                                           : std::make_unique<MemoryCredentialStore>();
        // Taken before ownership moves to the shared slot, since owned is null afterwards and the
        // store is still read below.
        MemoryCredentialStore& store = *owned;
        if (row.alreadyStored)
            store.put(row.siteId, *row.alreadyStored);
        CredentialStore::installShared(std::move(owned));
        // Stays unset until the callback runs, which tells "not answered yet" apart from an answer
        // of false.
        std::optional<bool> held;

        keepLegacyPassword(row.siteId, row.password, [&held](bool ok) { held = ok; });

        ASSERT_TRUE(test::waitUntil([&] { return held.has_value(); }));
        EXPECT_EQ(*held, row.held);
        EXPECT_EQ(store.get(row.siteId), row.storedAfter);
    }
    // Drops the last row's store, so that tests in the same process start with an empty store that
    // accepts passwords.
    CredentialStore::installShared(std::make_unique<MemoryCredentialStore>());
}
