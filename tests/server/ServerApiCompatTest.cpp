// The Emby and Jellyfin facades against a local fixture server: every operation of both
// kinds, the identification headers, paging, failures and the thread completions run on.

#include "../model/ServerFixtures.h"
#include "support/ClosedPort.h"
#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include "core/database/DataManager.h"
#include "core/platform/Log.h"
#include "core/platform/ORVDeviceModule.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/UserDefaults.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "model/SiteManager.h"
#include "restiva/RestivaError.h"
#include "server/EmbyService.h"
#include "server/JellyfinService.h"
#include "server/PlayerTrackingService.h"
#include "server/ServerApiCompat.h"
#include "server/ServerReachability.h"

#include <gtest/gtest.h>

#include <string_view>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <mutex>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

using Kind = ServerApiCompat::Kind;
using Dictionary = IApiCompat::Dictionary;

// What a completion was called with, and where.
template <typename T>
struct Outcome
{
    // Empty both before the completion has run and when it ran with nothing; calls tells the two
    // apart.
    std::optional<T> value;
    // The object name of the thread the completion ran on. The tests compare it with "http", the
    // name the session's thread carries.
    QString thread;
    // Stays 0 when the wait timed out. A value above 1 means the operation completed more than
    // once before the outcome was copied.
    int calls = 0;
};

// Starts an operation and waits for its completion, which runs on the session's thread.
template <typename T>
Outcome<T> answerOf(const std::function<void(IApiCompat::Completion<T>)>& start)
{
    // Shared by the waiting test and the completion, which runs on another thread. The completion
    // holds its own shared_ptr, so one that arrives after the wait has given up still writes to
    // live memory and not to a stack frame that is gone.
    struct State
    {
        std::mutex mutex;
        Outcome<T> outcome;
    };
    auto state = std::make_shared<State>();
    // The value, the thread name and the count are written under one lock, so the waiting side,
    // which looks at the count under the same lock, sees the other two filled in as soon as the
    // count is above 0.
    start([state](std::optional<T> value) {
        std::lock_guard lock(state->mutex);
        state->outcome.value = std::move(value);
        state->outcome.thread = QThread::currentThread()->objectName();
        ++state->outcome.calls;
    });
    // The wait ends at the first call, or after 20 seconds. A timeout is recorded as a failure but
    // does not stop the test, because ASSERT macros cannot be used in a function that returns a
    // value; the caller then gets an outcome with calls 0 and no value.
    EXPECT_TRUE(waitUntil(
        [&] {
            std::lock_guard lock(state->mutex);
            return state->outcome.calls > 0;
        },
        20s));
    // The lock is taken again for the copy, because a second completion could be writing to the
    // outcome while it is being returned.
    std::lock_guard lock(state->mutex);
    return state->outcome;
}

// Runs allMedias() to its end and returns the plain list. Its completion takes a list and not an
// optional, so a small lambda passes the list on to the completion answerOf() made. After a
// timeout the result is an empty list too, but answerOf() has by then recorded the failure.
QList<ORVXMediaModel> allOf(ServerApiCompat& facade, const Dictionary& query)
{
    return answerOf<QList<ORVXMediaModel>>([&](auto done) {
               facade.allMedias(query, [done](QList<ORVXMediaModel> items) { done(std::move(items)); });
           })
        .value.value_or(QList<ORVXMediaModel>());
}

// Counts the items of a recorded answer in either shape: a bare array, as the latest items come,
// or an object with an "Items" array. Text that is not JSON, or an object without "Items", counts
// as 0.
qsizetype itemCount(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return document.isArray() ? document.array().size() : document.object().value("Items").toArray().size();
}

// Both addresses in this answer are relative and lack Emby's "/emby", so a test can see what the
// facade puts in front of them. It has one source with one external subtitle stream, which is why
// the tests may take first() of both lists.
const char* kPlayback = R"({
  "MediaSources": [{
    "Id": "src1", "Container": "mkv", "Name": "1080p",
    "DirectStreamUrl": "/videos/i9/stream.mkv?Static=true&MediaSourceId=src1",
    "MediaStreams": [
      {"Codec": "subrip", "Type": "Subtitle", "Index": 3, "IsExternal": true, "IsInterlaced": false,
       "IsDefault": false, "IsForced": false, "IsHearingImpaired": false,
       "DeliveryMethod": "External", "DeliveryUrl": "/Videos/i9/src1/Subtitles/3/0/Stream.srt"}
    ]
  }],
  "PlaySessionId": "ps-1"
})";

// A fixture server answering every call of one server kind with recorded-shape answers.
struct KindServer
{
    // Registers the routes for the user "u1", the show "s1" and the item "i9"; a test that uses
    // other ids has to add its own routes or a fallback. The parameter hides the member of the
    // same name here, so prefix and name are computed from the parameter.
    explicit KindServer(Kind kind)
        : kind(kind)
        , prefix(kind == Kind::emby ? "/emby" : "")
        , name(kind == Kind::emby ? "emby" : "jellyfin")
    {
        // One recorded page serves the item listings, whatever StartIndex or Limit the request
        // carries. A listing that asks for a second page therefore gets the first one again.
        const QByteArray items = fixture("-items.json");
        server.on("POST", prefix + "/Users/authenticatebyname",
                  FixtureHttpServer::Response::json(fixture("-sign-in.json")));
        server.on("GET", own("/Users/u1/Views", "/UserViews"),
                  FixtureHttpServer::Response::json(fixture("-views.json")));
        server.on("GET", own("/Users/u1/Items/Resume", "/UserItems/Resume"),
                  FixtureHttpServer::Response::json(items));
        server.on("GET", own("/Users/u1/Items", "/Items"), FixtureHttpServer::Response::json(items));
        // For Jellyfin the prefix is empty, so this is the same route as the line before it, with
        // the same answer. For Emby the two differ: "/emby/Users/u1/Items" and "/emby/Items".
        server.on("GET", prefix + "/Items", FixtureHttpServer::Response::json(items));
        server.on("GET", own("/Users/u1/Items/Latest", "/Items/Latest"),
                  FixtureHttpServer::Response::json(fixture("-latest.json")));
        server.on("GET", prefix + "/Shows/s1/Seasons", FixtureHttpServer::Response::json(items));
        server.on("GET", prefix + "/Shows/s1/Episodes", FixtureHttpServer::Response::json(items));
        server.on("GET", prefix + "/Items/i9/Similar", FixtureHttpServer::Response::json(items));
        server.on("POST", prefix + "/Items/i9/PlaybackInfo", FixtureHttpServer::Response::json(kPlayback));
        server.on("POST", own("/Users/u1/FavoriteItems/i9", "/UserFavoriteItems/i9"),
                  FixtureHttpServer::Response::json(serverFixture("user-data.json")));
        // Taking a favourite back differs in more than the path: Emby gets a POST to an address
        // ending in "/Delete", Jellyfin a DELETE on the address that also sets the favourite.
        server.on(kind == Kind::emby ? "POST" : "DELETE",
                  kind == Kind::emby ? prefix + "/Users/u1/FavoriteItems/i9/Delete" : "/UserFavoriteItems/i9",
                  FixtureHttpServer::Response::json(serverFixture("user-data.json")));
        server.on("POST", prefix + "/Sessions/Playing/Progress", FixtureHttpServer::Response::make(204));
        // The version is served for Jellyfin alone, which is asked for it at sign-in. With 10.10.3
        // the current routes apply.
        if (kind == Kind::jellyfin)
            server.on("GET", "/System/Info/Public",
                      FixtureHttpServer::Response::json(R"({"Version":"10.10.3","Id":"s1"})"));
    }

    // The path of one of the user's own lists or favourites: Emby's below the user, a
    // current Jellyfin server's (the facade's choice for a site without a version) not.
    QByteArray own(const QByteArray& belowUser, const QByteArray& current) const
    {
        // The second path is returned without a prefix, as Jellyfin's prefix is empty. For the
        // views this gives "/emby/Users/u1/Views" on Emby and "/UserViews" on Jellyfin.
        return kind == Kind::emby ? prefix + belowUser : current;
    }

    // Joins the kind's name and the suffix to a file name: "emby" and "-items.json" give
    // "emby-items.json". The joined text is a temporary, which lives until serverFixture() has
    // returned.
    QByteArray fixture(const char* suffix) const { return serverFixture((name + suffix).constData()); }
    // The server's address without its last character, the slash, so that paths starting with a
    // slash can be appended to it.
    QString address() const { return server.url().toString().chopped(1); }

    std::shared_ptr<ServerApiCompat> facade(Dictionary params = {}) const
    {
        // A caller that brings its own "url", such as one with a final slash or a path, keeps it;
        // the others get the fixture server's address.
        if (!params.contains("url"))
            params.insert("url", address());
        return makeServerApiCompat(
            kind == Kind::emby ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin, params);
    }

    // A signed-in facade without a server version. For Jellyfin an unknown version means the
    // current routes, which is what own() returns and the constructor registers.
    std::shared_ptr<ServerApiCompat> signedIn() const { return facade({{"uid", "u1"}, {"token", "t0k"}}); }

    Kind kind;
    QByteArray prefix;
    QByteArray name;
    // Declared last and so destroyed first: handlers that tests install call fixture() on this
    // object, and that needs name to be alive still.
    FixtureHttpServer server;
};

// Holds no state of its own. Each test builds its KindServer from GetParam(), so one test's routes
// and recorded requests cannot reach another.
class ServerApiCompatTest : public testing::TestWithParam<Kind>
{};

// Runs each TEST_P of this suite once per kind. The lambda gives the instances readable names;
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(BothKinds, ServerApiCompatTest, testing::Values(Kind::emby, Kind::jellyfin),
                         [](const auto& info) { return info.param == Kind::emby ? "Emby" : "Jellyfin"; });

