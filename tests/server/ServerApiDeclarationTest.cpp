// Every declared server call, sent over real HTTP to a local fixture server, for both
// server kinds: the verb, path, query items, headers and body as they reach the socket.

#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include "restiva/TransportExecutor.h"
#include "server/EmbyService.h"
#include "server/ServerApiClient.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <functional>
#include <map>
#include <string>

using namespace orvane;
using namespace orvane::test;
using namespace orvane::EmbyApiDef;

namespace {

// Starts the call and runs the event loop until it settles; success or failure does not
// matter here, only what went over the wire.
template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, bool& done)
{
    // The catch-all lets a rejected or unparsable reply end the wait just as a good one does.
    // Without it an exception would leave the coroutine before the flag is set, and runToEnd would
    // wait out its whole timeout.
    try {
        co_await task;
    } catch (...) {
    }
    done = true;
}

// Turns an asynchronous call into a blocking one, so that when it returns the request has been
// sent and the server's record can be read. ASSERT_TRUE needs a void function and returns from
// this one alone: a timeout marks the test as failed, but the caller carries on with its next
// statement.
template <typename T>
void runToEnd(QCoro::Task<T> task)
{
    bool done = false;
    // The returned task is dropped on purpose. A QCoro task starts running when it is called, and
    // its coroutine goes on without the task object; the flag reports the end.
    settle(std::move(task), done);
    ASSERT_TRUE(waitUntil([&] { return done; }, std::chrono::seconds(20)));
}

// Decodes the query into a map, so comparisons ignore the order of the items, and a repeated name
// keeps its last value. Decoding happens after the split at '&': "SearchTerm=a%26b" gives one item
// with the value "a&b", while an unescaped '&' would give two items and fail the comparison.
std::map<std::string, std::string> queryItems(const FixtureHttpServer::Request& request)
{
    std::map<std::string, std::string> items;
    for (const auto& [key, value] : request.urlQuery().queryItems(QUrl::FullyDecoded))
        items[key.toStdString()] = value.toStdString();
    return items;
}

// Compared as one string, so the order of the names counts as much as their presence. The rows
// that list other fields, or the same ones in another order, spell out their own text.
const std::string kDetailFields = "BasicSyncInfo,People,Genres,SortName,Overview,CanDelete,Container,"
                                  "PrimaryImageAspectRatio,Prefix,DateCreated,ProductionYear,Status,EndDate,"
                                  "CommunityRating";

// One row of the table. The rows are filled by position, so moving or inserting a member means
// changing each row as well.
struct DeclaredCall
{
    // More than a label: the test for current Jellyfin routes looks rows up by this text and
    // searches it for "empty user". Rename a row here and its key there together.
    const char* what;
    // Blocks until the call has settled, which lets the checks read the server's requests straight
    // afterwards.
    std::function<void(IServerApi&)> invoke;
    QByteArray method;
    QByteArray embyPath;
    QByteArray jellyfinPath;
    std::map<std::string, std::string> query; // empty: only checked to have no query at all
    // Headers that must be present with exactly this value. Others in the request are not
    // reported, apart from those the check function tests by name.
    std::map<QByteArray, QByteArray> headers;
    // Compared byte for byte, so key order and spacing inside the JSON matter.
    QByteArray body;
};

// Hides the result type, so calls that return different models fit into one vector. T cannot be
// deduced from a lambda passed as a std::function, which is why each row names it.
template <typename T>
std::function<void(IServerApi&)> invoking(std::function<QCoro::Task<T>(IServerApi&)> start)
{
    return [start](IServerApi& api) { runToEnd(start(api)); };
}

