// The Alist client and provider against a fixture server answering in Alist's shapes.
#include "Await.h"

#include "core/platform/Log.h"
#include "core/storage/CredentialStore.h"
#include "drives/DriveManager.h"
#include "drives/ORVXAlistDriveApi.h"
#include "drives/ORVXAlistFileProvider.h"
#include "drives/WebDAV.h"
#include "support/FixtureHttpServer.h"
#include "support/PeakMemory.h"

#include <QFile>

#include <nlohmann/json.hpp>

using namespace orvane;
using namespace orvane::test;
using Json = nlohmann::ordered_json;
using Response = FixtureHttpServer::Response;

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(qEnvironmentVariable("ORVANE_TEST_DATA") + "/alist/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Json bodyOf(const FixtureHttpServer::Request& request)
{
    return Json::parse(request.body.toStdString());
}

// A folder of `count` entries answered page by page as the request asks.
FixtureHttpServer::Handler pagedFolder(int count)
{
    return [count](const FixtureHttpServer::Request& request) {
        const Json asked = bodyOf(request);
        const int page = asked["page"].get<int>();
        const int perPage = asked["per_page"].get<int>();
        Json content = Json::array();
        for (int i = (page - 1) * perPage; i < std::min(count, page * perPage); ++i)
            content.push_back(
                {{"name", "f" + std::to_string(i)}, {"size", i}, {"is_dir", false}, {"sign", "s"}});
        const Json answer = {
            {"code", 200}, {"message", "success"}, {"data", {{"content", content}, {"total", count}}}};
        return Response::json(QByteArray::fromStdString(answer.dump()));
    };
}

// A server that pages in a shape of its own: `indices` gives the entries it answers to a page
// and page size asked for; `total` is the count it claims. A page `failing` answers 500.
FixtureHttpServer::Handler shapedFolder(std::function<std::pair<int, int>(int page, int perPage)> indices,
                                        qint64 total, int failing = 0)
{
    return [indices, total, failing](const FixtureHttpServer::Request& request) {
        const Json asked = bodyOf(request);
        const int page = asked["page"].get<int>();
        if (page == failing)
            return Response::make(500, "busy");
        const auto [first, end] = indices(page, asked["per_page"].get<int>());
        Json content = Json::array();
        for (int i = first; i < end; ++i)
            content.push_back(
                {{"name", "f" + std::to_string(i)}, {"size", i}, {"is_dir", false}, {"sign", "s"}});
        const Json answer = {
            {"code", 200}, {"message", "success"}, {"data", {{"content", content}, {"total", total}}}};
        return Response::json(QByteArray::fromStdString(answer.dump()));
    };
}

// f0, f1, ... up to f(count - 1).
QStringList numberedNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("f%1").arg(i));
    return names;
}

class AlistDrive : public ::testing::Test
{
protected:
    std::shared_ptr<ORVXAlistDrive> drive(const QString& token = "tok-1", const QString& suffix = "/alist")
    {
        return std::make_shared<ORVXAlistDrive>(
            ORVXAlistDriveAuth{server.url(suffix).toString(), "bob", "al-pass-9", token});
    }

    std::shared_ptr<ORVXAlistFileProvider> provider(const QString& token = "tok-1")
    {
        return std::make_shared<ORVXAlistFileProvider>(drive(token));
    }

    FixtureHttpServer server;
    log::CaptureSink log;
};

QStringList names(const QList<ORVXFile>& files)
{
    QStringList names;
    for (const ORVXFile& file : files)
        names.append(file.name);
    return names;
}

} // namespace