// Every operation reaches its endpoint, answers once, converted, off the GUI thread.
TEST_P(ServerApiCompatTest, EveryOperationAnswersOnceOnTheHttpThread)
{
    KindServer fixture(GetParam());
    const auto facade = fixture.signedIn();
    // For Emby the part "/emby/Items/" is enough to show the prefix. For Jellyfin the whole
    // address is included, so that nothing can stand between the server's root and "/Items/".
    const QString itemImage = fixture.kind == Kind::emby ? "/emby/Items/" : fixture.address() + "/Items/";
    // Taken from the recorded file and not written down as a number, so recording a longer or
    // shorter page does not break the comparisons.
    const qsizetype pageSize = itemCount(fixture.fixture("-items.json"));

    using Items = QList<ORVXMediaModel>;
    // Each row pairs a call with the path it must reach. The calls capture the facade by reference
    // and run only inside the loop below, after the recorded requests have been cleared.
    const struct
    {
        const char* what;
        QByteArray path;
        std::function<Outcome<Items>()> run;
    } listings[] = {
        {"resume", fixture.own("/Users/u1/Items/Resume", "/UserItems/Resume"),
         [&] { return answerOf<Items>([&](auto done) { facade->resume(done); }); }},
        {"recommendations", fixture.prefix + "/Items",
         [&] { return answerOf<Items>([&](auto done) { facade->recommendations(done); }); }},
        {"search", fixture.prefix + "/Items",
         [&] { return answerOf<Items>([&](auto done) { facade->search("north", done); }); }},
        {"medias", fixture.own("/Users/u1/Items", "/Items"),
         [&] { return answerOf<Items>([&](auto done) { facade->medias({}, done); }); }},
        {"episodes", fixture.prefix + "/Shows/s1/Episodes",
         [&] { return answerOf<Items>([&](auto done) { facade->episodes("s1", "x", done); }); }},
        {"seasons", fixture.prefix + "/Shows/s1/Seasons",
         [&] { return answerOf<Items>([&](auto done) { facade->seasons("s1", done); }); }},
        {"similar", fixture.prefix + "/Items/i9/Similar",
         [&] { return answerOf<Items>([&](auto done) { facade->similarMedias("i9", done); }); }},
    };
    for (const auto& listing : listings) {
        SCOPED_TRACE(listing.what);
        // Without this the request count below would include the requests of the rows before.
        fixture.server.clearRequests();
        const Outcome<Items> outcome = listing.run();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.thread, "http");
        // These have to be ASSERTs: the lines after them dereference the value, take its first
        // item and open that item's image.
        ASSERT_TRUE(outcome.value);
        ASSERT_EQ(outcome.value->size(), pageSize);
        ASSERT_TRUE(outcome.value->first().image);
        const QString primary = outcome.value->first().image->primary.value_or("");
        EXPECT_TRUE(primary.contains(itemImage)) << primary.toStdString();
        // The substring check above would still pass if "/emby" appeared elsewhere in the address,
        // so for Jellyfin its absence is checked separately.
        if (fixture.kind == Kind::jellyfin) {
            EXPECT_FALSE(primary.contains("/emby")) << primary.toStdString();
        }
        // A season whose count promises more than its first answer holds is asked on from
        // where that answer ended (the recorded answer repeats itself, so the list ends there).
        const qint64 count = QJsonDocument::fromJson(fixture.fixture("-items.json"))
                                 .object()
                                 .value("TotalRecordCount")
                                 .toInteger();
        // The string_view makes this compare the text; == between two character pointers would
        // compare addresses. With a count no larger than the page, episodes must make do with one
        // request like the other listings.
        if (std::string_view(listing.what) == "episodes" && count > pageSize)
            EXPECT_GT(fixture.server.requestCount(), 1);
        else
            ASSERT_EQ(fixture.server.requestCount(), 1);
        // Holds for follow-up pages too: an episode listing that asks on must stay on the same
        // path.
        for (const auto& request : fixture.server.requests())
            EXPECT_EQ(request.path, listing.path);
    }

    // This answer is a bare array and not an object with "Items". The facade reads no more than 16
    // of the latest items, so the two sizes agree only while the recorded list is no longer than
    // that.
    const auto latest = answerOf<Items>([&](auto done) { facade->albumLatestMedias("lib1", done); });
    ASSERT_TRUE(latest.value);
    EXPECT_EQ(latest.value->size(), itemCount(fixture.fixture("-latest.json")));
    EXPECT_EQ(latest.thread, "http");

    const auto albums = answerOf<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); });
    ASSERT_TRUE(albums.value);
    EXPECT_EQ(albums.value->size(), itemCount(fixture.fixture("-views.json")));

    const auto playback = answerOf<ORVXEmbyPlaybackModel>([&](auto done) { facade->playback("i9", done); });
    ASSERT_TRUE(playback.value && playback.value->mediaSources);
    const ORVXEmbyMediaSource& source = playback.value->mediaSources->first();
    // A relative address from the server gets the site's address and the kind's prefix in front.
    // "/videos/i9/stream.mkv" becomes the address plus "/emby/videos/i9/stream.mkv" on Emby and
    // the address plus the unchanged path on Jellyfin.
    const QString streamBase = fixture.address() + (fixture.kind == Kind::emby ? "/emby" : "");
    EXPECT_EQ(source.directStreamUrl, streamBase + "/videos/i9/stream.mkv?Static=true&MediaSourceId=src1");
    EXPECT_EQ(source.mediaStreams->first().deliveryUrl,
              streamBase + "/Videos/i9/src1/Subtitles/3/0/Stream.srt");
    // The request's values travel in the body beside the device profile, typed as the
    // servers read them.
    const auto playbackRequest = fixture.server.requestsTo(fixture.prefix + "/Items/i9/PlaybackInfo").first();
    const QJsonObject playbackBody = QJsonDocument::fromJson(playbackRequest.body).object();
    EXPECT_TRUE(playbackBody.value("DeviceProfile").isObject());
    EXPECT_EQ(playbackBody.value("UserId").toString(), "u1");
    // Qt reports any JSON number as a double. A position sent as text, "0" instead of 0, would
    // fail here.
    EXPECT_TRUE(playbackBody.value("StartTimeTicks").isDouble());
    // Compared as a JSON value and not through toBool(), which also gives false for a missing
    // member. Here the member has to be present and be a boolean.
    EXPECT_EQ(playbackBody.value("IsPlayback"), QJsonValue(false));
    EXPECT_EQ(playbackBody.value("AutoOpenLiveStream"), QJsonValue(false));
    const QJsonObject profile = playbackBody.value("DeviceProfile").toObject();
    EXPECT_TRUE(profile.value("MaxStreamingBitrate").isDouble());
    // The one difference between the two device profiles checked here: Jellyfin's carries
    // MaxStaticBitrate and Emby's does not.
    EXPECT_EQ(profile.contains("MaxStaticBitrate"), fixture.kind == Kind::jellyfin);
    EXPECT_TRUE(
        profile.value("TranscodingProfiles").toArray().first().toObject().value("MinSegments").isDouble());
    // The user is named in the query as well as in the body. Reqformat must not appear in the
    // query at all.
    EXPECT_EQ(playbackRequest.urlQuery().queryItemValue("UserId"), "u1");
    EXPECT_FALSE(playbackRequest.urlQuery().hasQueryItem("Reqformat"));

    // Covers both directions. On either kind they differ in method or path, and the server has a
    // route for each, so a value comes back only if the facade picked the right pair.
    for (const bool favorite : {true, false}) {
        const auto marked =
            answerOf<ORVXEmbyUserData>([&](auto done) { facade->mark("i9", favorite, done); });
        EXPECT_TRUE(marked.value) << favorite;
    }

    // Atomic because the completion increments it on another thread while this one polls it.
    std::atomic<int> traced = 0;
    ORVXEmbyPlaybackData report;
    report.ItemId = "i9";
    report.PositionTicks = 120'000'000;
    facade->tracePlay(report, "Progress", [&traced] { ++traced; });
    ASSERT_TRUE(waitUntil([&] { return traced == 1; }));
    const auto reportBody = QJsonDocument::fromJson(
        fixture.server.requestsTo(fixture.prefix + "/Sessions/Playing/Progress").first().body);
    EXPECT_EQ(reportBody.object().value("ItemId").toString(), "i9");
    EXPECT_EQ(reportBody.object().value("PositionTicks").toInteger(), 120'000'000);

    // The facade made here is a temporary that is released as soon as login() returns, before the
    // answer need have arrived. The running operation must therefore keep alive what it still
    // uses.
    const auto login = answerOf<ORVXSiteModel>([&](auto done) {
        fixture.facade()->login({{"username", "viewer"}, {"password", "pw"}}, done);
    });
    ASSERT_TRUE(login.value);
    ASSERT_TRUE(login.value->server);
    // The host is taken from the address the facade was given; it is the one thing here that shows
    // the address was split into its parts.
    EXPECT_EQ(login.value->server->host, "127.0.0.1");
    // The session says which kind of server it belongs to.
    EXPECT_EQ(login.value->type, fixture.kind == Kind::emby ? "emby" : "jellyfin");
    const auto signInBody = QJsonDocument::fromJson(
        fixture.server.requestsTo(fixture.prefix + "/Users/authenticatebyname").last().body);
    EXPECT_EQ(signInBody.object().value("Username").toString(), "viewer");
    EXPECT_EQ(signInBody.object().value("Pw").toString(), "pw");
}

