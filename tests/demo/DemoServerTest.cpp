// The demo server answers the client's own requests, through the real facades of both
// server kinds, with data that holds together: ids resolve, pages add up to the total,
// pictures decode at the asked size, streams honour byte ranges and a clip plays in libmpv.

#include "core/RunTask.h"
#include "support/AwaitAnswer.h"
#include "support/DemoServerFixture.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include "danmaku/DanmakuComment.h"
#include "danmaku/ORVXDanDanPlayApi.h"
#include "server/ORVXEmbyPlaybackData.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "server/ServerApiCompat.h"
#include "settings/OtherSettings.h"
#include "shell/ImageNetworkFactory.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <mpv/client.h>

#include <memory>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

using Kind = ServerApiCompat::Kind;
using Items = QList<ORVXMediaModel>;
using Dictionary = IApiCompat::Dictionary;

// Shared by the sign-ins below. It is read while globals are set up, so it is ready before the
// first test runs.
const QString password = demoServerPassword();

// The default of 60 items is the count TheSeedDecidesTheLibrary expects. The fixture passes its
// own count from libraryItems() instead, with seed 1.
std::unique_ptr<ProcessFixture> startServer(Kind kind, int seed = 1, int items = 60)
{
    return startDemoServer({.kind = kind == Kind::emby ? "emby" : "jellyfin", .items = items, .seed = seed});
}

// Waits for a facade's answer, which arrives on the session's thread.
template <typename T>
std::optional<T> await(const std::function<void(IApiCompat::Completion<T>)>& start)
{
    // T cannot be deduced from a lambda passed as a std::function, so callers have to name it. An
    // empty optional stands for a refused request, which the sign-in test relies on for its two
    // negative checks.
    return awaitAnswer<T>(start);
}

// What tests need of an HTTP reply, copied out so that the QNetworkReply can go. The status stays
// 0 when no HTTP answer came, because a missing attribute converts to 0.
struct Fetched
{
    int status = 0;
    QByteArray body;
    QByteArray contentRange;
};

// Asks for an address directly, past the facade, and blocks until the reply is finished. The range
// goes into the header as given, so callers write the unit too, as in "bytes=100-199"; an empty
// one sends no Range header at all.
Fetched fetch(const QUrl& url, const QByteArray& range = {})
{
    // One manager serves the later calls as well. It is made at the first call, not while globals
    // are set up.
    static QNetworkAccessManager network;
    QNetworkRequest request(url);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    // The caller of get() owns the reply, and the unique_ptr frees it once the returned value has
    // been built from it.
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    // A timeout is recorded as a failure but does not end the function, since ASSERT cannot be
    // used where a value is returned. The caller then sees whatever the unfinished reply holds.
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }, 30s)) << url.toString().toStdString();
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
            reply->rawHeader("Content-Range")};
}

// Gives each test a server of its own and a facade signed in to it, so favourites and positions
// set by one test do not show in the next. SetUp works in a fixed order: start the server, sign in
// without a token, then build the facade from the user id and token that the sign-in returned.
class DemoServerTest : public testing::TestWithParam<Kind>
{
protected:
    // Films and series in the library.
    virtual int libraryItems() const { return 60; }

    void SetUp() override
    {
        // The call is virtual and SetUp runs after construction, so a derived fixture can choose a
        // larger library, as DemoLibraryPageTest does with 300.
        server = startServer(GetParam(), 1, libraryItems());
        // Drops the slash that ends the server's url, because the paths appended to it bring their
        // own: a url ending in ":4100/" becomes one ending in ":4100". Without this the addresses
        // built by hand would hold a double slash.
        address = server->url().toString().chopped(1);
        const auto type =
            GetParam() == Kind::emby ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin;
        // This facade knows only the address. It serves for the sign-in and is replaced by one
        // that carries the user id and token.
        const auto anonymous = makeServerApiCompat(type, {{"url", address}});
        const std::optional<ORVXSiteModel> session = await<ORVXSiteModel>([&](auto done) {
            anonymous->login({{"username", "demo"}, {"password", password}}, done);
        });
        // Guards the dereferences below. A fatal failure in SetUp also makes gtest skip the test
        // body, so tests can use the facade without checking it.
        ASSERT_TRUE(session && session->accessToken && session->user && session->user->id);
        userId = *session->user->id;
        token = *session->accessToken;
        Dictionary params{{"url", address}, {"uid", userId}, {"token", token}};
        // The version decides which routes a Jellyfin facade asks, so it is handed on when the
        // sign-in told it. JellyfinBeforeAndFromTenNine checks that choice.
        if (session->serverVersion)
            params.insert("version", *session->serverVersion);
        facade = makeServerApiCompat(type, params);
    }

    // The part of the path before the API's routes, for addresses that tests build by hand. The
    // facade is given the address without it.
    QString prefix() const { return GetParam() == Kind::emby ? "/emby" : ""; }

    // Turns a missing answer into an empty list. A caller that needs an answer has to check for
    // emptiness itself, because a loop over the empty list passes without testing anything.
    Items list(const std::function<void(IApiCompat::Completion<Items>)>& start)
    {
        return await<Items>(start).value_or(Items());
    }

    // Fetches every page of a query through allMedias. That call wants a callback taking a plain
    // list, so the small lambda passes the list on to the completion that await handed over.
    Items all(const Dictionary& query)
    {
        return await<Items>([&](auto done) {
                   facade->allMedias(query, [done](Items items) { done(std::move(items)); });
               })
            .value_or(Items());
    }

    // Declared first, so it is destroyed last: the facade that talks to this server is gone before
    // the server is stopped.
    std::unique_ptr<ProcessFixture> server;
    QString address;
    QString userId;
    QString token;
    std::shared_ptr<ServerApiCompat> facade;
};

// The kind becomes the end of each test's name, so a failure says which server kind it belongs to.
INSTANTIATE_TEST_SUITE_P(BothKinds, DemoServerTest, testing::Values(Kind::emby, Kind::jellyfin),
                         [](const auto& info) { return info.param == Kind::emby ? "Emby" : "Jellyfin"; });