TEST_F(AlistDrive, SignInTakesAnyTokenItIsGiven)
{
    struct Case
    {
        const char* name;
        Response answer;
        std::optional<QString> token;
    };
    const QList<Case> cases = {
        {"recorded", Response::json(fixture("login.json")),
         "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.fixture.token"},
        {"token with an error code",
         Response::json(R"({"code":500,"message":"x","data":{"token":"t2"}})", 500), "t2"},
        {"data null", Response::json(R"({"code":200,"message":"ok","data":null})"), std::nullopt},
        {"data absent", Response::json(R"({"code":400,"message":"password is incorrect"})"), std::nullopt},
        {"no code", Response::json(R"({"message":"ok","data":{"token":"t3"}})"), std::nullopt},
        {"HTML", Response::make(502, "<html>Bad Gateway</html>", "text/html"), std::nullopt},
    };
    for (const Case& c : cases) {
        server.on("POST", "/api/auth/login", c.answer);
        EXPECT_EQ(
            await(ORVXAlistDriveApi::login(server.url("/alist/").toString(), "bob", QString("al-pass-9"))),
            c.token)
            << c.name;
    }
    const auto request = server.requestsTo("/api/auth/login").first();
    EXPECT_EQ(request.header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(bodyOf(request).dump(), R"({"username":"bob","password":"al-pass-9"})");

    // The completion form, without a password: the body says null.
    std::optional<std::optional<QString>> answered;
    server.on("POST", "/api/auth/login", Response::json(R"({"code":200,"data":{"token":"t4"}})"));
    ORVXAlistDriveApi::loginWithServer(server.url("/").toString(), "guest", std::nullopt,
                                       [&](std::optional<QString> token) { answered = token; });
    ASSERT_TRUE(waitUntil([&] { return answered.has_value(); }));
    EXPECT_EQ(*answered, "t4");
    EXPECT_EQ(bodyOf(server.requestsTo("/api/auth/login").last()).dump(),
              R"({"username":"guest","password":null})");

    EXPECT_FALSE(await(ORVXAlistDriveApi::login("not an address", "bob", QString("p"))));
    EXPECT_FALSE(await(ORVXAlistDriveApi::login(server.url("/").toString(), "bob\r\nX: 1", QString("p"))));
    for (const QString& entry : log.entries())
        EXPECT_FALSE(entry.contains("al-pass-9")) << entry.toStdString();
}

// What the add sheet is told when a sign-in gives no token.
TEST_F(AlistDrive, ASignInWithoutATokenSaysWhy)
{
    using Kind = DriveFailure::Kind;
    const struct
    {
        const char* name;
        Response answer;
        DriveFailure failure;
    } rows[] = {
        {"a wrong password",
         Response::json(R"({"code":400,"message":"password is incorrect"})"),
         {Kind::credentials, 400}},
        {"a proxy's 401", Response::make(401, "<html>401</html>", "text/html"), {Kind::credentials, 401}},
        {"nothing at the address",
         Response::make(404, "<html>404</html>", "text/html"),
         {Kind::notFound, 404}},
        {"a refusal in the code", Response::json(R"({"code":403,"message":"x"})"), {Kind::noAccess, 403}},
        {"a proxy's 502",
         Response::make(502, "<html>Bad Gateway</html>", "text/html"),
         {Kind::serverFailed, 502}},
        {"a success without a token",
         Response::json(R"({"code":200,"message":"ok","data":null})"),
         {Kind::serverFailed, 0}},
        {"no answer", Response::dropped(), {Kind::noAnswer}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.on("POST", "/api/auth/login", row.answer);
        const AlistSignIn signedIn =
            await(ORVXAlistDriveApi::signIn(server.url("/").toString(), "bob", QString("al-pass-9")));
        EXPECT_FALSE(signedIn.token);
        EXPECT_EQ(signedIn.failure, row.failure);
    }
    EXPECT_EQ(await(ORVXAlistDriveApi::signIn("", "bob", QString("p"))).failure,
              DriveFailure{Kind::noAnswer});
}

TEST_F(AlistDrive, ListsARecordedFolder)
{
    server.on("POST", "/api/fs/list", Response::json(fixture("fs-list.json")));
    const auto alist = provider();
    const QList<ORVXFile> root = await(alist->listFiles("/"));
    EXPECT_EQ(names(root), (QStringList{"Movies", "a b.mkv", "电影.mp4", "poster.jpg"}));
    EXPECT_EQ(root[0].type, ORVXFileType::Directory);
    EXPECT_EQ(root[0].path, "/Movies");
    EXPECT_EQ(root[1].type, ORVXFileType::File);
    EXPECT_EQ(root[1].size, 1048576);
    EXPECT_EQ(root[1].id, "");
    EXPECT_EQ(std::any_cast<QString>(root[1].extra), "Xc0b4dQ-2fA=:0");
    // Entries without "thumb" or "sign" are read, their sign "".
    EXPECT_EQ(std::any_cast<QString>(root[3].extra), "");

    const auto request = server.requestsTo("/api/fs/list").first();
    EXPECT_EQ(request.header("Authorization"), "tok-1");
    EXPECT_EQ(request.header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(bodyOf(request).dump(),
              R"({"path":"/","page":1,"per_page":1000,"refresh":false,"password":""})");

    const QList<ORVXFile> folder = await(alist->listFiles("/a"));
    ASSERT_EQ(folder.size(), 5);
    EXPECT_EQ(folder[0].name, "..");
    EXPECT_EQ(folder[0].path, "/");
    EXPECT_EQ(folder[1].path, "/a/Movies");
    const QList<ORVXFile> nested = await(alist->listFiles("/a/b c/"));
    EXPECT_EQ(nested[0].path, "/a");
    EXPECT_EQ(nested[1].path, "/a/b c/Movies");
    EXPECT_EQ(bodyOf(server.requestsTo("/api/fs/list").last())["path"], "/a/b c/");

    // One malformed entry fails the whole answer.
    server.on("POST", "/api/fs/list",
              Response::json(
                  R"({"code":200,"data":{"content":[{"name":"x","size":"1","is_dir":false}],"total":1}})"));
    EXPECT_TRUE(await(alist->listFiles("/")).isEmpty());
    EXPECT_EQ(names(await(alist->listFiles("/a"))), QStringList{".."});
}

TEST_F(AlistDrive, ListsEveryPageOfALargeFolder)
{
    server.on("POST", "/api/fs/list", pagedFolder(1500));
    const QList<ORVXFile> files = await(provider()->listFiles("/"));
    ASSERT_EQ(files.size(), 1500);
    EXPECT_EQ(files.first().name, "f0");
    EXPECT_EQ(files.last().name, "f1499");
    EXPECT_EQ(server.requestsTo("/api/fs/list").size(), 2);
}

TEST_F(AlistDrive, AServerThatDoesNotPageAsAskedGivesEachEntryOnceAndSaysTheListIsCutShort)
{
    const int perPage = ORVXAlistDriveApi::perPage;
    const struct
    {
        const char* name;
        FixtureHttpServer::Handler server;
        int listed;
        DriveListExtent extent;
        int requests;
    } cases[] = {
        {"honest pages without end",
         shapedFolder([](int page, int per) { return std::pair((page - 1) * per, page * per); },
                      1'000'000'000),
         int(maxListedEntries), DriveListExtent::cutShort, int(maxListedEntries) / perPage},
        {"the whole folder in every answer", shapedFolder([](int, int) { return std::pair(0, 2500); }, 2500),
         2500, DriveListExtent::whole, 1},
        {"the whole folder in every answer, counted wrong",
         shapedFolder([](int, int) { return std::pair(0, 2500); }, 1'000'000'000), 2500,
         DriveListExtent::whole, 2},
        {"the whole folder in every answer, without a count",
         shapedFolder([](int, int) { return std::pair(0, 2500); }, 0), 2500, DriveListExtent::whole, 2},
        {"pages of the server's own size, without a count",
         shapedFolder([](int page, int) { return std::pair((page - 1) * 1500, std::min(5000, page * 1500)); },
                      0),
         perPage, DriveListExtent::cutShort, 2},
        {"a folder past the cap whole in every answer",
         shapedFolder([](int, int) { return std::pair(0, int(maxListedEntries) + 500); },
                      maxListedEntries + 500),
         int(maxListedEntries), DriveListExtent::cutShort, 1},
        {"pages of the server's own size, longer than asked",
         shapedFolder([](int page, int) { return std::pair((page - 1) * 1500, std::min(5000, page * 1500)); },
                      5000),
         perPage, DriveListExtent::cutShort, 2},
        {"the first page whatever page is asked",
         shapedFolder([](int, int per) { return std::pair(0, per); }, 2500), perPage,
         DriveListExtent::cutShort, 2},
        {"a later page that fails twice",
         shapedFolder([](int page, int per) { return std::pair((page - 1) * per, page * per); }, 2500, 2),
         perPage, DriveListExtent::pageMissing, 3},
        {"honest pages",
         shapedFolder(
             [](int page, int per) { return std::pair((page - 1) * per, std::min(2500, page * per)); }, 2500),
         2500, DriveListExtent::whole, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.on("POST", "/api/fs/list", c.server);
        const PeakGrowth peak;
        const DriveListing listing = await(provider()->listFolder("/"), std::chrono::seconds(60));
        ASSERT_FALSE(listing.failure);
        ASSERT_FALSE(listing.files.isEmpty());
        EXPECT_EQ(names(listing.files), numberedNames(c.listed));
        EXPECT_EQ(listing.extent, c.extent);
        EXPECT_EQ(server.requestsTo("/api/fs/list").size(), c.requests);
        // The cap is what a TV box holds at ease.
        EXPECT_LT(peak.bytes(), qint64(256) * 1024 * 1024);
        std::printf("%s: %lld bytes of peak growth\n", c.name, static_cast<long long>(peak.bytes()));
    }
}

TEST_F(AlistDrive, ExpiredTokenSignsInOnceMore)
{
    const auto listing = [](const FixtureHttpServer::Request& request) {
        if (request.header("Authorization") != "fresh-token")
            return Response::json(R"({"code":401,"message":"token is expired","data":null})");
        return Response::json(fixture("fs-list.json"));
    };
    server.on("POST", "/api/fs/list", listing);
    server.on("POST", "/api/auth/login", Response::json(R"({"code":200,"data":{"token":"fresh-token"}})"));

    const auto record = drive("stale-token");
    const auto alist = std::make_shared<ORVXAlistFileProvider>(record);
    EXPECT_EQ(await(alist->listFiles("/")).size(), 4);
    EXPECT_EQ(record->auth.token, "fresh-token");
    EXPECT_EQ(bodyOf(server.requestsTo("/api/auth/login").first()).dump(),
              R"({"username":"bob","password":"al-pass-9"})");
    ASSERT_TRUE(
        waitUntil([&] { return CredentialStore::shared().get(record->credentialKey()).has_value(); }));
    EXPECT_EQ(Json::parse(CredentialStore::shared().get(record->credentialKey())->toStdString())["token"],
              "fresh-token");

    // A token the server refuses again gives the empty answer after one more sign-in.
    server.on("POST", "/api/auth/login", Response::json(R"({"code":200,"data":{"token":"also-stale"}})"));
    record->auth.token = "stale-token";
    server.clearRequests();
    EXPECT_EQ(names(await(alist->listFiles("/a"))), QStringList{".."});
    EXPECT_EQ(server.requestsTo("/api/auth/login").size(), 1);
    EXPECT_EQ(server.requestsTo("/api/fs/list").size(), 2);
    for (const QString& entry : log.entries()) {
        EXPECT_FALSE(entry.contains("al-pass-9")) << entry.toStdString();
        EXPECT_FALSE(entry.contains("fresh-token")) << entry.toStdString();
    }
}

TEST_F(AlistDrive, PlayLinks)
{
    const auto file = [](const char* path, std::any extra) {
        return ORVXFile{
            .path = QString::fromUtf8(path), .type = ORVXFileType::File, .extra = std::move(extra)};
    };
    const QString origin = server.url("/").toString().chopped(1);
    struct Case
    {
        const char* name;
        ORVXFile file;
        QString link;
    };
    const QList<Case> cases = {
        {"blanks", file("/movies/a b.mkv", QString("abc")), origin + "/d/movies/a%20b.mkv?sign=abc"},
        {"non-ASCII", file("/电影/x.mp4", QString("s")), origin + "/d/%E7%94%B5%E5%BD%B1/x.mp4?sign=s"},
        {"reserved characters", file("/a#b?c.mkv", QString("x+y=:0")),
         origin + "/d/a%23b%3Fc.mkv?sign=x%2By%3D%3A0"},
        {"empty sign", file("/a.mkv", QString()), origin + "/d/a.mkv?sign="},
        {"no extra", file("/a.mkv", std::any()), origin + "/d/a.mkv"},
        {"extra not text", file("/a.mkv", 42), origin + "/d/a.mkv"},
    };
    const auto alist = provider();
    for (const Case& c : cases)
        EXPECT_EQ(await(alist->link(c.file)), c.link) << c.name;

    // The address's own path is dropped; a query of its own stays when there is no sign.
    const auto withQuery = std::make_shared<ORVXAlistFileProvider>(drive("t", "/alist?x=1"));
    EXPECT_EQ(await(withQuery->link(file("/a.mkv", std::any()))), origin + "/d/a.mkv?x=1");
}

TEST_F(AlistDrive, UnreadableServerAddress)
{
    const auto broken = std::make_shared<ORVXAlistFileProvider>(
        std::make_shared<ORVXAlistDrive>(ORVXAlistDriveAuth{"http://[::1", "bob", "p", "t"}));
    EXPECT_TRUE(await(broken->listFiles("/")).isEmpty());
    EXPECT_EQ(names(await(broken->listFiles("/a"))), QStringList{".."});
    EXPECT_FALSE(await(broken->link(ORVXFile{.path = "/a.mkv", .extra = QString("s")})));
}

TEST_F(AlistDrive, DriveListHandsOutAnAlistProvider)
{
    DriveManager list;
    list.add(std::make_shared<WebDAV>("http://a", "", ""));
    auto alist = drive();
    list.add(alist);
    list.select(alist);
    EXPECT_TRUE(std::dynamic_pointer_cast<ORVXAlistFileProvider>(list.provider()));
}

// The service answers its refusals with HTTP 200 and a "code"; a proxy in front of it with
// an HTTP status. Either way the page is told why, and a folder keeps its way back.
TEST_F(AlistDrive, EachFailedListingSaysWhy)
{
    using Kind = DriveFailure::Kind;
    struct Case
    {
        const char* name;
        Response listing;
        Response login;
        DriveFailure failure;
    };
    const Response refusedLogin = Response::json(R"({"code":400,"message":"password is incorrect"})");
    const QList<Case> cases = {
        {"token refused, sign-in refused",
         Response::json(R"({"code":401,"message":"token is expired"})"),
         refusedLogin,
         {Kind::credentials, 401}},
        {"no access",
         Response::json(R"({"code":403,"message":"permission denied","data":null})"),
         refusedLogin,
         {Kind::noAccess, 403}},
        {"object not found",
         Response::json(R"({"code":500,"message":"object not found","data":null})"),
         refusedLogin,
         {Kind::serverFailed, 500}},
        {"a proxy's 502",
         Response::make(502, "<html>Bad Gateway</html>", "text/html"),
         refusedLogin,
         {Kind::serverFailed, 502}},
        {"not JSON",
         Response::make(200, "<html>login</html>", "text/html"),
         refusedLogin,
         {Kind::serverFailed, 0}},
        {"no answer", Response::dropped(), refusedLogin, {Kind::noAnswer}},
    };
    for (const Case& c : cases) {
        server.on("POST", "/api/fs/list", c.listing);
        server.on("POST", "/api/auth/login", c.login);
        const DriveListing root = await(provider()->listFolder("/"));
        EXPECT_EQ(root.failure, c.failure) << c.name;
        EXPECT_TRUE(root.files.isEmpty()) << c.name;
        const DriveListing folder = await(provider()->listFolder("/a"));
        EXPECT_EQ(folder.failure, c.failure) << c.name;
        EXPECT_EQ(names(folder.files), QStringList{".."}) << c.name;
    }

    // An empty folder is no failure.
    server.on("POST", "/api/fs/list",
              Response::json(R"({"code":200,"message":"success","data":{"content":[],"total":0}})"));
    const DriveListing empty = await(provider()->listFolder("/a"));
    EXPECT_FALSE(empty.failure);
    EXPECT_EQ(names(empty.files), QStringList{".."});
}