// What one query dictionary asks the server for, for medias() and allMedias().
TEST_P(ServerApiCompatTest, QueryDictionariesFillTheListingQuery)
{
    KindServer fixture(GetParam());
    const auto facade = fixture.signedIn();
    const QByteArray path = fixture.own("/Users/u1/Items", "/Items");
    // The rows fix which key wins. "type" fills IncludeItemTypes, but an explicit IncludeItemTypes
    // beats it: Movie with Series asks for Series. With neither, the three default types are asked
    // for, from index 0 and 100 at a time.
    const struct
    {
        const char* what;
        Dictionary query;
        QMap<QString, QString> expected; // an empty value: the item must be missing
    } cases[] = {
        {"nothing",
         {},
         {{"IncludeItemTypes", "Series,Movie,MusicAlbum"},
          {"Limit", "100"},
          {"StartIndex", "0"},
          {"ParentId", ""}}},
        {"type only", {{"type", "Movie"}}, {{"IncludeItemTypes", "Movie"}}},
        {"both types", {{"type", "Movie"}, {"IncludeItemTypes", "Series"}}, {{"IncludeItemTypes", "Series"}}},
        {"a later page",
         {{"StartIndex", "200"}, {"ParentId", "p7"}, {"Filters", "IsFavorite"}, {"PersonIds", "a1"}},
         {{"StartIndex", "200"},
          {"Limit", "100"},
          {"ParentId", "p7"},
          {"Filters", "IsFavorite"},
          {"PersonIds", "a1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.server.clearRequests();
        // The returned items do not matter here, only the request that was sent. The call still
        // has to finish before the recorded requests are read.
        answerOf<QList<ORVXMediaModel>>([&](auto done) { facade->medias(c.query, done); });
        // first() on the next line needs at least one request, and exactly one shows that medias()
        // does not page on by itself.
        ASSERT_EQ(fixture.server.requestsTo(path).size(), 1);
        const QUrlQuery sent = fixture.server.requestsTo(path).first().urlQuery();
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            if (it.value().isEmpty()) {
                EXPECT_FALSE(sent.hasQueryItem(it.key())) << it.key().toStdString();
            } else {
                // Fully decoded, so that a comma in "Series,Movie,MusicAlbum" compares equal
                // whether it travelled as it is or percent-encoded.
                EXPECT_EQ(sent.queryItemValue(it.key(), QUrl::FullyDecoded), it.value())
                    << it.key().toStdString();
            }
        }
    }

    // allMedias() reads only "type", "Filters" and "ParentId".
    fixture.server.on("GET", path, FixtureHttpServer::Response::json(R"({"Items":[],"TotalRecordCount":1})"));
    // The answer registered above promises one item, which takes allMedias() from its count
    // request on to a page; the page is empty and ends the listing. The checks below thus cover
    // both sorts of request.
    fixture.server.clearRequests();
    allOf(*facade,
          {{"type", "Movie"}, {"StartIndex", "500"}, {"IncludeItemTypes", "Series"}, {"PersonIds", "a1"}});
    // The caller's StartIndex of 500 must not show up in any request: the paging is allMedias()'s
    // own and starts from 0, in the count request too.
    for (const auto& request : fixture.server.requestsTo(path)) {
        EXPECT_EQ(request.urlQuery().queryItemValue("IncludeItemTypes"), "Movie");
        EXPECT_EQ(request.urlQuery().queryItemValue("StartIndex"), "0");
        EXPECT_FALSE(request.urlQuery().hasQueryItem("PersonIds"));
    }
}

// allMedias(): one count request, then pages of 100 joined in page order.
TEST_P(ServerApiCompatTest, AllMediasFetchesEveryPageInOrder)
{
    KindServer fixture(GetParam());
    const auto facade = fixture.signedIn();
    const QByteArray path = fixture.own("/Users/u1/Items", "/Items");

    // The server's side of the story, set by the test before each run and read by the handler
    // while answering. The handler shares ownership of it, and everything but the mutex is used
    // under the mutex while requests are running.
    struct Script
    {
        std::mutex mutex;
        // What the count request is told. It may be wrong on purpose, in which case existing
        // decides what the pages hold.
        qint64 total = 0;
        // How many items the server really has; the count may say otherwise.
        qint64 existing = 0;
        // When false, the count request is answered without TotalRecordCount, and allMedias() asks
        // for no page at all.
        bool hasTotal = true;
        QMap<QString, int> failuresLeft; // start → failing answers still to give
        // Pages being answered at this moment. Together with mostInFlight, the highest value
        // reached, it shows how many pages the facade asks for at once; count requests are not
        // included.
        int inFlight = 0;
        int mostInFlight = 0;
    };
    auto script = std::make_shared<Script>();
    fixture.server.on("GET", path, [script](const FixtureHttpServer::Request& request) {
        const QUrlQuery query = request.urlQuery();
        const QString start = query.queryItemValue("StartIndex");
        const int limit = query.queryItemValue("Limit").toInt();
        // A unique_lock and not a lock_guard, because it is given up for the sleep and for
        // building the page.
        std::unique_lock lock(script->mutex);
        // A limit of 0 marks the count request. It is answered before the in-flight counting
        // starts, so it neither raises the peak nor uses up a planned failure.
        if (limit == 0) {
            return FixtureHttpServer::Response::json(script->hasTotal
                                                         ? QByteArray(R"({"Items":[],"TotalRecordCount":)") +
                                                               QByteArray::number(script->total) + "}"
                                                         : QByteArray(R"({"Items":[]})"));
        }
        ++script->inFlight;
        script->mostInFlight = std::max(script->mostInFlight, script->inFlight);
        // Decided and counted down in one locked step before the sleep, so a retry sees the
        // lowered number. With {"100", 1} the first request for the page at 100 fails and its
        // retry gets the items; with 2 the retry fails too.
        const bool fail = script->failuresLeft.value(start) > 0;
        if (fail)
            --script->failuresLeft[start];
        // Sleeping with the lock held would line the requests up behind each other, and the peak
        // of requests in flight could never get above 1.
        lock.unlock();
        // The first page is the slowest, so that later pages finish first.
        std::this_thread::sleep_for(start == "0" ? 150ms : 20ms);
        lock.lock();
        --script->inFlight;
        if (fail)
            return FixtureHttpServer::Response::make(500, "boom");
        // Full pages up to the items that exist; the first item of each page is named after
        // the page's start.
        const qint64 items = std::clamp<qint64>(script->existing - start.toLongLong(), 0, limit);
        // From here on only local values are used, so other pages need not wait while the text is
        // built. The clamp above gives 50 items for a start of 200 with 250 existing, and 0 for
        // any start past the end.
        lock.unlock();
        QByteArray page = R"({"Items":[)";
        for (qint64 k = 0; k < items; ++k) {
            // The page at 100 holds "i100", "x100_1", "x100_2" and so on. The leading "i" marks a
            // page's first item, which is how idsOf below finds the page order without comparing
            // hundreds of ids.
            const QByteArray id =
                k == 0 ? "i" + start.toUtf8() : "x" + start.toUtf8() + "_" + QByteArray::number(k);
            page += (k ? "," : "") + QByteArray(R"({"Id":")") + id + R"(","Type":"Movie"})";
        }
        // The pages carry no total, so what allMedias() knows of the size comes from its count
        // request alone.
        return FixtureHttpServer::Response::json(page + "]}");
    });

    // The first item of each page joined, and how many items in all.
    const auto idsOf = [](const QList<ORVXMediaModel>& items) {
        QStringList ids;
        for (const auto& item : items) {
            // An item without an id becomes "?" and is skipped, which also makes the dereference
            // on the next line valid.
            if (item.id.value_or("?").startsWith('i'))
                ids.append(*item.id);
        }
        return ids;
    };

    // The expected requests are one for the count plus one per page: a total of 250 takes 1 + 3 =
    // 4. A failing page is asked for once more and no further, so one failure and two failures
    // both come to 5; after the second the page is left out and the others are still joined.
    const struct
    {
        const char* what;
        qint64 total;
        bool hasTotal;
        QMap<QString, int> failures;
        qsizetype requests;
        QStringList ids;
    } cases[] = {
        {"no total", 0, false, {}, 1, {}},
        {"total 0", 0, true, {}, 1, {}},
        {"total 100", 100, true, {}, 2, {"i0"}},
        {"total 101", 101, true, {}, 3, {"i0", "i100"}},
        {"total 250", 250, true, {}, 4, {"i0", "i100", "i200"}},
        {"a page fails once", 250, true, {{"100", 1}}, 5, {"i0", "i100", "i200"}},
        {"a page fails twice", 250, true, {{"100", 2}}, 5, {"i0", "i200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The lock must be gone before allOf() runs, hence the block: the handler takes the
            // same mutex, and holding it here would stall every answer until the wait timed out.
            std::lock_guard lock(script->mutex);
            script->total = c.total;
            script->existing = c.total;
            script->hasTotal = c.hasTotal;
            script->failuresLeft = c.failures;
        }
        fixture.server.clearRequests();
        // Made anew for each row, so the message about a page given up can only come from this
        // row's run.
        log::CaptureSink logs;
        const QList<ORVXMediaModel> all = allOf(*facade, {});
        EXPECT_EQ(idsOf(all), c.ids);
        // A page that failed twice takes its 100 items with it: of 250 there are 150 left. A page
        // that failed once loses nothing.
        EXPECT_EQ(all.size(), c.total - (c.failures.value("100") == 2 ? 100 : 0));
        EXPECT_EQ(fixture.server.requestsTo(path).size(), c.requests);
        // The loss of a page must leave a trace in the log, and a page that came on the second try
        // must not. value() gives 0 for rows without planned failures.
        EXPECT_EQ(logs.contains("The page at 100 failed twice"), c.failures.value("100") == 2);
    }

    // A count the listing does not bear out: a negative one asks for nothing; a huge one
    // pages only until the first short or empty page, never past a million items.
    const struct
    {
        const char* what;
        qint64 total;
        qint64 existing;
        // What the listing really yields, which follows existing and not the promised total. For a
        // negative total it is 0 although 150 items exist, since no page is asked for.
        qsizetype itemsFound;
    } untrusted[] = {
        {"count -1", -1, 150, 0},
        {"count 2^31", qint64(1) << 31, 150, 150},
        {"count 10^12", 1'000'000'000'000, 150, 150},
        {"count 10^12, nothing there", 1'000'000'000'000, 0, 0},
        {"a short page before the count", 450, 230, 230},
    };
    for (const auto& c : untrusted) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(script->mutex);
            script->total = c.total;
            script->existing = c.existing;
            script->hasTotal = true;
            script->failuresLeft.clear();
        }
        fixture.server.clearRequests();
        EXPECT_EQ(allOf(*facade, {}).size(), c.itemsFound);
        // The count request and at most the pages started before the short one came back.
        const qsizetype pagesAskedFor = fixture.server.requestsTo(path).size() - 1;
        // With 150 items and a count of 2^31 the bound is 150 / 100 + 1 + 6 = 8 pages: one full
        // page, the short one that ends the listing, and up to a window of pages already under way
        // when the short one came back.
        EXPECT_LE(pagesAskedFor, c.total < 1 ? 0
                                             : (c.existing / ServerApiCompat::pageSize) + 1 +
                                                   ServerApiCompat::maxPagesInFlight);
        // Holds for the count request as well, whose StartIndex is 0. It is the cap that matters
        // when the count says 10^12.
        for (const auto& request : fixture.server.requestsTo(path))
            EXPECT_LE(request.urlQuery().queryItemValue("StartIndex").toLongLong(), 1'000'000);
    }

    // No more than six pages are asked for at once.
    {
        // 1500 items make 15 pages, well over the window, so the limit has a chance to be reached.
        // The peak is reset because the earlier runs have left theirs behind.
        std::lock_guard lock(script->mutex);
        script->total = 1500;
        script->existing = 1500;
        script->failuresLeft.clear();
        script->mostInFlight = 0;
    }
    EXPECT_EQ(allOf(*facade, {}).size(), 1500);
    // At least 2 shows that pages really overlap; fetching them one by one would satisfy the upper
    // limit alone.
    EXPECT_GE(script->mostInFlight, 2);
    EXPECT_LE(script->mostInFlight, ServerApiCompat::maxPagesInFlight);

    // A failing count request: an empty list, never nothing.
    fixture.server.on("GET", path, FixtureHttpServer::Response::make(500, "down"));
    EXPECT_TRUE(allOf(*facade, {}).isEmpty());
}

// A season's episodes come a page of 100 at a time, as every long listing does, and join in
// order: one answer for a whole long-running show would outgrow what an answer may be.
TEST_P(ServerApiCompatTest, EpisodesComeInPagesAndJoinInOrder)
{
    KindServer fixture(GetParam());
    const auto facade = fixture.signedIn();
    const QByteArray path = fixture.prefix + "/Shows/s1/Episodes";

    // existing is the length of the season and hasTotal says whether the answers mention it.
    // Unlike the script for allMedias(), the pages themselves carry the total here, as there is no
    // separate count request.
    struct Script
    {
        std::mutex mutex;
        qint64 existing = 0;
        bool hasTotal = true;
    };
    auto script = std::make_shared<Script>();
    fixture.server.on("GET", path, [script](const FixtureHttpServer::Request& request) {
        const QUrlQuery query = request.urlQuery();
        // Held for the whole answer: nothing here sleeps, and this test does not measure how many
        // pages overlap.
        std::lock_guard lock(script->mutex);
        const qint64 start = query.queryItemValue("StartIndex").toLongLong();
        // Without a limit the server gives the rest of the season at once.
        const qint64 limit =
            query.hasQueryItem("Limit") ? query.queryItemValue("Limit").toLongLong() : script->existing;
        // Clamped at both ends: 37 episodes with a start of 0 and a limit of 100 give 37, and a
        // start at or past the end gives an empty page instead of a negative count.
        const qint64 items = std::clamp<qint64>(script->existing - start, 0, limit);
        // The ids run through the whole season, e0, e1 and so on, with start + k. The joined list
        // is in order exactly when the item at index i is called "e" followed by i.
        QByteArray page = R"({"Items":[)";
        for (qint64 k = 0; k < items; ++k)
            page += (k ? "," : "") + QByteArray(R"({"Id":"e)") + QByteArray::number(start + k) +
                    R"(","Type":"Episode"})";
        page += "]";
        if (script->hasTotal)
            page += R"(,"TotalRecordCount":)" + QByteArray::number(script->existing);
        return FixtureHttpServer::Response::json(page + "}");
    });

    const struct
    {
        const char* what;
        qint64 episodes;
        bool hasTotal;
        // With a total the number is exact, as the first page already tells the length: 7,250
        // episodes are 72 full pages and one of 50, so 73. Without a total it is an upper bound:
        // the three pages that hold 250 episodes plus a window of pages asked for ahead.
        qsizetype requests;
    } cases[] = {
        {"one short page", 37, true, 1},
        {"one full page", 100, true, 1},
        {"a long-running show", 7'250, true, 73},
        {"no count: pages until a short one", 250, false, 3 + ServerApiCompat::maxPagesInFlight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(script->mutex);
            script->existing = c.episodes;
            script->hasTotal = c.hasTotal;
        }
        fixture.server.clearRequests();
        const auto outcome =
            answerOf<QList<ORVXMediaModel>>([&](auto done) { facade->episodes("s1", "x", done); });
        ASSERT_TRUE(outcome.value);
        // An ASSERT, because the loop below indexes the list up to this length. The check inside
        // the loop is one as well, so the first misplaced episode ends the test instead of
        // reporting thousands.
        ASSERT_EQ(outcome.value->size(), c.episodes);
        for (qint64 i = 0; i < c.episodes; ++i)
            ASSERT_EQ(outcome.value->at(i).id, "e" + QString::number(i)) << i;

        const auto requests = fixture.server.requestsTo(path);
        // How many pages past the end were already asked for when the short page arrived depends
        // on timing, so without a total only the upper bound can be checked.
        if (c.hasTotal)
            EXPECT_EQ(requests.size(), c.requests);
        else
            EXPECT_LE(requests.size(), c.requests);
        QSet<QString> starts;
        for (const auto& request : requests) {
            const QUrlQuery query = request.urlQuery();
            EXPECT_EQ(query.queryItemValue("SeasonId"), "x");
            EXPECT_EQ(query.queryItemValue("Limit"), "100");
            // Pages must start on multiples of 100. Together with the distinct starts counted
            // below, this means no two requests overlap.
            EXPECT_EQ(query.queryItemValue("StartIndex").toLongLong() % 100, 0);
            starts.insert(query.queryItemValue("StartIndex"));
        }
        // A set keeps equal starts once, so it is as large as the list of requests only if no
        // start occurs twice.
        EXPECT_EQ(starts.size(), requests.size()) << "no page asked twice";
    }
}

// Failures answer nothing (or an empty list, or a bare completion), exactly once.
TEST_P(ServerApiCompatTest, FailuresAnswerNothingOnce)
{
    KindServer fixture(GetParam());
    const auto facade = fixture.signedIn();
    using Items = QList<ORVXMediaModel>;
    const QByteArray resume = fixture.own("/Users/u1/Items/Resume", "/UserItems/Resume");
    const struct
    {
        const char* what;
        FixtureHttpServer::Response answer;
        // Nothing means the completion got no list at all; 0 means it got an empty one. The two
        // differ for the viewer of a listing, and only a good answer with an empty "Items" may
        // give 0. A 500 gives nothing even though its body is a valid page.
        std::optional<qsizetype> expected;
    } cases[] = {
        {"no Items", FixtureHttpServer::Response::json(R"({"TotalRecordCount":0})"), std::nullopt},
        {"empty Items", FixtureHttpServer::Response::json(R"({"Items":[]})"), 0},
        {"401", FixtureHttpServer::Response::make(401, "Access token is invalid or expired."), std::nullopt},
        {"500 with a page", FixtureHttpServer::Response::json(R"({"Items":[]})", 500), std::nullopt},
        {"not JSON", FixtureHttpServer::Response::make(200, "<html>"), std::nullopt},
        {"dropped", FixtureHttpServer::Response::dropped(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Registering the route again replaces the answer the constructor or the row before put
        // there.
        fixture.server.on("GET", resume, c.answer);
        const auto outcome = answerOf<Items>([&](auto done) { facade->resume(done); });
        EXPECT_EQ(outcome.calls, 1);
        // Turns the list into its length so that one comparison covers both nothing and an empty
        // list.
        EXPECT_EQ(outcome.value ? std::optional<qsizetype>(outcome.value->size()) : std::nullopt, c.expected);
    }

    // The report's completion runs, without a value, also when the report failed.
    fixture.server.on("POST", fixture.prefix + "/Sessions/Playing/Stopped",
                      FixtureHttpServer::Response::make(500));
    // tracePlay()'s completion takes no argument, so answerOf() cannot wait for it; a counter
    // does. The exact comparison with 1 also rejects a second call that arrives before the check.
    std::atomic<int> traced = 0;
    facade->tracePlay(ORVXEmbyPlaybackData(), "Stopped", [&traced] { ++traced; });
    ASSERT_TRUE(waitUntil([&] { return traced == 1; }));

    // A facade of a server nobody listens on.
    const auto gone = makeServerApiCompat(fixture.kind == Kind::emby ? SiteModel::SiteType::emby
                                                                     : SiteModel::SiteType::jellyfin,
                                          {{"url", closedPortAddress()}, {"uid", "u1"}});
    EXPECT_FALSE(answerOf<QList<ORVXAlbumModel>>([&](auto done) { gone->albums(done); }).value);
}

// With the server gone, a refresh's calls and a play's all fail, and the viewer is to be told
// once, not per call; any answer, an error status too, shows the server is back.
TEST_P(ServerApiCompatTest, AServerGoneIsToldOnceAndAnAnswerClearsIt)
{
    KindServer fixture(GetParam());
    // One object for the whole process. Earlier tests with a closed port may have left it
    // unreachable or with a notice showing, so the test starts by setting it to a known state and
    // does the same again at its end.
    ServerReachability& reachability = ServerReachability::shared();
    reachability.report(true);
    reachability.clearNotice();
    // Created after the reset above, so the signals of the reset are not counted.
    QSignalSpy notices(&reachability, &ServerReachability::noticeShowingChanged);

    const auto gone = makeServerApiCompat(fixture.kind == Kind::emby ? SiteModel::SiteType::emby
                                                                     : SiteModel::SiteType::jellyfin,
                                          {{"url", closedPortAddress()}, {"uid", "u1"}, {"token", "t0k"}});
    // Two rounds of two calls plus the playback call below make five failures in a row, and still
    // one notice.
    for (int refresh = 0; refresh < 2; ++refresh) {
        EXPECT_FALSE(answerOf<QList<ORVXAlbumModel>>([&](auto done) { gone->albums(done); }).value);
        EXPECT_FALSE(answerOf<QList<ORVXMediaModel>>([&](auto done) { gone->resume(done); }).value);
    }
    EXPECT_FALSE(answerOf<ORVXEmbyPlaybackModel>([&](auto done) { gone->playback("i9", done); }).value);
    // Waited for and not just read, as the report of the failure may still be on its way when the
    // completions have already run.
    ASSERT_TRUE(waitUntil([&] { return !reachability.reachable(); }));
    EXPECT_TRUE(reachability.noticeShowing());
    // A single change is the step from not showing to showing. A notice raised again per call, or
    // one that flickered, would count more.
    EXPECT_EQ(notices.count(), 1);

    // Dismissed, the notice stays away while the server stays gone.
    reachability.clearNotice();
    EXPECT_FALSE(answerOf<QList<ORVXMediaModel>>([&](auto done) { gone->resume(done); }).value);
    // The condition is never true, so this is simply a pause of 100 ms. It gives a notice that
    // should not appear the time to appear before the next line looks.
    waitUntil([] { return false; }, 100ms);
    EXPECT_FALSE(reachability.noticeShowing());

    const QByteArray resume = fixture.own("/Users/u1/Items/Resume", "/UserItems/Resume");
    fixture.server.on("GET", resume, FixtureHttpServer::Response::make(500, "busy"));
    // The call itself yields nothing, since a 500 is a failure to its caller. For reachability it
    // counts as an answer, which is what the next line waits for.
    EXPECT_FALSE(answerOf<QList<ORVXMediaModel>>([&](auto done) { fixture.signedIn()->resume(done); }).value);
    EXPECT_TRUE(waitUntil([&] { return reachability.reachable(); }));

    // Gone again: told again.
    EXPECT_FALSE(answerOf<QList<ORVXMediaModel>>([&](auto done) { gone->resume(done); }).value);
    // The notice dismissed earlier comes back because a reachable spell lay between. Without one
    // it would have stayed away, as checked above.
    EXPECT_TRUE(waitUntil([&] { return reachability.noticeShowing(); }));
    // Leaves the shared object as later tests expect it.
    reachability.report(true);
    reachability.clearNotice();
}

// signIn() hands the real failure on, so that the sign-in form can say what went wrong.
TEST_P(ServerApiCompatTest, SignInReportsWhyItFailed)
{
    KindServer fixture(GetParam());
    const QByteArray path = fixture.prefix + "/Users/authenticatebyname";
    // Signs in with the given facade and boils the failure down to its code and one number: the
    // HTTP status if the server refused, otherwise the network error. Two such pairs can be
    // compared in one line.
    const auto failureOf = [&](const std::shared_ptr<ServerApiCompat>& facade) {
        struct State
        {
            std::mutex mutex;
            // A flag of its own, because a completion without session and without error would
            // otherwise look like one that has not run yet.
            bool done = false;
            std::exception_ptr error;
            bool hasSession = false;
        };
        auto state = std::make_shared<State>();
        // signIn() completes with two arguments, a session and an error, so answerOf() with its
        // single optional does not fit and the waiting is written out here.
        facade->signIn({{"username", "viewer"}, {"password", "wrong"}},
                       [state](std::optional<ORVXSiteModel> session, std::exception_ptr error) {
                           std::lock_guard lock(state->mutex);
                           state->done = true;
                           state->error = error;
                           state->hasSession = session.has_value();
                       });
        EXPECT_TRUE(waitUntil([&] {
            std::lock_guard lock(state->mutex);
            return state->done;
        }));
        std::lock_guard lock(state->mutex);
        EXPECT_FALSE(state->hasSession);
        try {
            // Rethrowing is the way to get at the exception behind the pointer. Doing so with a
            // null pointer is undefined behaviour, hence the check.
            if (state->error)
                std::rethrow_exception(state->error);
        } catch (const RestivaError& error) {
            return std::pair(error.code(), error.code() == RestivaError::Code::UnacceptableStatusCode
                                               ? error.statusCode()
                                               : int(error.networkError()));
        } catch (...) {
        }
        // Reached when there was no error or one of another type. The pair equals none of the
        // expected ones, so the comparison outside fails.
        return std::pair(RestivaError::Code::InvalidUrl, -1);
    };

    // The body is empty, so the status has to be enough to tell a refused password from a server
    // that is down.
    fixture.server.on("POST", path, FixtureHttpServer::Response::make(401, ""));
    EXPECT_EQ(failureOf(fixture.facade()), std::pair(RestivaError::Code::UnacceptableStatusCode, 401));
    fixture.server.on("POST", path, FixtureHttpServer::Response::make(503, "maintenance"));
    EXPECT_EQ(failureOf(fixture.facade()), std::pair(RestivaError::Code::UnacceptableStatusCode, 503));
    const auto closed = makeServerApiCompat(fixture.kind == Kind::emby ? SiteModel::SiteType::emby
                                                                       : SiteModel::SiteType::jellyfin,
                                            {{"url", closedPortAddress()}});
    EXPECT_EQ(failureOf(closed),
              std::pair(RestivaError::Code::TransportFailed, int(QNetworkReply::ConnectionRefusedError)));
}

// The latest items are a bare list: of a server's answer only as many items as asked for are
// read, the rest passed over unread, so an item past them that is no item spoils nothing.
TEST_P(ServerApiCompatTest, TheLatestItemsAreReadNoFurtherThanAsked)
{
    KindServer fixture(GetParam());
    // 300 items are sent although 16 are asked for, as from a server that ignores the limit. Item
    // 20 has a number for a name, which would make the whole answer fail if it were read.
    QJsonArray latest;
    for (int i = 0; i < 300; ++i) {
        QJsonObject item{{"Id", QStringLiteral("i%1").arg(i)}, {"Type", "Movie"}};
        // Past the 16 asked for, one whose name is a number.
        item.insert("Name", i == 20 ? QJsonValue(5) : QJsonValue(QStringLiteral("Film %1").arg(i)));
        latest.append(item);
    }
    const QByteArray path = fixture.own("/Users/u1/Items/Latest", "/Items/Latest");
    fixture.server.on("GET", path, FixtureHttpServer::Response::json(QJsonDocument(latest).toJson()));
    const auto facade = fixture.signedIn();

    const auto answer =
        answerOf<QList<ORVXMediaModel>>([&](auto done) { facade->albumLatestMedias("lib1", done); });
    ASSERT_TRUE(answer.value);
    // Exactly 16, with i0 first and i15 last: the front of the list in the server's order.
    ASSERT_EQ(answer.value->size(), 16);
    EXPECT_EQ(answer.value->first().id, "i0");
    EXPECT_EQ(answer.value->last().id, "i15");
    EXPECT_EQ(fixture.server.requestsTo(path).first().urlQuery().queryItemValue("Limit"), "16");
}

// A library's picture lies below the server's own root: Emby's under "/emby", Jellyfin's not.
TEST_P(ServerApiCompatTest, ALibraryPictureLiesBelowTheServersOwnRoot)
{
    KindServer fixture(GetParam());
    const auto facade = fixture.signedIn();
    const auto albums = answerOf<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); });
    ASSERT_TRUE(albums.value);
    ASSERT_FALSE(albums.value->isEmpty());
    // The id and the tag are read from the recorded answer itself, so the expected address is put
    // together independently of the facade's own parsing.
    const QJsonObject first = QJsonDocument::fromJson(fixture.fixture("-views.json"))
                                  .object()
                                  .value("Items")
                                  .toArray()
                                  .first()
                                  .toObject();
    const QString id = first.value("Id").toString();
    const QString tag = first.value("ImageTags").toObject().value("Primary").toString();
    // With an empty tag the check of the address's end below would say very little, so the
    // recording must have one.
    ASSERT_FALSE(tag.isEmpty());
    const ORVXAlbumModel& library = albums.value->first();
    // Makes sure both sides speak of the same library before their addresses are compared.
    ASSERT_EQ(library.id, id);
    const QString picture = library.backdrop.value_or("");
    const QString root = fixture.address() + (fixture.kind == Kind::emby ? "/emby" : "");
    // The question mark belongs to the check: the path must end at "Primary", with the tag and the
    // rest in the query.
    EXPECT_TRUE(picture.startsWith(root + "/Items/" + id + "/Images/Primary?")) << picture.toStdString();
    EXPECT_TRUE(picture.endsWith("&tag=" + tag)) << picture.toStdString();
    EXPECT_EQ(picture.contains("/emby/"), fixture.kind == Kind::emby) << picture.toStdString();
}