// Builds a fresh table on each call. Rows that pass {} or set few parameters also pin the default
// values: "resume" sets no limit and still expects "Limit" to be "50".
std::vector<DeclaredCall> declaredCalls()
{
    GetEpisodesParams episodes(QStringLiteral("x"));
    GetMediasParams medias;
    // The space shows that the value survives URL encoding: it has to come back from the query as
    // "lib 1".
    medias.parentId = QStringLiteral("lib 1");
    medias.includeItemTypes = QStringLiteral("Movie");
    AnyValue::Map report{{QStringLiteral("PositionTicks"), AnyValue(qint64(0))}};
    // No charset here, unlike the login row, which expects "application/json; charset=UTF-8". The
    // header comparison is exact, so the two cannot share a value.
    const QByteArray json = "application/json";

    return {
        {"login",
         invoking<ORVXEmbySiteModel>([](IServerApi& api) {
             // The '&' has to reach the JSON body unchanged, as "p&w"; form or URL encoding of the
             // password would show up as a different body.
             return api.login(LoginParams{QStringLiteral("ann"), QStringLiteral("p&w")}, {});
         }),
         "POST",
         "/emby/Users/authenticatebyname",
         "/Users/authenticatebyname",
         {},
         {{"content-type", "application/json; charset=UTF-8"}},
         R"({"Username":"ann","Pw":"p&w"})"},
        {"libraries with an empty user id",
         invoking<ORVXEmbyPageable<ORVXEmbyAlbumModel>>(
             [](IServerApi& api) { return api.getAlbums(QString(), {}); }),
         "GET",
         "/emby/Users//Views",
         "/Users//Views",
         {},
         {},
         {}},
        {"libraries without outside content",
         invoking<ORVXEmbyPageable<ORVXEmbyAlbumModel>>(
             [](IServerApi& api) { return api.getAlbums("u1", GetAlbumsParams{QStringLiteral("false")}); }),
         "GET",
         "/emby/Users/u1/Views",
         "/Users/u1/Views",
         {{"IncludeExternalContent", "false"}},
         {},
         {}},
        {"mark favourite",
         invoking<ORVXEmbyUserData>([](IServerApi& api) { return api.markFavorite("u1", "i9"); }),
         "POST",
         "/emby/Users/u1/FavoriteItems/i9",
         "/Users/u1/FavoriteItems/i9",
         {},
         {},
         "{}"},
        {"resume",
         invoking<IServerApi::MediaPage>([](IServerApi& api) { return api.getResume("u1", {}, {}); }),
         "GET",
         "/emby/Users/u1/Items/Resume",
         "/Users/u1/Items/Resume",
         {{"Recursive", "true"},
          {"Fields",
           "BasicSyncInfo,People,Genres,CanDelete,Container,PrimaryImageAspectRatio,ProductionYear,Status,"
           "EndDate,Overview,CommunityRating"},
          {"ImageTypeLimit", "1"},
          {"EnableImageTypes", "Primary,Backdrop,Thumb"},
          {"MediaTypes", "Video"},
          {"Limit", "50"}},
         {},
         {}},
        {"listing",
         invoking<IServerApi::MediaPage>(
             [medias](IServerApi& api) { return api.getMedias("u1", medias, {}); }),
         "GET",
         "/emby/Users/u1/Items",
         "/Users/u1/Items",
         {{"Recursive", "true"},
          {"Fields",
           "BasicSyncInfo,People,Genres,CanDelete,Container,PrimaryImageAspectRatio,ProductionYear,Status,"
           "EndDate,Overview,CommunityRating"},
          {"ImageTypeLimit", "1"},
          {"EnableImageTypes", "Primary,Backdrop,Thumb"},
          {"Limit", "100"},
          {"SortBy", "SortName"},
          {"SortOrder", "Ascending"},
          {"IncludeItemTypes", "Movie"},
          {"StartIndex", "0"},
          {"ParentId", "lib 1"}},
         {},
         {}},
        {"search sends the user as a query item",
         invoking<IServerApi::MediaPage>([](IServerApi& api) {
             // The '&' in the term must not split the query: the server has to see a single
             // SearchTerm item, "a&b". The limit is set explicitly to show that a given value is
             // sent, here "5".
             SearchMediaParams params(QStringLiteral("a&b"));
             params.limit = QStringLiteral("5");
             return api.searchMedia("u1", params, {});
         }),
         "GET",
         "/emby/Items",
         "/Items",
         {{"UserId", "u1"},
          {"SortBy", "SortName"},
          {"SortOrder", "Ascending"},
          {"Fields",
           "BasicSyncInfo,People,Genres,CanDelete,Container,PrimaryImageAspectRatio,ProductionYear,Status,"
           "EndDate,CommunityRating"},
          {"StartIndex", "0"},
          {"EnableImageTypes", "Primary,Backdrop,Thumb"},
          {"ImageTypeLimit", "1"},
          {"Recursive", "true"},
          {"SearchTerm", "a&b"},
          {"GroupProgramsBySeries", "true"},
          {"Limit", "5"}},
         {},
         {}},
        {"latest",
         invoking<IServerApi::LeadingMedias>([](IServerApi& api) {
             // Just the parent is given, so the expected Limit of 16, Recursive and the field list
             // come from the defaults.
             return api.getAlbumLatestMedias("u1", GetAlbumLatestMediasParams(QStringLiteral("lib2")));
         }),
         "GET",
         "/emby/Users/u1/Items/Latest",
         "/Users/u1/Items/Latest",
         {{"ParentId", "lib2"}, {"Limit", "16"}, {"Recursive", "true"}, {"Fields", kDetailFields}},
         {},
         {}},
        {"seasons carry the user in their record",
         invoking<IServerApi::MediaPage>([](IServerApi& api) {
             // The series id goes into the path, while the user id travels inside the parameter
             // record and comes out as the UserId item.
             return api.getSeasonsWithSeriesId("s9", GetSeasonsParams(QStringLiteral("u1")), {});
         }),
         "GET",
         "/emby/Shows/s9/Seasons",
         "/Shows/s9/Seasons",
         {{"UserId", "u1"}, {"Fields", kDetailFields}},
         {},
         {}},
        {"episodes",
         invoking<IServerApi::MediaPage>(
             [episodes](IServerApi& api) { return api.getEpisodesWithSeriesId("u1", "s9", episodes, {}); }),
         "GET",
         "/emby/Shows/s9/Episodes",
         "/Shows/s9/Episodes",
         {{"UserId", "u1"}, {"SeasonId", "x"}, {"Fields", kDetailFields}},
         {},
         {}},
        {"similar",
         invoking<IServerApi::MediaPage>([](IServerApi& api) {
             return api.getSimilarMediasWithId("i9", GetSimilarMediasParams(QStringLiteral("u1")), {});
         }),
         "GET",
         "/emby/Items/i9/Similar",
         "/Items/i9/Similar",
         {{"UserId", "u1"},
          {"Limit", "16"},
          {"IncludeItemTypes", "Movie,Series,Episode,Video"},
          {"Fields", kDetailFields}},
         {},
         {}},
        {"recommendations",
         invoking<IServerApi::MediaPage>(
             [](IServerApi& api) { return api.getRecommendations("u1", {}, {}); }),
         "GET",
         "/emby/Items",
         "/Items",
         {{"UserId", "u1"},
          {"SortBy", "IsFavoriteOrLiked,Random"},
          {"IncludeItemTypes", "Movie,Series"},
          {"Limit", "16"},
          {"Recursive", "true"},
          {"ImageTypeLimit", "0"},
          {"Fields",
           "BasicSyncInfo,People,Genres,SortName,Overview,ProviderIds,CommunityRating,CanDelete,Container,"
           "PrimaryImageAspectRatio,Prefix,DateCreated,ProductionYear,Status,EndDate"}},
         {},
         {}},
        {"playback information",
         invoking<ORVXEmbyPlaybackModel>([](IServerApi& api) {
             // The two arguments part ways: the parameter record becomes query items, and the JSON
             // string becomes the body as it stands.
             return api.getMediaPlayback("i9", GetMediaPlaybackParams(QStringLiteral("u1")),
                                         QStringLiteral(R"({"Name":"profile"})"));
         }),
         "POST",
         "/emby/Items/i9/PlaybackInfo",
         "/Items/i9/PlaybackInfo",
         {{"UserId", "u1"},
          {"StartTimeTicks", "0"},
          {"IsPlayback", "false"},
          {"AutoOpenLiveStream", "false"}},
         {{"content-type", json}},
         R"({"Name":"profile"})"},
        {"start report goes to the sessions' playing route itself",
         invoking<std::optional<std::string>>(
             [report](IServerApi& api) { return api.tracePlay(QString(), report); }),
         "POST",
         "/emby/Sessions/Playing",
         "/Sessions/Playing",
         {},
         {{"content-type", json}},
         R"({"PositionTicks":0})"},
        {"progress report",
         invoking<std::optional<std::string>>(
             [report](IServerApi& api) { return api.tracePlay("Progress", report); }),
         "POST",
         "/emby/Sessions/Playing/Progress",
         "/Sessions/Playing/Progress",
         {},
         {{"content-type", json}},
         R"({"PositionTicks":0})"},
    };
}