// Collects the ids as a set, in which repeats fall together. Comparing its size with the list's
// therefore finds duplicates: ids a, b, a give a set of 2 for a list of 3. Items without an id
// share the empty string, so two of those count as a repeat as well.
QSet<QString> idsOf(const Items& items)
{
    QSet<QString> ids;
    for (const ORVXMediaModel& item : items)
        ids.insert(item.id.value_or(QString()));
    return ids;
}

// Both checks expect an empty answer: the first from a known user with a wrong password, the
// second from a listing asked with a made-up user and token.
TEST_P(DemoServerTest, SignInChecksThePasswordAndListingsTheToken)
{
    const auto type = GetParam() == Kind::emby ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin;
    const auto anonymous = makeServerApiCompat(type, {{"url", address}});
    EXPECT_FALSE(await<ORVXSiteModel>([&](auto done) {
        anonymous->login({{"username", "demo"}, {"password", "wrong"}}, done);
    }));
    // Building a facade with a false token is allowed; the refusal is expected at the first
    // request made with it.
    const auto stranger =
        makeServerApiCompat(type, {{"url", address}, {"uid", "x"}, {"token", "not-the-token"}});
    EXPECT_FALSE(await<QList<ORVXAlbumModel>>([&](auto done) { stranger->albums(done); }));
}

// Every listing the client asks for answers, and what it names can be asked for in turn.
TEST_P(DemoServerTest, ListingsAnswerWithItemsThatResolve)
{
    const std::optional<QList<ORVXAlbumModel>> albums =
        await<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); });
    ASSERT_TRUE(albums);
    // Fatal, because the table below reaches into the list with at(0), at(1) and at(2).
    ASSERT_EQ(albums->size(), 3);
    QStringList names;
    for (const ORVXAlbumModel& album : *albums)
        names.append(album.title.value_or(QString()));
    // The order counts as much as the names: below, index 0 is used as the library of films, 1 as
    // that of series and 2 as the mixed one.
    EXPECT_EQ(names, (QStringList{"Films", "Series", "Mixed"}));

    const ORVXMediaModel* film = nullptr;
    Items films;
    // Each request is wrapped in a function so that it runs inside the loop, under the trace that
    // names it. The last member is the largest number of items the listing may return; for the
    // first page that is the page size of 100.
    const struct
    {
        const char* what;
        std::function<Items()> run;
        qsizetype most;
    } listings[] = {
        {"latest films",
         [&] { return list([&](auto done) { facade->albumLatestMedias(*albums->at(0).id, done); }); }, 16},
        {"latest series",
         [&] { return list([&](auto done) { facade->albumLatestMedias(*albums->at(1).id, done); }); }, 16},
        {"resume", [&] { return list([&](auto done) { facade->resume(done); }); }, 50},
        {"recommendations", [&] { return list([&](auto done) { facade->recommendations(done); }); }, 16},
        {"first page",
         [&] { return list([&](auto done) {
                   facade->medias({{"ParentId", *albums->at(2).id}}, done);
               }); },
         100},
    };
    for (const auto& listing : listings) {
        SCOPED_TRACE(listing.what);
        const Items items = listing.run();
        EXPECT_FALSE(items.isEmpty());
        EXPECT_LE(items.size(), listing.most);
        EXPECT_EQ(idsOf(items).size(), items.size()) << "ids repeat";
        for (const ORVXMediaModel& item : items) {
            EXPECT_FALSE(item.title.value_or(QString()).isEmpty());
            // Fatal, since a record without a picture address would leave the client's card empty,
            // and a failure here should stop before the later checks build on such items.
            ASSERT_TRUE(item.image && item.image->primary);
        }
        // Keeps the films for the checks after the loop. The label is a C string, so it is wrapped
        // in a string_view to compare the text and not the pointers.
        if (std::string_view(listing.what) == "latest films")
            films = items;
    }
    ASSERT_FALSE(films.isEmpty());
    // Points into the list kept above, which must not be changed from here on or the pointer would
    // dangle.
    film = &films.first();
    EXPECT_TRUE(film->isMovie());

    // The resume row holds items part-way through.
    for (const ORVXMediaModel& item : list([&](auto done) { facade->resume(done); }))
        EXPECT_GT(item.userData.value_or(ORVXMediaUserData()).PlaybackPositionTicks(), 0)
            << item.title->toStdString();

    // Searching by the film's own title has to find at least that film; other hits are allowed, so
    // only membership is checked.
    const Items found = list([&](auto done) { facade->search(*film->title, done); });
    EXPECT_TRUE(idsOf(found).contains(*film->id)) << film->title->toStdString();

    const Items similar = list([&](auto done) { facade->similarMedias(*film->id, done); });
    EXPECT_FALSE(similar.isEmpty());
    // An item must not be offered as similar to itself.
    EXPECT_FALSE(idsOf(similar).contains(*film->id));
    // The client asks for films, series and episodes alike; never seasons or libraries.
    for (const ORVXMediaModel& item : similar)
        EXPECT_TRUE(item.isMovie() || item.isSeries() || item.isEpisode()) << item.title->toStdString();

    // A series' seasons and their episodes name the series and season they belong to.
    const Items series = all({{"ParentId", *albums->at(1).id}});
    ASSERT_FALSE(series.isEmpty());
    const ORVXMediaModel& show = series.first();
    EXPECT_TRUE(show.isSeries());
    // Walks down the tree with ids from the answers themselves: the series' id asks for its
    // seasons, and each season's id together with it asks for the episodes. An id that does not
    // resolve shows as an empty list and ends the test.
    const Items seasons = list([&](auto done) { facade->seasons(*show.id, done); });
    ASSERT_FALSE(seasons.isEmpty());
    for (const ORVXMediaModel& season : seasons) {
        EXPECT_TRUE(season.isSeason());
        EXPECT_EQ(season.seriesId, show.id);
        const Items episodes = list([&](auto done) { facade->episodes(*show.id, *season.id, done); });
        ASSERT_FALSE(episodes.isEmpty());
        for (const ORVXMediaModel& episode : episodes) {
            EXPECT_TRUE(episode.isEpisode());
            EXPECT_EQ(episode.seasonId, season.id);
            EXPECT_EQ(episode.seriesId, show.id);
        }
    }
}