// The base address loses one final slash, no more.
TEST_P(ServerApiCompatTest, BaseAddressLosesOneFinalSlash)
{
    KindServer fixture(GetParam());
    for (const QString& suffix : {QString(), QStringLiteral("/")}) {
        fixture.server.clearRequests();
        const auto facade = fixture.facade({{"url", fixture.address() + suffix}, {"uid", "u1"}});
        answerOf<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); });
        // One request, and on the expected path in both rounds. A slash kept from the address
        // would show as a path starting with two slashes.
        ASSERT_EQ(fixture.server.requestCount(), 1);
        EXPECT_EQ(fixture.server.requests().first().path, fixture.own("/Users/u1/Views", "/UserViews"));
    }
    // Of two slashes one remains, and a path without a final slash is left as it is.
    EXPECT_EQ(serverclient::baseAddress("http://h:1//"), "http://h:1/");
    EXPECT_EQ(serverclient::baseAddress("http://h:1/base"), "http://h:1/base");
}

// The token has three states that must stay apart on the wire: absent (no header, no Token part),
// empty (both sent with an empty value) and present. A token holding a line break is treated as
// absent.
TEST(EmbyHeaders, IdentifyTheClientAndCarryTheToken)
{
    KindServer fixture(Kind::emby);
    const QByteArray path = "/emby/Users/u1/Views";
    const struct
    {
        const char* what;
        Dictionary params;
        std::optional<QByteArray> token; // nothing: no X-Emby-Token header at all
    } cases[] = {
        {"signed in", {{"uid", "u1"}, {"token", "t0k"}}, QByteArray("t0k")},
        {"sign-in attempt", {{"uid", "u1"}}, std::nullopt},
        {"empty token", {{"uid", "u1"}, {"token", ""}}, QByteArray()},
        {"token with a line break", {{"uid", "u1"}, {"token", "a\r\nX-Evil: 1"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.server.clearRequests();
        const auto facade = fixture.facade(c.params);
        answerOf<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); });
        ASSERT_EQ(fixture.server.requestsTo(path).size(), 1);
        const auto request = fixture.server.requestsTo(path).first();
        EXPECT_EQ(request.hasHeader("X-Emby-Token"), c.token.has_value());
        if (c.token) {
            EXPECT_EQ(request.header("X-Emby-Token"), *c.token);
        }
        // A line break copied into a header ends it, and the rest of the token would be read as a
        // header of its own.
        EXPECT_FALSE(request.hasHeader("X-Evil"));
        EXPECT_EQ(request.header("X-Emby-Client"), "Orvane");
        EXPECT_EQ(request.header("X-Emby-Device-Name"), serverclient::deviceName().toUtf8());
        EXPECT_EQ(request.header("X-Emby-Device-Id"), ORVDeviceModule::getDeviceId().toUtf8());
        // Taken from the request and used again in the expected text below, so the test needs no
        // version number written into it. It only has to be there and agree in both headers.
        const QByteArray version = request.header("X-Emby-Client-Version");
        EXPECT_FALSE(version.isEmpty());
        EXPECT_FALSE(request.hasHeader("authorization"));
        // The identification the server documents as required, in one header.
        const QString expected =
            QStringLiteral(R"(Emby UserId="u1", Client="Orvane", Device="%1", DeviceId="%2", Version="%3")")
                .arg(serverclient::deviceName(), ORVDeviceModule::getDeviceId(), QString::fromUtf8(version)) +
            (c.token ? QStringLiteral(R"(, Token="%1")").arg(QString::fromUtf8(*c.token)) : QString());
        // The expected text is filled by one arg() call with three values. Qt replaces them in one
        // pass, so a percent sign in the device name is not mistaken for a later place marker.
        EXPECT_EQ(QString::fromUtf8(request.header("X-Emby-Authorization")), expected);
    }
}