// Sends each row through one client and compares what arrived; the emby flag picks the path
// column. A wrong request count ends the whole run, while a failed EXPECT lets the remaining
// checks and rows go on.
void checkDeclaredCalls(const char* kind,
                        const std::function<std::unique_ptr<IServerApi>(QString)>& makeClient, bool emby)
{
    // Declared before the client, so it is destroyed after it and stays up for as long as the
    // client can send.
    FixtureHttpServer server;
    server.setFallback([](const FixtureHttpServer::Request& request) {
        if (request.path.endsWith("/Latest"))
            return FixtureHttpServer::Response::json("[]");
        return FixtureHttpServer::Response::json("{}");
    });
    // Cuts the trailing slash off the server's URL. The declared paths start with one, so keeping
    // both would put "//" into the path.
    const std::unique_ptr<IServerApi> api = makeClient(server.url().toString().chopped(1));

    for (const DeclaredCall& c : declaredCalls()) {
        SCOPED_TRACE(std::string(kind) + ": " + c.what);
        // Forgets the previous row's request, so the count of 1 and first() below refer to this
        // row.
        server.clearRequests();
        c.invoke(*api);
        // Must be fatal, since first() on an empty list is invalid. It also catches a call that
        // sends its request twice.
        ASSERT_EQ(server.requestCount(), 1);
        const FixtureHttpServer::Request request = server.requests().first();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, emby ? c.embyPath : c.jellyfinPath);
        // An empty map stands for no query string, so the raw text is checked. Otherwise the maps
        // must be equal, and an unexpected extra item fails just like a missing one.
        if (c.query.empty())
            EXPECT_TRUE(request.query.isEmpty()) << request.query.toStdString();
        else
            EXPECT_EQ(queryItems(request), c.query);
        for (const auto& [name, value] : c.headers)
            EXPECT_EQ(request.header(name), value) << name.toStdString();
        if (c.method == "GET") {
            EXPECT_FALSE(request.hasHeader("content-type"));
        }
        // A name neither server reads.
        EXPECT_FALSE(request.hasHeader("reqformat"));
        // Rows without a body hold a null QByteArray, which compares equal to an empty one.
        EXPECT_EQ(request.body, c.body);
    }
}

} // namespace