// allMedias counts first, then fetches pages of 100: the pages join into the counted total,
// and the libraries together hold every film and series once.
TEST_P(DemoServerTest, PagesAddUpToTheTotal)
{
    const std::optional<QList<ORVXAlbumModel>> albums =
        await<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); });
    ASSERT_TRUE(albums && albums->size() == 3);
    // An empty query returns films and series only. That is why the total is 60, the number the
    // library was made with, although the episodes alone are more than 100 and have to be asked
    // for by type.
    const Items everything = all({});
    EXPECT_EQ(everything.size(), 60);
    // The right total alone would not do: one item lost and another sent twice also adds up to 60.
    EXPECT_EQ(idsOf(everything).size(), everything.size());

    QSet<QString> joined;
    for (const ORVXAlbumModel& album : *albums) {
        const Items items = all({{"ParentId", *album.id}});
        EXPECT_FALSE(items.isEmpty()) << album.title->toStdString();
        joined.unite(idsOf(items));
    }
    // Compared as sets, so the order of libraries and items plays no part. An item found in no
    // library, or one missing from the whole listing, breaks the equality.
    EXPECT_EQ(joined, idsOf(everything));

    // Episodes are many more than a page: paging must join them without loss or repeats.
    const Items episodes = all({{"type", "Episode"}});
    // More than 100 guarantees at least two pages, without which the check on repeats would say
    // nothing about joining them.
    EXPECT_GT(episodes.size(), 100);
    EXPECT_EQ(idsOf(episodes).size(), episodes.size());
    for (const ORVXMediaModel& episode : episodes)
        EXPECT_TRUE(episode.isEpisode());
}

TEST_P(DemoServerTest, FavouritesAndReportsChangeWhatListingsShow)
{
    const Items films = all({{"type", "Movie"}});
    ASSERT_GE(films.size(), 2);
    // Asks the server anew at each call, so it shows the state after the latest mark and not a
    // copy taken before.
    const auto favourites = [&] { return idsOf(all({{"Filters", "IsFavorite"}})); };

    const ORVXMediaModel* film = nullptr;
    for (const ORVXMediaModel& candidate : films) {
        if (!candidate.userData || !candidate.userData->isFavorite) {
            // The candidate is a reference into the list, which outlives the loop, so its address
            // stays good for the rest of the test.
            film = &candidate;
            break;
        }
    }
    ASSERT_NE(film, nullptr);
    const auto marked = await<ORVXEmbyUserData>([&](auto done) { facade->mark(*film->id, true, done); });
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->isFavorite);
    // The answer to the mark and the filtered listing are checked separately: the first shows what
    // the server replied, the second that it kept the change.
    EXPECT_TRUE(favourites().contains(*film->id));
    const auto unmarked = await<ORVXEmbyUserData>([&](auto done) { facade->mark(*film->id, false, done); });
    ASSERT_TRUE(unmarked);
    EXPECT_FALSE(unmarked->isFavorite);
    EXPECT_FALSE(favourites().contains(*film->id));

    // A progress report puts the film into the resume row at the reported position.
    ORVXEmbyPlaybackData report;
    report.ItemId = *film->id;
    // Positions are sent in ticks of 100 nanoseconds, 10'000'000 to the second, so this is 12
    // seconds. The client's PlaybackPositionTicks() gives seconds despite its name, hence the 12
    // expected below.
    report.PositionTicks = 120'000'000;
    report.CanSeek = true;
    bool traced = false;
    facade->tracePlay(report, "Progress", [&traced] { traced = true; });
    // The resume row may be asked for only once the report is done; otherwise the listing could
    // reach the server before the position does.
    ASSERT_TRUE(waitUntil([&] { return traced; }, 30s));
    const Items resume = list([&](auto done) { facade->resume(done); });
    ASSERT_FALSE(resume.isEmpty());
    // The row has the most recently reported item first, ahead of those the library already holds
    // part-way through.
    EXPECT_EQ(resume.first().id, film->id);
    EXPECT_EQ(resume.first().userData.value_or(ORVXMediaUserData()).PlaybackPositionTicks(), 12);
}

// What the player sends when the viewer leaves a few seconds in (a start, then a stop at 5 s)
// puts the item at the head of the resume row, the History tab's list, at that place: a film
// or an episode, one never played as well as one watched before and started again.
TEST_P(DemoServerTest, AStopPartWayPutsTheItemFirstInTheResumeRow)
{
    // Sends one report and waits for it to be done. An ASSERT in a lambda leaves only the lambda,
    // so the calls below are wrapped in ASSERT_NO_FATAL_FAILURE to end the test as well.
    const auto report = [&](const QString& id, const char* state, quint64 seconds) {
        ORVXEmbyPlaybackData data;
        data.ItemId = id;
        // Converts seconds into ticks: 5 seconds become 50'000'000.
        data.PositionTicks = seconds * 10'000'000;
        data.CanSeek = true;
        bool traced = false;
        facade->tracePlay(data, state, [&traced] { traced = true; });
        ASSERT_TRUE(waitUntil([&] { return traced; }, 30s));
    };
    // The cases run one after another on the same server. From the second on, the item therefore
    // also has to push the previous case's item from the head of the row.
    const struct
    {
        const char* type;
        bool watched;
    } cases[] = {{"Movie", false}, {"Movie", true}, {"Episode", false}, {"Episode", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message()
                     << each.type << (each.watched ? ", watched before" : ", never played"));
        const Items items = all({{"type", each.type}});
        // Takes the first item with the wanted history. A missing played flag counts as not
        // played, while an item without any user data matches neither case.
        const auto found = std::find_if(items.begin(), items.end(), [&](const ORVXMediaModel& item) {
            return item.userData && item.userData->played.value_or(false) == each.watched;
        });
        ASSERT_NE(found, items.end());
        const QString id = *found->id;
        // The empty state is the start of playback, at 0 seconds. The stop must follow it, as it
        // would from the player.
        ASSERT_NO_FATAL_FAILURE(report(id, "", 0));
        ASSERT_NO_FATAL_FAILURE(report(id, "Stopped", 5));
        const Items resume = list([&](auto done) { facade->resume(done); });
        ASSERT_FALSE(resume.isEmpty());
        // Compared as std::string so that gtest prints readable ids when they differ.
        EXPECT_EQ(resume.first().id.value_or(QString()).toStdString(), id.toStdString());
        EXPECT_EQ(resume.first().userData.value_or(ORVXMediaUserData()).PlaybackPositionTicks(), 5);
    }
}