// The first header is matched as a whole, and its captured parts, the version and the device id,
// become the yardstick for the headers of the facades made after it.
TEST(JellyfinHeaders, OneAuthorizationHeaderWithAStableDeviceId)
{
    KindServer fixture(Kind::jellyfin);
    const QByteArray path = "/UserViews";
    // Builds a new facade on each call, so comparing two results compares two facades and not one
    // header sent twice.
    const auto authorizationOf = [&](const Dictionary& params) {
        fixture.server.clearRequests();
        const auto facade = fixture.facade(params);
        answerOf<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); });
        EXPECT_EQ(fixture.server.requestsTo(path).size(), 1);
        // value(0) gives an empty request when none arrived. The size check above then reports the
        // failure and the lambda can still return.
        const auto request = fixture.server.requestsTo(path).value(0);
        EXPECT_FALSE(request.hasHeader("X-Emby-Token"));
        return QString::fromUtf8(request.header("authorization"));
    };

    const QString signedIn = authorizationOf({{"uid", "u1"}, {"token", "t0k"}});
    // The raw string needs the "re" delimiter because the pattern contains a closing bracket
    // followed by a quote, which would end a plain one. The device name may be empty; the id and
    // the version may not.
    const QRegularExpression shape(
        R"re(^MediaBrowser Client="Orvane", Device="([^"]*)", DeviceId="([^"]+)", Version="([^"]+)", Token="t0k"$)re");
    const auto match = shape.match(signedIn);
    ASSERT_TRUE(match.hasMatch()) << signedIn.toStdString();
    EXPECT_EQ(match.captured(1), JellyfinService::headerDeviceName(serverclient::deviceName()));
    // The device id travels as Base64. Decoded it reads "Orvane/", the version, a bar, and digits
    // with a point between them; the version must be the one the header names beside it.
    const QString deviceId = QString::fromUtf8(QByteArray::fromBase64(match.captured(2).toLatin1()));
    EXPECT_TRUE(QRegularExpression(R"(^Orvane/[^|]+\|\d+\.\d+$)").match(deviceId).hasMatch())
        << deviceId.toStdString();
    EXPECT_TRUE(deviceId.startsWith("Orvane/" + match.captured(3) + "|"));

    // Every facade of this installation names the same device.
    const QString attempt = authorizationOf({{"uid", "u1"}});
    // Ending with the version means that no Token part follows, as there is no token before
    // sign-in. An empty token, in contrast, is sent as an empty pair of quotes.
    EXPECT_TRUE(attempt.endsWith("Version=\"" + match.captured(3) + "\"")) << attempt.toStdString();
    EXPECT_TRUE(attempt.contains("DeviceId=\"" + match.captured(2) + "\""));
    EXPECT_TRUE(authorizationOf({{"uid", "u1"}, {"token", ""}}).endsWith(", Token=\"\""));
    // A token that would close its quotes is no token.
    EXPECT_FALSE(authorizationOf({{"uid", "u1"}, {"token", "x\", Token=\"y"}}).contains("Token="));

    // The server URL-decodes the device name: "%" and "+" must survive that.
    const struct
    {
        const char* name;
        const char* sent;
    } names[] = {
        {"Living room", "Living room"},
        {"Ann's 100% TV+", "Ann's 100%25 TV%2B"},
        {"%2B", "%252B"},
    };
    // Checked in both directions: the text sent, and that decoding it gives the name back. "%2B"
    // goes out as "%252B"; sent as it is, it would arrive as "+".
    for (const auto& n : names) {
        EXPECT_EQ(JellyfinService::headerDeviceName(n.name), n.sent) << n.name;
        EXPECT_EQ(QUrl::fromPercentEncoding(QByteArray(n.sent)), n.name) << n.name;
    }

    // A whole number of seconds keeps its ".0", which the device id's pattern of digits, point,
    // digits relies on.
    EXPECT_EQ(JellyfinService::secondsText(1765432100.0), "1765432100.0");
    EXPECT_EQ(JellyfinService::secondsText(1765432100.25), "1765432100.25");
}

// The sign-in has no user yet: its identification leaves the user and the token out.
TEST(EmbyHeaders, SignInIdentifiesTheDeviceWithoutUser)
{
    KindServer fixture(Kind::emby);
    // The facade has an address but neither "uid" nor "token", the state every first sign-in
    // starts from.
    answerOf<ORVXSiteModel>([&](auto done) {
        fixture.facade()->login({{"username", "viewer"}, {"password", "pw"}}, done);
    });
    const auto request = fixture.server.requestsTo("/emby/Users/authenticatebyname").value(0);
    const QString value = QString::fromUtf8(request.header("X-Emby-Authorization"));
    // "Client" follows right after the scheme name, so no empty UserId is left in front of it
    // either.
    EXPECT_TRUE(value.startsWith(R"(Emby Client="Orvane", Device=")")) << value.toStdString();
    EXPECT_FALSE(value.contains("UserId=")) << value.toStdString();
    EXPECT_FALSE(value.contains("Token=")) << value.toStdString();
}

// Servers list the device under the machine's name, never the processor's.
TEST(DeviceName, PrettyHostNameElseHostNameElseTheProduct)
{
    // The order is pretty name, host name, "Orvane", and a name counts as missing if nothing is
    // left after cleaning. The text "Ann\"s \\TV\r" loses its quote, backslash and line break and
    // becomes "Anns TV"; one made of nothing but such characters falls through to the next choice.
    const struct
    {
        const char* what;
        QString machineInfo;
        QString hostName;
        QString name;
    } cases[] = {
        {"pretty name", "CHASSIS=tv\nPRETTY_HOSTNAME=\"Living Room TV\"\n", "box", "Living Room TV"},
        {"unquoted pretty name", "PRETTY_HOSTNAME=Kitchen\n", "box", "Kitchen"},
        {"no pretty name", "CHASSIS=desktop\n", "box-1", "box-1"},
        {"empty pretty name", "PRETTY_HOSTNAME=\n", "box-1", "box-1"},
        {"nothing at all", "", "", "Orvane"},
        {"quotes and line breaks dropped", "PRETTY_HOSTNAME='Ann\"s \\TV\r'\n", "box", "Anns TV"},
        {"only characters a header cannot hold", "PRETTY_HOSTNAME=\"\\\"\n", "", "Orvane"},
        {"non-ASCII kept", "PRETTY_HOSTNAME=Wohnzimmer-Fernseher \u00e4\n", "box",
         "Wohnzimmer-Fernseher \u00e4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sources are passed in as text, so the rows do not depend on the machine the test
        // runs on.
        EXPECT_EQ(serverclient::deviceNameFrom(c.machineInfo, c.hostName), c.name);
    }
    EXPECT_NE(serverclient::deviceName(), QSysInfo::currentCpuArchitecture());
}

} // namespace

namespace {

// From a sign-in to the facade the registry hands out: the site manager over a real store
// installs the facade of the new current site, and home-style calls are answered by it.
TEST_P(ServerApiCompatTest, SignedInSiteAnswersThroughTheRegistry)
{
    KindServer fixture(GetParam());
    // The recorded user has an id and a token of its own, not the "u1" and "t0k" of signedIn().
    // The listing calls below therefore prove that both came from the sign-in.
    const QJsonObject signIn = QJsonDocument::fromJson(fixture.fixture("-sign-in.json")).object();
    const QString userId = signIn.value("User").toObject().value("Id").toString();
    const QString token = signIn.value("AccessToken").toString();
    const QByteArray userPath = fixture.prefix + "/Users/" + userId.toUtf8();
    const bool emby = fixture.kind == Kind::emby;
    // Emby's path contains the recorded user's id, for which the constructor has no route.
    // Jellyfin's does not name the user in the path.
    const QByteArray resumePath = emby ? userPath + "/Items/Resume" : "/UserItems/Resume";
    fixture.server.on("GET", resumePath, FixtureHttpServer::Response::json(fixture.fixture("-items.json")));
    fixture.server.on("GET", emby ? userPath + "/Views" : "/UserViews",
                      FixtureHttpServer::Response::json(fixture.fixture("-views.json")));

    const auto session = answerOf<ORVXSiteModel>([&](auto done) {
        fixture.facade()->login({{"username", "viewer"}, {"password", "pw"}}, done);
    });
    ASSERT_TRUE(session.value);
    // The version the server gave before sign-in stays with the site and picks its routes.
    EXPECT_EQ(session.value->serverVersion, emby ? std::nullopt : std::optional<QString>("10.10.3"));

    // Declared before the store and the preferences, and so removed after them: their files are in
    // this folder.
    QTemporaryDir folder;
    // The registry is shared by the whole process. A facade left by an earlier test would answer
    // the calls below and hide a site manager that installs none.
    BeanContainer::shared().removeAllBeans<IApiCompat>();
    const auto store = DataManager::open(folder.filePath("store.sqlite"));
    ASSERT_TRUE(store);
    UserDefaults defaults(folder.filePath("preferences.json"));
    // The site manager does not make facades itself but calls this function with the kind and the
    // parameters. Here it is the real one, pointed at the fixture server by the stored address.
    SiteManager sites(*store, defaults, [](SiteModel::SiteType kind, const QMap<QString, QString>& params) {
        return std::shared_ptr<IApiCompat>(makeServerApiCompat(kind, params));
    });
    // With an empty store no site is current, so nothing may be registered yet.
    EXPECT_FALSE(BeanContainer::shared().getBean<IApiCompat>());

    bool stored = false;
    sites.addSite("", fixture.address(), "viewer",
                  fixture.kind == Kind::emby ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin,
                  *session.value, [&stored](bool saved) { stored = saved; });
    // The facade is looked up only after the site is reported as saved, as it is installed on the
    // way there.
    ASSERT_TRUE(waitUntil([&] { return stored; }));

    const auto facade = BeanContainer::shared().getBean<IApiCompat>();
    ASSERT_TRUE(facade);
    const auto resume = answerOf<QList<ORVXMediaModel>>([&](auto done) { facade->resume(done); });
    ASSERT_TRUE(resume.value);
    EXPECT_EQ(resume.value->size(), itemCount(fixture.fixture("-items.json")));
    const auto albums = answerOf<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); });
    ASSERT_TRUE(albums.value);
    EXPECT_FALSE(albums.value->isEmpty());

    const auto request = fixture.server.requestsTo(resumePath).first();
    // Jellyfin's current route has no user in its path, so the query has to say whose list is
    // meant.
    if (!emby)
        EXPECT_EQ(request.urlQuery().queryItemValue("userId"), userId);
    // The token must have come through the store unchanged. Each kind carries it in its own
    // header, and for Jellyfin it is the last part of that header.
    if (fixture.kind == Kind::emby) {
        EXPECT_EQ(request.header("X-Emby-Token"), token.toUtf8());
    } else {
        EXPECT_TRUE(request.header("authorization").endsWith("Token=\"" + token.toUtf8() + "\""));
    }
}

} // namespace