TEST(ServerApiDeclaration, EmbyCallsGoOutExactlyAsDeclared)
{
    checkDeclaredCalls(
        "emby",
        [](QString base) {
            // The "/emby" prefix in the expected paths depends on the base going through
            // EmbyService::baseAddress; the Jellyfin clients receive the base unchanged.
            return std::make_unique<EmbyApiClient>(std::make_shared<TransportExecutor>(
                EmbyService::baseAddress(base), std::make_shared<QNetworkAccessManager>()));
        },
        true);
}

TEST(ServerApiDeclaration, OlderJellyfinCallsDropThePrefix)
{
    checkDeclaredCalls(
        "jellyfin",
        [](QString base) {
            return std::make_unique<JellyfinApiDef::JellyfinApiClient>(
                std::make_shared<TransportExecutor>(base, std::make_shared<QNetworkAccessManager>()),
                ServerApiOperations::jellyfin());
        },
        false);
}

// A current Jellyfin server is asked for the user's lists and favourites at routes that name the
// user in the query item "userId"; every other call, and everything else a call sends, is the
// same as for an older server.
TEST(ServerApiDeclaration, CurrentJellyfinRoutesNameTheUserInTheQuery)
{
    // Keyed by the row's label. A row not listed here is held to the same path and query as on the
    // older routes.
    const std::map<std::string, QByteArray> currentPaths{
        {"libraries with an empty user id", "/UserViews"},
        {"libraries without outside content", "/UserViews"},
        {"mark favourite", "/UserFavoriteItems/i9"},
        {"resume", "/UserItems/Resume"},
        {"listing", "/Items"},
        {"latest", "/Items/Latest"},
    };
    FixtureHttpServer server;
    server.setFallback([](const FixtureHttpServer::Request& request) {
        if (request.path.endsWith("/Latest"))
            return FixtureHttpServer::Response::json("[]");
        return FixtureHttpServer::Response::json("{}");
    });
    const auto clientOf = [&](const ServerApiOperations& routes) {
        return std::make_unique<JellyfinApiDef::JellyfinApiClient>(
            std::make_shared<TransportExecutor>(server.url().toString().chopped(1),
                                                std::make_shared<QNetworkAccessManager>()),
            routes);
    };
    const auto older = clientOf(ServerApiOperations::jellyfin());
    const auto current = clientOf(ServerApiOperations::jellyfinCurrent());

    for (const DeclaredCall& c : declaredCalls()) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        // The order fixes the indexes below. Each call blocks until it settles, so request 0 is
        // the older client's and request 1 the current one's.
        c.invoke(*older);
        c.invoke(*current);
        ASSERT_EQ(server.requestCount(), 2);
        const FixtureHttpServer::Request before = server.requests().at(0);
        const FixtureHttpServer::Request now = server.requests().at(1);
        EXPECT_EQ(now.method, before.method);
        EXPECT_EQ(now.body, before.body);
        EXPECT_EQ(now.header("content-type"), before.header("content-type"));
        const auto changed = currentPaths.find(c.what);
        // For rows outside the table nothing may differ. In "similar", for instance, both clients
        // must send the same path and the same UserId item.
        if (changed == currentPaths.end()) {
            EXPECT_EQ(now.path, before.path);
            EXPECT_EQ(queryItems(now), queryItems(before));
            continue;
        }
        EXPECT_EQ(now.path, changed->second);
        // The user moves from the path into the query; an empty one is sent empty.
        std::map<std::string, std::string> expected = queryItems(before);
        // The label decides the user: "libraries with an empty user id" contains "empty user" and
        // gives an empty string, and the other listed rows all call with "u1".
        const std::string user = std::string(c.what).find("empty user") == std::string::npos ? "u1" : "";
        // Added to the older request's items, so "latest" must carry ParentId, Limit, Recursive
        // and Fields as before, plus userId=u1. Map keys are case-sensitive, so "UserId" would not
        // match.
        expected["userId"] = user;
        EXPECT_EQ(queryItems(now), expected);
    }
    // Compares addresses, not contents: with no value given, jellyfinFor has to return the very
    // object that jellyfinCurrent returns.
    EXPECT_EQ(&ServerApiOperations::jellyfinFor(std::nullopt), &ServerApiOperations::jellyfinCurrent());
}