TEST_P(DemoServerTest, PicturesDecodeAtTheAskedSize)
{
    const Items films = all({{"type", "Movie"}});
    const Items episodes = all({{"type", "Episode"}});
    ASSERT_FALSE(films.isEmpty());
    ASSERT_FALSE(episodes.isEmpty());
    const QString prefix = GetParam() == Kind::emby ? "/emby" : "";
    const QString film = address + prefix + "/Items/" + *films.first().id;
    const QString episode = address + prefix + "/Items/" + *episodes.first().id;

    // The addresses the client builds, at its own quality query: within the bounds.
    for (const QString& url :
         {*films.first().image->primary, *films.first().image->backdrop, *films.first().image->logo}) {
        SCOPED_TRACE(url.toStdString());
        const Fetched picture = fetch(QUrl(url));
        ASSERT_EQ(picture.status, 200);
        const QImage image = QImage::fromData(picture.body);
        ASSERT_FALSE(image.isNull());
        const QUrlQuery query(QUrl(url).query());
        // A bound is checked only when the client's own address carries it, since the three
        // pictures need not be asked for with the same limits.
        if (query.hasQueryItem("maxWidth")) {
            EXPECT_LE(image.width(), query.queryItemValue("maxWidth").toInt());
        }
        if (query.hasQueryItem("maxHeight")) {
            EXPECT_LE(image.height(), query.queryItemValue("maxHeight").toInt());
        }
    }

    // The sizes follow from the full picture, 680 by 1000 for a poster. A maximum keeps the
    // proportions, so maxWidth=340 halves both sides to 340 by 500, and maxWidth=5000 leaves the
    // picture as it is. Width and height given together are taken exactly, 200 by 100, though the
    // poster's shape is different. Only the logo is expected to have an alpha channel.
    const struct
    {
        QString url;
        QSize size;
        bool alpha;
    } cases[] = {
        {film + "/Images/Primary?maxWidth=340&quality=90", {340, 500}, false},
        {film + "/Images/Primary", {680, 1000}, false},
        {film + "/Images/Primary?maxWidth=5000", {680, 1000}, false}, // never enlarged
        {film + "/Images/Backdrop/0?maxWidth=960&quality=70", {960, 540}, false},
        {film + "/Images/Logo?maxHeight=155", {400, 155}, true},
        {episode + "/Images/Primary?maxHeight=270", {480, 270}, false},
        {film + "/Images/Primary?width=200&height=100", {200, 100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const Fetched picture = fetch(QUrl(c.url));
        ASSERT_EQ(picture.status, 200);
        const QImage image = QImage::fromData(picture.body);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
    }

    // Lower quality, fewer bytes; unknown pictures are not found.
    EXPECT_LT(fetch(QUrl(film + "/Images/Backdrop?quality=10")).body.size(),
              fetch(QUrl(film + "/Images/Backdrop?quality=95")).body.size());
    // Two kinds of unknown: here the item exists but has no logo, on the next line the item itself
    // does not exist. Both must answer 404.
    EXPECT_EQ(fetch(QUrl(episode + "/Images/Logo")).status, 404);
    EXPECT_EQ(fetch(QUrl(address + prefix + "/Items/no-such-item/Images/Primary")).status, 404);
}

// The stream addresses of both forms, by item id and by media-source id, serve the clip
// with byte ranges.
TEST_P(DemoServerTest, StreamsServeByteRanges)
{
    const Items films = all({{"type", "Movie"}});
    ASSERT_FALSE(films.isEmpty());
    const QString id = *films.first().id;
    const auto playback = await<ORVXEmbyPlaybackModel>([&](auto done) { facade->playback(id, done); });
    ASSERT_TRUE(playback && playback->mediaSources && !playback->mediaSources->isEmpty());
    const ORVXEmbyMediaSource& source = playback->mediaSources->first();
    // Guards the three members used below to build addresses.
    ASSERT_TRUE(source.directStreamUrl && source.ID && source.container);

    const QString prefix = GetParam() == Kind::emby ? "/emby" : "";
    // The whole clip, asked for without a range, is the reference the parts are cut from.
    const QByteArray whole = fetch(QUrl(*source.directStreamUrl)).body;
    // The clip has to reach well beyond byte 199 for the range to lie inside it, and a short error
    // text must not pass for it.
    ASSERT_GT(whole.size(), 10000);
    // In turn: the address the client was given, one with the item's id and the source in the
    // query, and one with the source's id in the item's place.
    const QString addresses[] = {
        *source.directStreamUrl,
        address + prefix + "/Videos/" + id + "/stream." + *source.container +
            "?Static=true&MediaSourceId=" + *source.ID,
        address + prefix + "/Videos/" + *source.ID + "/stream.mp4",
    };
    for (const QString& url : addresses) {
        SCOPED_TRACE(url.toStdString());
        // Both ends of an HTTP range are included, so 100-199 is 100 bytes and equals mid(100,
        // 100) of the whole. Status 206 marks a partial answer, and its Content-Range ends with
        // the size of the whole clip.
        const Fetched part = fetch(QUrl(url), "bytes=100-199");
        EXPECT_EQ(part.status, 206);
        EXPECT_EQ(part.body, whole.mid(100, 100));
        EXPECT_EQ(part.contentRange, "bytes 100-199/" + QByteArray::number(whole.size()));
    }
    EXPECT_EQ(fetch(QUrl(address + prefix + "/Videos/no-such-item/stream.mp4")).status, 404);
}

// The client ends a transcoding session through the real facade; the test switch refuses
// every stream, whatever address the client built.
TEST_P(DemoServerTest, EncodingsStopAndTheFailingSwitchRefusesStreams)
{
    bool stopped = false;
    facade->stopTranscoding(QStringLiteral("session-42"), [&stopped] { stopped = true; });
    ASSERT_TRUE(waitUntil([&] { return stopped; }, 30s));
    // The server's printed output reaches the test by another way than its HTTP answer, so it may
    // come later and is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return server->output().contains("encodings stopped: device "); }, 30s));
    // Cuts out the text after the marker, up to the end of its line. From "encodings stopped:
    // device abc, session session-42" it leaves "device abc, session session-42". An empty device
    // id would leave "device , session ...", which the second check rejects.
    const QString line = QString::fromUtf8(server->output())
                             .section(QStringLiteral("encodings stopped: "), 1)
                             .section('\n', 0, 0);
    EXPECT_TRUE(line.endsWith(QStringLiteral(", session session-42"))) << line.toStdString();
    EXPECT_FALSE(line.startsWith(QStringLiteral("device ,"))) << "the device id is sent";

    const Items films = all({{"type", "Movie"}});
    ASSERT_FALSE(films.isEmpty());
    const auto playback =
        await<ORVXEmbyPlaybackModel>([&](auto done) { facade->playback(*films.first().id, done); });
    ASSERT_TRUE(playback && playback->mediaSources && !playback->mediaSources->isEmpty());
    const QUrl stream(*playback->mediaSources->first().directStreamUrl);
    // Shows that the address works on the ordinary server, so that the 404 below can be put down
    // to the switch.
    EXPECT_EQ(fetch(stream).status, 200);

    // The same kind, number of items and seed give the same library, so the address from the first
    // server names an existing clip here too, and only the port has to change.
    const auto failing = startDemoServer({.kind = GetParam() == Kind::emby ? "emby" : "jellyfin",
                                          .items = 60,
                                          .seed = 1,
                                          .failStreams = true});
    QUrl refused = stream;
    refused.setPort(failing->url().port());
    EXPECT_EQ(fetch(refused).status, 404);
    // An unknown clip would answer 404 as well; the printed line shows that the stream was
    // refused.
    EXPECT_TRUE(failing->output().contains(": refused"));
}

// libmpv without video or audio output opens the client's stream address, seeks and plays on.
TEST_P(DemoServerTest, AClipPlaysAndSeeksInLibmpv)
{
    const Items films = all({{"type", "Movie"}});
    ASSERT_FALSE(films.isEmpty());
    const auto playback =
        await<ORVXEmbyPlaybackModel>([&](auto done) { facade->playback(*films.first().id, done); });
    ASSERT_TRUE(playback && playback->mediaSources && !playback->mediaSources->isEmpty());
    const QByteArray url = playback->mediaSources->first().directStreamUrl.value_or(QString()).toUtf8();

    // The deleter ends the player on every way out of the test, including a failed ASSERT. It is
    // not called when mpv_create returns null.
    std::unique_ptr<mpv_handle, decltype(&mpv_terminate_destroy)> mpv(mpv_create(), &mpv_terminate_destroy);
    ASSERT_TRUE(mpv);
    // The null outputs discard picture and sound, so the test needs neither a display nor a sound
    // device. Turning ytdl off keeps mpv from handing the web address to an outside downloader.
    mpv_set_option_string(mpv.get(), "vo", "null");
    mpv_set_option_string(mpv.get(), "ao", "null");
    mpv_set_option_string(mpv.get(), "ytdl", "no");
    ASSERT_GE(mpv_initialize(mpv.get()), 0);
    // mpv_command reads the arguments up to the null pointer, so the list must end with one.
    const char* load[] = {"loadfile", url.constData(), nullptr};
    // Success means only that the command was accepted. The file is opened in the background, and
    // the events tell how that went.
    ASSERT_GE(mpv_command(mpv.get(), load), 0);

    // Reads events until the wanted one comes, and drops the others. It gives up at once when the
    // file ends or the player shuts down. With no events at all the limit is 600 waits of half a
    // second, 300 seconds; each other event uses up one of the rounds.
    const auto waitFor = [&](mpv_event_id wanted) {
        for (int i = 0; i < 600; ++i) {
            const mpv_event* event = mpv_wait_event(mpv.get(), 0.5);
            if (event->event_id == wanted)
                return true;
            if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_SHUTDOWN)
                return false;
        }
        return false;
    };
    ASSERT_TRUE(waitFor(MPV_EVENT_FILE_LOADED));
    double duration = 0;
    ASSERT_GE(mpv_get_property(mpv.get(), "duration", MPV_FORMAT_DOUBLE, &duration), 0);
    // The clip must be long enough for the seek to second 20 to land inside it.
    EXPECT_GE(duration, 29.0);
    const char* seek[] = {"seek", "20", "absolute", nullptr};
    ASSERT_GE(mpv_command(mpv.get(), seek), 0);
    ASSERT_TRUE(waitFor(MPV_EVENT_PLAYBACK_RESTART));
    double position = 0;
    ASSERT_GE(mpv_get_property(mpv.get(), "time-pos", MPV_FORMAT_DOUBLE, &position), 0);
    // A second of leeway below the target of 20.
    EXPECT_GE(position, 19.0);
}

// The same seed makes the same library, another seed another one.
// The demo stands in for Jellyfin servers before and from 10.9: a current one answers the
// routes that name the user in the query (and still the older ones), an older one only the
// routes below the user; it prints the set a client changes to. The client follows the version
// it reads at sign-in, and its avatar address is one the server answers.
// The app's own comment client finds the library's series at the demo server and gets comments
// over each episode's clip.
TEST_P(DemoServerTest, AnswersAsTheCommentServiceForItsSeries)
{
    // The series' name is read from the server's raw JSON, so that the search below starts from
    // what the library holds and not from the client's reading of it.
    const Fetched listing = fetch(QUrl(address + prefix() + "/Users/" + userId +
                                       "/Items?IncludeItemTypes=Series&Recursive=true&api_key=" + token));
    ASSERT_EQ(listing.status, 200);
    const QJsonArray series = QJsonDocument::fromJson(listing.body).object().value("Items").toArray();
    ASSERT_FALSE(series.isEmpty());
    const QString name = series.at(0).toObject().value("Name").toString();

    // The setting is shared by the whole process, so each run points it at its own server before
    // the comment client is used.
    OtherSettings::shared().setDanmakuBaseAddress(address);
    // The client and the answers are shared with the calls: one that ends after a failed wait
    // touches no dead frame.
    const auto api = std::make_shared<ORVXDanDanPlayApi>();
    // The lambda is a coroutine and captures nothing: the client and the keyword are parameters,
    // which are copied into the coroutine's own frame. Captures would belong to the temporary
    // lambda object and be gone while the coroutine may still be waiting.
    const TaskOutcome<std::optional<DanDanSearchResult>> searched =
        runTask([](std::shared_ptr<ORVXDanDanPlayApi> client,
                   QString keyword) -> QCoro::Task<std::optional<DanDanSearchResult>> {
            QCoro::Task<DanDanReply<DanDanSearchResult>> searching = client->searchEpisodes(keyword);
            const DanDanReply<DanDanSearchResult> reply = co_await std::move(searching);
            co_return reply.record;
        }(api, name));
    // Three layers are checked in turn: the task came to its end, it returned a value, and that
    // value holds a record, which is empty when the service gave none.
    ASSERT_TRUE(searched.finished && searched.value);
    const std::optional<DanDanSearchResult>& found = *searched.value;
    ASSERT_TRUE(found && found->animes);
    // The search may return other titles as well, so the series is picked by its exact name.
    const auto anime = std::find_if(found->animes->begin(), found->animes->end(),
                                    [&](const DanDanAnime& a) { return a.animeTitle == name; });
    ASSERT_NE(anime, found->animes->end());
    EXPECT_EQ(anime->type, QStringLiteral("tvseries"));
    ASSERT_TRUE(anime->episodes && !anime->episodes->isEmpty());

    // The first id comes from the search result and must have comments. The second stands for an
    // episode the service does not know, and must end without a record.
    const struct
    {
        QString id;
        bool answers;
    } episodes[] = {{QString::number(anime->episodes->first().episodeId), true}, {"999999", false}};
    for (const auto& [id, answers] : episodes) {
        SCOPED_TRACE(id.toStdString());
        const TaskOutcome<std::optional<DanDanCommentsResult>> fetched =
            runTask([](std::shared_ptr<ORVXDanDanPlayApi> client,
                       QString episode) -> QCoro::Task<std::optional<DanDanCommentsResult>> {
                QCoro::Task<DanDanReply<DanDanCommentsResult>> fetching = client->fetchComments(episode);
                const DanDanReply<DanDanCommentsResult> reply = co_await std::move(fetching);
                co_return reply.record;
            }(api, id));
        // Holds for both ids: for the unknown episode too the call itself must finish, and only
        // the record inside is missing.
        ASSERT_TRUE(fetched.finished && fetched.value);
        const std::optional<DanDanCommentsResult>& comments = *fetched.value;
        ASSERT_EQ(comments.has_value(), answers);
        if (!answers)
            continue;
        ASSERT_TRUE(comments->comments && !comments->comments->isEmpty());
        for (const DanDanComment& raw : *comments->comments) {
            // Runs each raw comment through the app's own parser; one it cannot read fails the
            // test with its text shown.
            const std::optional<DanmakuComment> comment = DanmakuComment::parse(raw);
            ASSERT_TRUE(comment) << raw.p.toStdString();
            EXPECT_GT(comment->time, 0);
            EXPECT_LT(comment->time, 60) << "within the longest clip";
        }
    }
}

// Starts its own servers because the version they claim to have is what changes here, and the
// fixture has no setting for it.
TEST(DemoServerRoutes, JellyfinBeforeAndFromTenNine)
{
    // An empty version leaves the server at its default, which is 10.10.3 as the check below
    // shows, and so a current one. 10.8.13 comes before 10.9 and has to be served by the older
    // routes.
    const struct
    {
        const char* version;
        bool current;
    } cases[] = {{"", true}, {"10.8.13", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto server = startDemoServer({.kind = "jellyfin", .items = 12, .serverVersion = c.version});
        const QString address = server->url().toString().chopped(1);
        const auto anonymous = makeServerApiCompat(SiteModel::SiteType::jellyfin, {{"url", address}});
        const std::optional<ORVXSiteModel> session = await<ORVXSiteModel>([&](auto done) {
            anonymous->login({{"username", "demo"}, {"password", password}}, done);
        });
        ASSERT_TRUE(session && session->user && session->user->id && session->accessToken);
        ASSERT_TRUE(session->serverVersion);
        EXPECT_EQ(*session->serverVersion, c.current ? "10.10.3" : "10.8.13");
        const QString avatar = session->user->avatar.value_or("");
        // The form of the avatar address shows which routes the client chose: with the user in the
        // query for a current server, without it for an older one.
        EXPECT_EQ(avatar.contains("/UserImage?userId="), c.current) << avatar.toStdString();
        const Fetched picture = fetch(QUrl(avatar));
        EXPECT_EQ(picture.status, 200) << avatar.toStdString();
        EXPECT_FALSE(QImage::fromData(picture.body).isNull());

        const auto facade =
            makeServerApiCompat(SiteModel::SiteType::jellyfin, {{"url", address},
                                                                {"uid", *session->user->id},
                                                                {"token", *session->accessToken},
                                                                {"version", *session->serverVersion}});
        const std::optional<QList<ORVXAlbumModel>> albums =
            await<QList<ORVXAlbumModel>>([&](auto done) { facade->albums(done); });
        ASSERT_TRUE(albums && !albums->isEmpty());
        // Only an answer is required, and the list may be empty. What counts is that the route
        // exists on this version.
        EXPECT_TRUE(await<Items>([&](auto done) { facade->resume(done); }));
        EXPECT_FALSE(await<Items>([&](auto done) { facade->albumLatestMedias(*albums->first().id, done); })
                         .value_or(Items())
                         .isEmpty());
        const Items films = await<Items>([&](auto done) {
                                facade->medias({{"type", "Movie"}}, done);
                            }).value_or(Items());
        ASSERT_FALSE(films.isEmpty());
        // Marks first and unmarks second, so that the requests for both directions are tried on
        // each version.
        for (const bool favorite : {true, false}) {
            const auto marked =
                await<ORVXEmbyUserData>([&](auto done) { facade->mark(*films.first().id, favorite, done); });
            ASSERT_TRUE(marked);
            EXPECT_EQ(marked->isFavorite, favorite);
        }

        // What the server printed: the route set the client used, and only that one.
        ASSERT_TRUE(waitUntil([&] { return server->output().contains("routes: "); }));
        // Taken before the hand-made requests below, which use routes of both sets and so must not
        // have a part in what is checked here.
        const QByteArray output = server->output();
        EXPECT_EQ(output.contains("routes: current"), c.current) << output.toStdString();
        EXPECT_EQ(output.contains("routes: below /Users/{id}"), !c.current) << output.toStdString();

        // An older server has no current routes; a current one keeps the older ones.
        const QString query = "?userId=" + *session->user->id + "&api_key=" + *session->accessToken;
        // The current route exists only on the current server, whereas the one below the user,
        // asked for next, must answer on both.
        EXPECT_EQ(fetch(QUrl(address + "/UserViews" + query)).status, c.current ? 200 : 404);
        EXPECT_EQ(
            fetch(QUrl(address + "/Users/" + *session->user->id + "/Views?api_key=" + *session->accessToken))
                .status,
            200);
    }
}

TEST(DemoLibrary, TheSeedDecidesTheLibrary)
{
    // Starts a new server at each call, signs in and lists the library. Equal results for one seed
    // thus come from the seed and not from anything a running server kept.
    const auto titles = [](int seed) {
        const auto server = startServer(Kind::jellyfin, seed);
        const QString address = server->url().toString().chopped(1);
        const auto anonymous = makeServerApiCompat(SiteModel::SiteType::jellyfin, {{"url", address}});
        const auto session = await<ORVXSiteModel>([&](auto done) {
            anonymous->login({{"username", "demo"}, {"password", password}}, done);
        });
        EXPECT_TRUE(session && session->user && session->accessToken);
        // The lambda returns a value, so it cannot use ASSERT. It gives back an empty list
        // instead, which then fails the checks on the size or on equality.
        if (!session || !session->user || !session->accessToken)
            return QStringList();
        const auto facade = makeServerApiCompat(
            SiteModel::SiteType::jellyfin,
            {{"url", address}, {"uid", *session->user->id}, {"token", *session->accessToken}});
        QStringList result;
        const auto items = await<Items>(
            [&](auto done) { facade->allMedias({}, [done](Items all) { done(std::move(all)); }); });
        // Id and title go into one string, in the order of the listing, so a change in any of the
        // three makes two libraries differ.
        for (const ORVXMediaModel& item : items.value_or(Items()))
            result.append(*item.id + " " + item.title.value_or(QString()));
        return result;
    };
    const QStringList first = titles(7);
    // Ensures there is something to compare: two empty lists from failed sign-ins would be equal
    // too.
    ASSERT_EQ(first.size(), 60);
    EXPECT_EQ(titles(7), first);
    EXPECT_NE(titles(8), first);
}

} // namespace

// A library page as the album grid shows it: 300 films and series and their episodes.
class DemoLibraryPageTest : public DemoServerTest
{
protected:
    // Read by the base fixture's SetUp. At pages of 100, listing the films and series takes
    // several requests.
    int libraryItems() const override { return 300; }

    // What the server says of every item, read apart from the client's own reading.
    QHash<QString, QJsonObject> rawItems()
    {
        // Leaves out the item types, so that episodes come along with the films and series, and
        // keys each record by its id for lookup.
        const Fetched answer =
            fetch(QUrl(address + prefix() + "/Users/" + userId + "/Items?Recursive=true&api_key=" + token));
        EXPECT_EQ(answer.status, 200);
        QHash<QString, QJsonObject> items;
        for (const QJsonValue& value : QJsonDocument::fromJson(answer.body).object().value("Items").toArray())
            items.insert(value.toObject().value("Id").toString(), value.toObject());
        return items;
    }
};

// gtest does not hand parameters down from the base fixture, so this one needs its own set. The
// base's tests are not repeated here either.
INSTANTIATE_TEST_SUITE_P(BothKinds, DemoLibraryPageTest, testing::Values(Kind::emby, Kind::jellyfin),
                         [](const auto& info) { return info.param == Kind::emby ? "Emby" : "Jellyfin"; });

// Every card's picture is its own item's: the address names the item (or the series or parent
// the record lends the picture from) and the tag the server gave that picture.
TEST_P(DemoLibraryPageTest, EveryPictureAddressNamesItsItemAndItsTag)
{
    const QHash<QString, QJsonObject> raw = rawItems();
    Items page = all({});
    ASSERT_GE(page.size(), 300);
    // Added separately because the empty query leaves episodes out, and they are the items likely
    // to borrow a picture from their series.
    page += all({{"type", "Episode"}});

    // The item a picture belongs to and the picture's tag. An empty owner means that the item
    // should have no such picture.
    struct Expected
    {
        QString owner;
        QString tag;
    };
    // The record's own picture of the kind, else the first one it names another owner for
    // (pairs of the owner's and the tag's member).
    using Lenders = std::vector<std::pair<QString, QString>>;
    // The item's own tag wins, then the lenders in the order given. A record with Id 7, no own
    // Logo tag, ParentLogoItemId 3 and ParentLogoImageTag t gives owner 3 and tag t. A lender
    // counts only when both members are filled, because an owner without a tag names no picture.
    const auto expected = [](const QJsonObject& record, const QString& kind, const Lenders& lenders) {
        const QString own = record.value("ImageTags").toObject().value(kind).toString();
        if (!own.isEmpty())
            return Expected{record.value("Id").toString(), own};
        for (const auto& [ownerMember, tagMember] : lenders) {
            const QString owner = record.value(ownerMember).toString();
            const QString tag = record.value(tagMember).toString();
            if (!owner.isEmpty() && !tag.isEmpty())
                return Expected{owner, tag};
        }
        return Expected{};
    };
    // Without an expected owner the address must be missing or empty. Otherwise the path has to
    // end with the owner and the kind; comparing only the end leaves the server's address and the
    // Emby prefix out of it. A failed ASSERT leaves only this lambda, so the remaining cards are
    // still checked.
    const auto check = [](const std::optional<QString>& address, const Expected& want, const QString& kind) {
        SCOPED_TRACE(kind.toStdString());
        if (want.owner.isEmpty()) {
            EXPECT_FALSE(address && !address->isEmpty());
            return;
        }
        ASSERT_TRUE(address.has_value());
        const QUrl url(*address);
        EXPECT_TRUE(url.path().endsWith("/Items/" + want.owner + "/Images/" + kind))
            << address->toStdString();
        EXPECT_EQ(QUrlQuery(url).queryItemValue("tag"), want.tag) << address->toStdString();
    };
    for (const ORVXMediaModel& item : page) {
        const QString id = item.id.value_or(QString());
        SCOPED_TRACE(id.toStdString());
        // Guards the lookup below, which would give an empty record for an unknown id and then
        // expect no pictures at all.
        ASSERT_TRUE(raw.contains(id));
        ASSERT_TRUE(item.image);
        const QJsonObject& record = raw[id];
        // The parent's picture is tried before the series' one, so the order of the pairs is part
        // of what is checked.
        check(item.image->primary,
              expected(record, "Primary",
                       {{"ParentPrimaryImageItemId", "ParentPrimaryImageTag"},
                        {"SeriesId", "SeriesPrimaryImageTag"}}),
              "Primary");
        check(item.image->logo, expected(record, "Logo", {{"ParentLogoItemId", "ParentLogoImageTag"}}),
              "Logo");
    }
}

// The pictures of a page, asked for all at once through the image loader's network as Qt
// Quick asks (pipelining allowed), arrive each at its own request, from the server and again
// from the disk cache.
TEST_P(DemoLibraryPageTest, PicturesAskedTogetherArriveAtTheirOwnRequests)
{
    const Items page = all({});
    ASSERT_GE(page.size(), 300);
    QStringList addresses;
    for (const ORVXMediaModel& item : page.mid(0, 120)) {
        for (const std::optional<QString>& address :
             {item.image->primary, item.image->logo, item.image->backdrop}) {
            if (address && !address->isEmpty())
                addresses.append(*address);
        }
    }
    // The first 120 items have up to three pictures each, 360 at most. At least 240 makes sure
    // that many requests are under way together, without which a mix-up would hardly show.
    ASSERT_GE(addresses.size(), 240);
    // One at a time on the test's own network: what each address answers.
    QHash<QString, QByteArray> answers;
    // These reference bodies are fetched one by one over another network object, so that they
    // cannot be mixed up among themselves.
    for (const QString& address : addresses) {
        const Fetched picture = fetch(QUrl(address));
        ASSERT_EQ(picture.status, 200) << address.toStdString();
        answers.insert(address, picture.body);
    }

    // The folder is new, so the first pass finds no pictures in it. The order of the declarations
    // matters too: at the end the owner goes first, then the factory and last the folder.
    QTemporaryDir cacheFolder;
    ImageNetworkFactory factory(cacheFolder.filePath("images"));
    QObject owner;
    QNetworkAccessManager* network = factory.create(&owner);
    // Both passes use the same network object. The replies of the first are complete and freed
    // before the second asks for the same addresses again.
    for (const char* pass : {"server", "disk cache"}) {
        SCOPED_TRACE(pass);
        std::vector<std::unique_ptr<QNetworkReply>> replies;
        for (const QString& address : addresses) {
            QNetworkRequest request{QUrl(address)};
            // Allowed on the request, yet checked below not to have been used: the loader's
            // network has to decline pipelining itself.
            request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);
            // All requests are started before any is waited for, which is what puts them under way
            // together.
            replies.emplace_back(network->get(request));
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                return std::all_of(replies.cbegin(), replies.cend(),
                                   [](const auto& reply) { return reply->isFinished(); });
            },
            120s));
        for (const auto& reply : replies) {
            // Finds the reference body by the reply's own request. If the address were written
            // differently from the one stored, the lookup would give an empty body and the
            // comparison would fail.
            const QString address = reply->request().url().toString();
            SCOPED_TRACE(address.toStdString());
            EXPECT_EQ(reply->error(), QNetworkReply::NoError);
            EXPECT_FALSE(reply->attribute(QNetworkRequest::HttpPipeliningWasUsedAttribute).toBool());
            // Compared inside EXPECT_TRUE so that a failure does not print the bytes of two whole
            // pictures.
            EXPECT_TRUE(reply->readAll() == answers.value(address));
        }
    }
}