namespace {

// The player's reports through the real facade: on the wire, in the order issued, each with
// the values of the moment it was issued.
TEST_P(ServerApiCompatTest, TrackingReportsReachTheServerInOrder)
{
    KindServer fixture(GetParam());
    // The constructor has no routes for the start and stop reports. Without this fallback those
    // two would fail, while only Progress would be answered.
    fixture.server.setFallback(
        [](const FixtureHttpServer::Request&) { return FixtureHttpServer::Response::make(204); });
    const auto facade = fixture.signedIn();
    BeanContainer::shared().removeAllBeans<IApiCompat>();
    // The tracking service is not handed a facade; it finds this one through the registry, so it
    // has to be registered before the first report.
    BeanContainer::shared().setBean<IApiCompat>(facade);

    auto playback = std::make_shared<ORVXEmbyPlaybackModel>();
    playback->sessionId = "ps-1";
    playback->mediaSources = QList<ORVXEmbyMediaSource>{ORVXEmbyMediaSource{}};
    playback->mediaSources->first().ID = "src1";
    ORVXMediaPlaybackTrackingData tracking;
    tracking.mediaId = "i9";
    tracking.ref = playback;

    // The clock of the service, read through a reference. The test moves it by hand and does not
    // have to wait for real seconds.
    double now = 100;
    {
        // The service lives only inside this block. All four reports must still arrive after it is
        // gone, so a report may not depend on the service once it has been issued.
        PlayerTrackingService service([&now] { return now; });
        service.prepare(tracking);
        service.start();
        service.progress(false, 12.9);
        now += 1;
        // A negative position means that none is known: the report repeats the last one. The
        // expected rows show 12 seconds in each report from the first progress on, with the 12.9
        // cut to whole seconds.
        service.progress(true, -1);
        // The viewer picks an audio track and subtitles: the next report names them.
        service.setStreams(1, 3);
        service.stop();
    }
    ASSERT_TRUE(fixture.server.waitForRequests(4));

    const QByteArray reports = fixture.prefix + "/Sessions/Playing";
    // The stop still says "Pause" and paused, since playback was paused when it was issued. Stream
    // indexes appear only in that last row: the choice was made after the second progress report,
    // and the earlier ones must not pick it up although they may be sent later.
    const struct
    {
        QByteArray path;
        QString event;
        bool paused;
        qint64 ticks;
        bool streams;
    } expected[] = {
        {reports, "", false, 0, false},
        {reports + "/Progress", "TimeUpdate", false, 12 * ticksPerSecond, false},
        {reports + "/Progress", "Pause", true, 12 * ticksPerSecond, false},
        {reports + "/Stopped", "Pause", true, 12 * ticksPerSecond, true},
    };
    const auto requests = fixture.server.requests();
    // Exactly four, which also makes the indexing in the loop valid for both lists.
    ASSERT_EQ(requests.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].path, expected[i].path);
        EXPECT_FALSE(requests[i].hasHeader("reqformat"));
        const QJsonObject body = QJsonDocument::fromJson(requests[i].body).object();
        EXPECT_EQ(body.value("EventName").toString(), expected[i].event);
        EXPECT_EQ(body.value("IsPaused").toBool(), expected[i].paused);
        EXPECT_EQ(body.value("PositionTicks").toInteger(), expected[i].ticks);
        EXPECT_EQ(body.value("ItemId").toString(), "i9");
        EXPECT_EQ(body.value("MediaSourceId").toString(), "src1");
        EXPECT_EQ(body.value("PlaySessionId").toString(), "ps-1");
        // The start report has no EventName member at all. The comparison above cannot tell that
        // from an empty one, because toString() gives an empty text for both.
        EXPECT_EQ(body.contains("EventName"), i > 0);
        EXPECT_FALSE(body.contains("NowPlayingQueue"));
        EXPECT_EQ(body.value("PlaybackRate").toDouble(), 1.0);
        EXPECT_EQ(body.value("VolumeLevel").toDouble(), 100.0);
        // The presence is checked as well as the value, as a missing index and index 0 would both
        // read as 0.
        EXPECT_EQ(body.contains("AudioStreamIndex"), expected[i].streams);
        EXPECT_EQ(body.contains("SubtitleStreamIndex"), expected[i].streams);
        if (expected[i].streams) {
            EXPECT_EQ(body.value("AudioStreamIndex").toInteger(), 1);
            EXPECT_EQ(body.value("SubtitleStreamIndex").toInteger(), 3);
        }
    }
    // Takes the facade out of the shared registry before the fixture server it points to goes
    // away.
    BeanContainer::shared().removeAllBeans<IApiCompat>();
}