// The two kinds remove a favourite differently: each server serves only its own route.
TEST(ServerApiDeclaration, FavouriteRemovalFollowsEachServer)
{
    const struct
    {
        const char* kind;
        bool emby;
        QByteArray method;
        QByteArray path;
        // Used for the Jellyfin clients; the Emby client is built from the executor alone.
        const ServerApiOperations* routes;
    } cases[] = {
        {"emby", true, "POST", "/emby/Users/u1/FavoriteItems/i9/Delete", &ServerApiOperations::emby()},
        {"older jellyfin", false, "DELETE", "/Users/u1/FavoriteItems/i9", &ServerApiOperations::jellyfin()},
        {"jellyfin", false, "DELETE", "/UserFavoriteItems/i9", &ServerApiOperations::jellyfinCurrent()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new server for each case, so the request count starts at zero without clearing.
        FixtureHttpServer server;
        // Unlike the tests above, this one needs a decoded result, so the reply is a filled-in
        // user data object instead of an empty one.
        server.setFallback([](const FixtureHttpServer::Request&) {
            return FixtureHttpServer::Response::json(R"({"IsFavorite":false,"Played":false})");
        });
        const QString base = server.url().toString().chopped(1);
        const auto executor = std::make_shared<TransportExecutor>(
            c.emby ? EmbyService::baseAddress(base) : base, std::make_shared<QNetworkAccessManager>());
        std::unique_ptr<IServerApi> api;
        if (c.emby)
            api = std::make_unique<EmbyApiClient>(executor);
        else
            api = std::make_unique<JellyfinApiDef::JellyfinApiClient>(executor, *c.routes);

        std::optional<ORVXEmbyUserData> answer;
        bool done = false;
        // The lambda captures nothing and takes references as parameters. The closure is a
        // temporary that is gone once this statement ends, while the coroutine may still be
        // suspended; captures would die with it, but parameters are kept in the coroutine's own
        // frame. There is no catch here: a failed call leaves the flag unset, and the wait below
        // then fails the test.
        [](IServerApi& client, std::optional<ORVXEmbyUserData>& out, bool& finished) -> QCoro::Task<> {
            out = co_await client.removeFavorite("u1", "i9");
            finished = true;
        }(*api, answer, done);
        ASSERT_TRUE(waitUntil([&] { return done; }, std::chrono::seconds(20)));
        ASSERT_EQ(server.requestCount(), 1);
        EXPECT_EQ(server.requests().first().method, c.method);
        EXPECT_EQ(server.requests().first().path, c.path);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->isFavorite);
    }
}