// The server stalls on a progress report and the page closes meanwhile: the stop waits for the
// held report, so the server takes the play's reports in the order they were issued.
TEST_P(ServerApiCompatTest, AStopWaitsForTheProgressAStalledServerHolds)
{
    KindServer fixture(GetParam());
    // The order in which the server finished the reports. The handlers add to it on the server's
    // side while the test reads it, so both go through the mutex.
    struct Handled
    {
        std::mutex mutex;
        QStringList states;
        void add(const QString& state)
        {
            const std::lock_guard lock(mutex);
            states.append(state);
        }
        QStringList all()
        {
            const std::lock_guard lock(mutex);
            return states;
        }
    };
    const auto handled = std::make_shared<Handled>();
    // An answer that stays with its handler until release() is called, which is how the server is
    // made to stall on the progress report.
    HeldAnswer held(FixtureHttpServer::Response::make(204));
    const QByteArray reports = fixture.prefix + "/Sessions/Playing";
    // Wraps a handler and notes its name after the handler has returned. The held progress report
    // is thus noted when it is released and not when it arrives, and a stop handled in between
    // would show up before it in the list.
    const auto noting = [handled](const QString& state, FixtureHttpServer::Handler answer) {
        return [handled, state, answer](const FixtureHttpServer::Request& request) {
            const FixtureHttpServer::Response response = answer(request);
            handled->add(state);
            return response;
        };
    };
    const auto at204 = [](const FixtureHttpServer::Request&) {
        return FixtureHttpServer::Response::make(204);
    };
    fixture.server.on("POST", reports, noting("Start", at204));
    fixture.server.on("POST", reports + "/Progress", noting("Progress", held.handler()));
    fixture.server.on("POST", reports + "/Stopped", noting("Stopped", at204));
    const auto facade = fixture.signedIn();
    BeanContainer::shared().removeAllBeans<IApiCompat>();
    BeanContainer::shared().setBean<IApiCompat>(facade);

    ORVXMediaPlaybackTrackingData tracking;
    tracking.mediaId = "i9";
    tracking.ref = std::make_shared<ORVXEmbyPlaybackModel>();
    {
        PlayerTrackingService service;
        service.prepare(tracking);
        service.start();
        service.progress(false, 55);
        // The progress report must be in the server's hands before the stop is issued. Otherwise
        // the test could pass merely because the stop was queued behind a report that had not been
        // sent.
        ASSERT_TRUE(waitUntil([&] { return fixture.server.requestsTo(reports + "/Progress").size() == 1; }));
        // The position moves on while the report is held, and the stop follows at once; the
        // service is then destroyed with the stop still waiting.
        service.setPosition(59);
        service.stop();
    }
    // Had the stop gone out beside the held report, the server would have it by now.
    waitUntil([&] { return !fixture.server.requestsTo(reports + "/Stopped").isEmpty(); }, 1s);
    // The wait above ends early if a stop arrives and after one second if none does. Finding none
    // here is the expected outcome, not a timeout to worry about.
    EXPECT_TRUE(fixture.server.requestsTo(reports + "/Stopped").isEmpty());
    held.release();
    ASSERT_TRUE(waitUntil([&] { return handled->all().size() == 3; }));
    // The double brackets keep the commas of the list from being read as separate arguments of the
    // macro.
    EXPECT_EQ(handled->all(), (QStringList{"Start", "Progress", "Stopped"}));
    BeanContainer::shared().removeAllBeans<IApiCompat>();
}

} // namespace

namespace {

// The address a playback answer is played from, followed on the wire: the request reaches
// the route that serves it, with the original-file flag, the source, device, play session
// and key; the key never reaches the log.
TEST_P(ServerApiCompatTest, PlaybackStreamsFromTheAddressTheSourceAllows)
{
    const Kind kind = GetParam();
    const QByteArray prefix = kind == Kind::emby ? "/emby" : "";
    // Only Emby's stream route reads a key; the server's own addresses keep what it put in.
    const QStringList key = kind == Kind::emby ? QStringList{"api_key=t0k"} : QStringList();
    // Each row is a recorded answer and what must come of it: the route that is played, its query
    // in order, and the method. In the direct-play rows the facade builds the address itself; in
    // the other two it takes the server's, which already contains a key, so none is added.
    const struct
    {
        const char* what;
        const char* fixture;
        QByteArray route;
        QStringList query; // the query items the player sends, in order
        QString method;
    } cases[] = {
        {"direct play", "jellyfin-playback.json", prefix + "/Videos/m1/stream.mkv",
         QStringList{"Static=true", "MediaSourceId=src1", "DeviceId=*", "PlmlIllobpiXp=7f2d3f3p7h8k9v6u"} +
             key,
         "DirectPlay"},
        {"an older server's answer", "emby47-playback.json", prefix + "/Videos/m1/stream.mkv",
         QStringList{"Static=true", "MediaSourceId=src1", "DeviceId=*", "PlmlIllobpiXp=7f2d3f3p7h8k9v6u"} +
             key,
         "DirectPlay"},
        {"transcode only",
         "jellyfin-playback-transcode.json",
         prefix + "/videos/m1/master.m3u8",
         {"DeviceId=d1", "MediaSourceId=src1", "VideoCodec=h264", "AudioCodec=aac",
          "PlmlIllobpiXp=7f2d3f3p7h8k9v6u", "ApiKey=t0k", "TranscodeReasons=ContainerNotSupported"},
         "Transcode"},
        {"the server's direct-stream address",
         "emby-playback.json",
         prefix + "/videos/m1/original.mkv",
         {"DeviceId=d1", "MediaSourceId=src1", "PlmlIllobpiXp=7f2d3f3p7h8k9v6u", "api_key=t0k"},
         "DirectStream"},
    };
    for (const auto& c : cases) {
        // An address typed with a final slash must give the same stream address, without a double
        // slash where the parts meet.
        for (const bool finalSlash : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (finalSlash ? ", final slash" : ""));
            KindServer fixture(kind);
            // The recorded answers speak of the item "m1", which the constructor has no route for.
            fixture.server.on("POST", prefix + "/Items/m1/PlaybackInfo",
                              FixtureHttpServer::Response::json(serverFixture(c.fixture)));
            // Only the expected route serves the video, so the status of 200 below already shows
            // that the address was put together correctly.
            fixture.server.on("GET", c.route, FixtureHttpServer::Response::make(200, "video"));
            const auto facade = fixture.facade(
                {{"url", fixture.address() + (finalSlash ? "/" : "")}, {"uid", "u1"}, {"token", "t0k"}});

            // Opened before the playback call, so it sees everything logged while the address is
            // built and while it is played.
            log::CaptureSink logs;
            const auto playback =
                answerOf<ORVXEmbyPlaybackModel>([&](auto done) { facade->playback("m1", done); });
            ASSERT_TRUE(playback.value && playback.value->mediaSources);
            const ORVXEmbyMediaSource& source = playback.value->mediaSources->first();
            EXPECT_EQ(source.playMethod, c.method);
            ASSERT_TRUE(source.directStreamUrl);

            // A plain network manager, without the facade's headers, stands in for the player.
            // Whatever the server needs to let the video through must therefore be in the address.
            QNetworkAccessManager player;
            // The reply is declared after the manager it belongs to and is thus deleted first; the
            // other way round it would be deleted twice.
            std::unique_ptr<QNetworkReply> reply(player.get(QNetworkRequest(QUrl(*source.directStreamUrl))));
            ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
            EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            const auto played = fixture.server.requestsTo(c.route);
            ASSERT_EQ(played.size(), 1);
            QStringList query = QString::fromUtf8(played.first().query).split('&');
            // The device id of an address the facade builds depends on the installation, so it is
            // replaced by a star where the row has one. An id the server itself put there, "d1",
            // is compared as it is.
            for (QString& item : query) {
                if (item.startsWith("DeviceId=") && c.query.contains("DeviceId=*"))
                    item = "DeviceId=*";
            }
            // Compared as a list: the order counts, and an extra or repeated item fails too.
            EXPECT_EQ(query, c.query);
            // The subtitle beside the video is on the same server.
            EXPECT_TRUE(source.mediaStreams->at(2).deliveryUrl.value_or("").startsWith(fixture.address() +
                                                                                       prefix + "/"));
            // The token "t0k" is searched for in every line logged since the capture began, not
            // only in those that mention the address.
            for (const QString& entry : logs.entries())
                EXPECT_FALSE(entry.contains("t0k")) << entry.toStdString();
            // Wherever the address is logged, its key is masked.
            EXPECT_FALSE(log::redactUrl(*source.directStreamUrl).contains("t0k"));
        }
    }
}

} // namespace

namespace {

// An answer refused for a member of the wrong type says which member, and nothing of the
// answer's bytes.
TEST_P(ServerApiCompatTest, ARefusedAnswerNamesTheMember)
{
    // "IsDefault" holds the text "no" where a boolean belongs, deep inside a list within a list.
    // The whole answer is refused for it, and the session id beside it is the text that must not
    // turn up in the log.
    KindServer fixture(GetParam());
    fixture.server.on(
        "POST", fixture.prefix + "/Items/m1/PlaybackInfo",
        FixtureHttpServer::Response::json(
            R"({"PlaySessionId":"secret-session","MediaSources":[{"Id":"s","MediaStreams":[{"IsDefault":"no"}]}]})"));
    log::CaptureSink logs;
    const auto playback =
        answerOf<ORVXEmbyPlaybackModel>([&](auto done) { fixture.signedIn()->playback("m1", done); });
    // The refusal still completes the call, once and without a value.
    EXPECT_EQ(playback.calls, 1);
    EXPECT_FALSE(playback.value);
    EXPECT_TRUE(logs.contains("member \"IsDefault\"")) << logs.entries().join('\n').toStdString();
    EXPECT_FALSE(logs.contains("secret-session"));
}

} // namespace

namespace {

// The sign-in answer of the fixture with a user picture, so that every kind makes an avatar.
QByteArray signInWithPicture(const KindServer& fixture)
{
    // Qt's JSON objects are values, so changing the copy of "User" does not change the answer
    // until it is inserted again.
    QJsonObject answer = QJsonDocument::fromJson(fixture.fixture("-sign-in.json")).object();
    QJsonObject user = answer.value("User").toObject();
    user.insert("PrimaryImageTag", "pic1");
    answer.insert("User", user);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// An address typed with a path: the path is the server's base, and Emby's "/emby" is added only
// when the address does not end with it. Sign-in, listings, pictures and streams all go below
// the same base, for a site signed in now and for the one stored from that sign-in.
TEST_P(ServerApiCompatTest, TypedPathIsTheServersBase)
{
    const Kind kind = GetParam();
    const bool emby = kind == Kind::emby;
    // "/EMBY/" shows two rules at once: the comparison ignores case, so nothing is added, and the
    // path is kept as typed apart from the final slash. "/media" does not end with "/emby", so
    // Emby's base becomes "/media/emby" while Jellyfin's stays "/media".
    const struct
    {
        const char* typed;
        const char* embyBase;
        const char* jellyfinBase;
    } cases[] = {
        {"", "/emby", ""},
        {"/", "/emby", ""},
        {"/emby", "/emby", "/emby"},
        {"/EMBY/", "/EMBY", "/EMBY"},
        {"/media", "/media/emby", "/media"},
        {"/media/emby", "/media/emby", "/media/emby"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        KindServer fixture(kind);
        const QByteArray base = emby ? c.embyBase : c.jellyfinBase;
        const QByteArray signIn = signInWithPicture(fixture);
        // Answers by the end of the path, whatever base it has. A request below a wrong base still
        // gets a usable answer, and the test goes on to the checks that name the wrong path.
        fixture.server.setFallback([&](const FixtureHttpServer::Request& request) {
            if (request.path.endsWith("/Users/authenticatebyname"))
                return FixtureHttpServer::Response::json(signIn);
            if (request.path.endsWith("/System/Info/Public"))
                return FixtureHttpServer::Response::json(R"({"Version":"10.10.3"})");
            if (request.path.endsWith("/PlaybackInfo"))
                return FixtureHttpServer::Response::json(serverFixture("jellyfin-playback.json"));
            return FixtureHttpServer::Response::json(fixture.fixture("-items.json"));
        });
        // The constructor has already registered the plain sign-in for its default prefix, and a
        // registered route goes before the fallback. Without this line the bases "/emby" and ""
        // would be answered without the user picture.
        fixture.server.on("POST", base + "/Users/authenticatebyname",
                          FixtureHttpServer::Response::json(signIn));
        const QString server = fixture.address();
        const QString root = server + QString::fromUtf8(base);

        const auto session = answerOf<ORVXSiteModel>([&](auto done) {
            fixture.facade({{"url", server + c.typed}})
                ->login({{"username", "viewer"}, {"password", "pw"}}, done);
        });
        ASSERT_TRUE(session.value && session.value->server && session.value->user);
        // Exactly one request below the expected base: the sign-in must not try several bases
        // until one answers.
        EXPECT_EQ(fixture.server.requestsTo(base + "/Users/authenticatebyname").size(), 1);
        const QString avatar = session.value->user->avatar.value_or("");
        EXPECT_TRUE(avatar.startsWith(root + (emby ? "/Users/" : "/UserImage?userId=")))
            << avatar.toStdString();
        // A typed "/emby" to which another was added would show up here, in whatever request it
        // happened.
        for (const auto& request : fixture.server.requests())
            EXPECT_FALSE(request.path.contains("/emby/emby")) << request.path.toStdString();

        // What the site manager builds for the stored site, from the session's address.
        const auto facade = fixture.facade({{"url", session.value->server->url()},
                                            {"uid", session.value->user->id.value_or("")},
                                            {"token", "t0k"}});
        // The sign-in's requests are dropped, so the count below is that of the stored site's
        // facade alone.
        fixture.server.clearRequests();
        const auto resume = answerOf<QList<ORVXMediaModel>>([&](auto done) { facade->resume(done); });
        ASSERT_TRUE(resume.value && !resume.value->isEmpty());
        ASSERT_EQ(fixture.server.requestCount(), 1);
        // The base stored with the session must lead to the same place as the one typed: nothing
        // lost on the way through the session's address and nothing added a second time.
        EXPECT_EQ(fixture.server.requests().first().path,
                  base + (emby ? "/Users/" + session.value->user->id->toUtf8() + "/Items/Resume"
                               : QByteArray("/UserItems/Resume")));
        const QString picture = resume.value->first().image->primary.value_or("");
        EXPECT_TRUE(picture.startsWith(root + "/Items/")) << picture.toStdString();

        const auto playback =
            answerOf<ORVXEmbyPlaybackModel>([&](auto done) { facade->playback("m1", done); });
        ASSERT_TRUE(playback.value && playback.value->mediaSources);
        // This item has no route of its own; the fallback answers it, and the count shows that the
        // request went below the right base.
        EXPECT_EQ(fixture.server.requestsTo(base + "/Items/m1/PlaybackInfo").size(), 1);
        const QString stream = playback.value->mediaSources->first().directStreamUrl.value_or("");
        EXPECT_TRUE(stream.startsWith(root + "/Videos/m1/stream.mkv?Static=true")) << stream.toStdString();
    }
}

// A Jellyfin server's version, read before sign-in and kept with the site, picks the routes of
// the user's lists: those below "/Users/{id}" before 10.9, the current ones from 10.9 on and
// whenever the version is unknown.
TEST(JellyfinRoutes, FollowTheVersionKeptWithTheSite)
{
    // The versions have to be compared number by number: as text "10.11.2" would sort before
    // "10.9.0" and get the old routes. Reading the version may fail in any way, not served or of
    // the wrong type, and the sign-in must succeed all the same.
    const struct
    {
        const char* what;
        std::optional<QByteArray> answer; // of /System/Info/Public; nothing: not served (404)
        // An empty version is kept as an empty text and an unreadable one as nothing; both lead to
        // the current routes.
        std::optional<QString> kept;
        bool current;
    } cases[] = {
        {"10.8.13", R"({"Version":"10.8.13","Id":"s1"})", "10.8.13", false},
        {"10.9.0", R"({"Version":"10.9.0"})", "10.9.0", true},
        {"10.11.2", R"({"Version":"10.11.2"})", "10.11.2", true},
        {"empty", R"({"Version":""})", "", true},
        {"absent member", R"({"Id":"s1"})", std::nullopt, true},
        {"not served", std::nullopt, std::nullopt, true},
        {"not readable", R"({"Version":10})", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KindServer fixture(Kind::jellyfin);
        const QJsonObject signIn = QJsonDocument::fromJson(signInWithPicture(fixture)).object();
        const QByteArray user = signIn.value("User").toObject().value("Id").toString().toUtf8();
        fixture.server.on("POST", "/Users/authenticatebyname",
                          FixtureHttpServer::Response::json(signInWithPicture(fixture)));
        fixture.server.on("GET", "/System/Info/Public",
                          c.answer ? FixtureHttpServer::Response::json(*c.answer)
                                   : FixtureHttpServer::Response::make(404, "Not found"));
        // The order of the tests matters little to the facade but shapes the answers: the latest
        // items need a bare list, favourites the user data and views the libraries, and everything
        // else gets the page of items.
        fixture.server.setFallback([&](const FixtureHttpServer::Request& request) {
            if (request.path.endsWith("Latest"))
                return FixtureHttpServer::Response::json(fixture.fixture("-latest.json"));
            if (request.path.contains("Favorite"))
                return FixtureHttpServer::Response::json(serverFixture("user-data.json"));
            if (request.path.endsWith("Views"))
                return FixtureHttpServer::Response::json(fixture.fixture("-views.json"));
            return FixtureHttpServer::Response::json(fixture.fixture("-items.json"));
        });

        const auto session = answerOf<ORVXSiteModel>([&](auto done) {
            fixture.facade()->login({{"username", "viewer"}, {"password", "pw"}}, done);
        });
        ASSERT_TRUE(session.value && session.value->user);
        EXPECT_EQ(session.value->serverVersion, c.kept);
        EXPECT_EQ(fixture.server.requestsTo("/System/Info/Public").size(), 1);
        const QString avatar = session.value->user->avatar.value_or("");
        // The picture's address follows the version already at sign-in: an image route with the
        // user in the query for current servers, one below the user's own path for older ones.
        EXPECT_EQ(avatar, fixture.address() + (c.current ? "/UserImage?userId=" + user + "&tag=pic1"
                                                         : "/Users/" + user + "/Images/Primary?tag=pic1"));

        // The stored site, through the site manager as the application makes it current.
        QTemporaryDir folder;
        // Each row has a store of its own. A facade left from the row before would follow that
        // row's version.
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        const auto store = DataManager::open(folder.filePath("store.sqlite"));
        ASSERT_TRUE(store);
        UserDefaults defaults(folder.filePath("preferences.json"));
        SiteManager sites(*store, defaults,
                          [](SiteModel::SiteType kind, const QMap<QString, QString>& params) {
                              return std::shared_ptr<IApiCompat>(makeServerApiCompat(kind, params));
                          });
        bool stored = false;
        sites.addSite("", fixture.address(), "viewer", SiteModel::SiteType::jellyfin, *session.value,
                      [&stored](bool saved) { stored = saved; });
        ASSERT_TRUE(waitUntil([&] { return stored; }));
        // This facade was made from what the store holds and not from the session directly, so the
        // routes below show that the version was stored and read back.
        const auto facade = BeanContainer::shared().getBean<IApiCompat>();
        ASSERT_TRUE(facade);

        // Each call has an old and a current path, and the method is the same for both. The run
        // functions only say whether a value came back; the path is checked in the loop.
        const struct
        {
            const char* what;
            std::function<bool()> run;
            QByteArray method;
            QByteArray belowUser;
            QByteArray current;
        } calls[] = {
            {"libraries",
             [&] {
                 return bool(answerOf<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); }).value);
             },
             "GET", "/Users/" + user + "/Views", "/UserViews"},
            {"resume",
             [&] {
                 return bool(answerOf<QList<ORVXMediaModel>>([&](auto done) { facade->resume(done); }).value);
             },
             "GET", "/Users/" + user + "/Items/Resume", "/UserItems/Resume"},
            {"a page",
             [&] {
                 return bool(
                     answerOf<QList<ORVXMediaModel>>([&](auto done) { facade->medias({}, done); }).value);
             },
             "GET", "/Users/" + user + "/Items", "/Items"},
            {"latest",
             [&] {
                 return bool(answerOf<QList<ORVXMediaModel>>([&](auto done) {
                                 facade->albumLatestMedias("lib1", done);
                             }).value);
             },
             "GET", "/Users/" + user + "/Items/Latest", "/Items/Latest"},
            {"favourite",
             [&] {
                 return bool(
                     answerOf<ORVXEmbyUserData>([&](auto done) { facade->mark("i9", true, done); }).value);
             },
             "POST", "/Users/" + user + "/FavoriteItems/i9", "/UserFavoriteItems/i9"},
            {"no longer favourite",
             [&] {
                 return bool(
                     answerOf<ORVXEmbyUserData>([&](auto done) { facade->mark("i9", false, done); }).value);
             },
             "DELETE", "/Users/" + user + "/FavoriteItems/i9", "/UserFavoriteItems/i9"},
        };
        for (const auto& call : calls) {
            SCOPED_TRACE(call.what);
            fixture.server.clearRequests();
            EXPECT_TRUE(call.run());
            // One request per call also shows that the version is not asked for again once the
            // site is stored.
            ASSERT_EQ(fixture.server.requestCount(), 1);
            const auto request = fixture.server.requests().first();
            EXPECT_EQ(request.method, call.method);
            EXPECT_EQ(request.path, c.current ? call.current : call.belowUser);
            // The current routes name the user in the query; the older ones in the path only.
            EXPECT_EQ(request.urlQuery().queryItemValue("userId"),
                      c.current ? QString::fromUtf8(user) : QString());
        }
        // Empties the shared registry before this row's fixture server is gone.
        BeanContainer::shared().removeAllBeans<IApiCompat>();
    }
}

// Emby is asked nothing before sign-in: its routes do not change with its version.
TEST(EmbyRoutes, SignInAsksForNoVersion)
{
    KindServer fixture(Kind::emby);
    const auto session = answerOf<ORVXSiteModel>([&](auto done) {
        fixture.facade()->login({{"username", "viewer"}, {"password", "pw"}}, done);
    });
    ASSERT_TRUE(session.value);
    EXPECT_FALSE(session.value->serverVersion);
    // The sign-in is the only request, so a question for the version would show up here even if it
    // had failed unnoticed.
    ASSERT_EQ(fixture.server.requestCount(), 1);
    EXPECT_EQ(fixture.server.requests().first().path, "/emby/Users/authenticatebyname");
}

} // namespace
