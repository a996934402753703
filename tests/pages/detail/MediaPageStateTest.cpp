/*
 * Drives MediaPageState without its QML page: loading and refreshing a film, series or episode,
 * choosing season tabs, pressing favourite, playing, pushing routes and filling the texts and
 * colours of the layout. In the loading tests with a facade, it is registered first, setItem gives
 * the page its item, and finish has to succeed on the returned task before the results are read.
 * RegisteredFacade answers from lists keyed by request and id and records the requests in order;
 * the two tests of listing limits put a client against a SeriesServer instead.
 */
#include "DetailFacade.h"
#include "RecordingNavigator.h"
#include "SeriesServer.h"
#include "support/StartTask.h"

#include "pages/MediaPageState.h"
#include "shell/SeasonPageArgs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace orvane;
using namespace orvane::test;

namespace {

ORVXMediaModel episodeOf(const QString& id, const QString& seriesId)
{
    ORVXMediaModel item = detailItem(id, QStringLiteral("Episode"));
    item.seriesId = seriesId;
    return item;
}

QList<QStringList> episodeIdsOf(const QList<MediaList>& lists)
{
    QList<QStringList> ids;
    for (const MediaList& list : lists)
        ids.append(idsOf(list));
    return ids;
}

// One load: the item and the scripted answers, then the requests and page contents expected of it.
// In lists, a missing key means the request answers nothing, which ends the load, while a key with
// an empty list is a good answer with no items.
struct LoadCase
{
    const char* name;
    ORVXMediaModel item;
    QMap<QString, MediaList> lists;
    QStringList calls;
    QStringList seasons;
    QList<QStringList> episodes;
    QStringList similar;
};

class MediaPageStateLoadTest : public ::testing::TestWithParam<LoadCase>
{};

// Requests are compared as an ordered list. When the seasons or one episode list answer nothing,
// the page keeps neither seasons nor episodes, and the similar titles are not asked for either.
TEST_P(MediaPageStateLoadTest, AsksInOrderAndAssignsAllOrNothing)
{
    const LoadCase& c = GetParam();
    RegisteredFacade facade;
    facade->lists = c.lists;
    MediaPageState page;
    page.setItem(MediaItem(c.item));
    EXPECT_TRUE(page.isLoading()) << "from construction until the first load ends";

    ASSERT_TRUE(finish(page.loadIfNeeded()));

    EXPECT_EQ(facade->calls, c.calls);
    EXPECT_EQ(idsOf(page.seasons()->items()), c.seasons);
    EXPECT_EQ(episodeIdsOf(page.seriesEpisodes()), c.episodes);
    EXPECT_EQ(idsOf(page.similarMedias()->items()), c.similar);
    EXPECT_FALSE(page.isLoading());
}

// The series tv and the episode ep have different similar titles, x1 and x2, which shows whose id
// the similar request used. Other tests copy these lists into their facade and change the copy.
const QMap<QString, MediaList> seriesLists{
    {"seasons:tv", detailItems({"se1", "se2"}, "Season")},
    {"episodes:tv/se1", detailItems({"e1", "e2"})},
    {"episodes:tv/se2", detailItems({"e3"})},
    {"similar:tv", detailItems({"x1"}, "Series")},
    {"similar:ep", detailItems({"x2"}, "Series")},
};

// The film also has scripted seasons, so their absence from the calls comes from its type and not
// from a missing answer. In one_episode_list_answering_nothing the episode list of se1 arrives,
// yet it is dropped because se2 has none. The names end up in the test names, where GoogleTest
// takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Items, MediaPageStateLoadTest,
    ::testing::Values(
        LoadCase{"film_asks_only_similar",
                 detailItem("m1"),
                 {{"similar:m1", detailItems({"s1", "s2"}, "Movie")}, {"seasons:m1", detailItems({"se1"})}},
                 {"similar:m1"},
                 {},
                 {},
                 {"s1", "s2"}},
        LoadCase{"series_seasons_then_episodes_then_similar",
                 detailItem("tv", "Series"),
                 seriesLists,
                 {"seasons:tv", "episodes:tv/se1", "episodes:tv/se2", "similar:tv"},
                 {"se1", "se2"},
                 {{"e1", "e2"}, {"e3"}},
                 {"x1"}},
        LoadCase{"episode_shows_its_series",
                 episodeOf("ep", "tv"),
                 seriesLists,
                 {"seasons:tv", "episodes:tv/se1", "episodes:tv/se2", "similar:ep"},
                 {"se1", "se2"},
                 {{"e1", "e2"}, {"e3"}},
                 {"x2"}},
        LoadCase{"series_without_seasons",
                 detailItem("tv", "Series"),
                 {{"seasons:tv", {}}, {"similar:tv", detailItems({"x1"})}},
                 {"seasons:tv", "similar:tv"},
                 {},
                 {},
                 {"x1"}},
        // An empty id would reach another endpoint: nothing is sent.
        LoadCase{"no_ids_ask_nothing", detailItem(std::nullopt, "Series"), seriesLists, {}, {}, {}, {}},
        LoadCase{"seasons_answering_nothing",
                 detailItem("tv", "Series"),
                 {{"similar:tv", detailItems({"x1"})}},
                 {"seasons:tv"},
                 {},
                 {},
                 {}},
        LoadCase{"one_episode_list_answering_nothing",
                 detailItem("tv", "Series"),
                 {{"seasons:tv", detailItems({"se1", "se2"}, "Season")},
                  {"episodes:tv/se1", detailItems({"e1"})},
                  {"similar:tv", detailItems({"x1"})}},
                 {"seasons:tv", "episodes:tv/se1", "episodes:tv/se2"},
                 {},
                 {},
                 {}},
        LoadCase{"season_without_id_ends_the_load",
                 detailItem("tv", "Series"),
                 {{"seasons:tv", {detailItem(std::nullopt, "Season")}}, {"similar:tv", detailItems({"x1"})}},
                 {"seasons:tv"},
                 {},
                 {},
                 {}},
        LoadCase{"similar_answering_nothing", detailItem("m1"), {}, {"similar:m1"}, {}, {}, {}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(MediaPageState, WithoutFacadeNothingChangesAndLoadingEnds)
{
    // With no facade registered the load has nobody to ask; isLoading is true from construction,
    // so this early way out has to clear it as well.
    MediaPageState page;
    page.setItem(MediaItem(detailItem("tv", "Series")));
    ASSERT_TRUE(finish(page.loadIfNeeded()));
    EXPECT_EQ(page.seasons()->count(), 0);
    EXPECT_FALSE(page.isLoading());
}

TEST(MediaPageState, LoadedPageAsksNothingWhenItAppearsAgain)
{
    RegisteredFacade facade;
    facade->lists = seriesLists;
    MediaPageState page;
    ORVXMediaModel item = detailItem("tv", "Series");
    item.userData = ORVXMediaUserData{.isFavorite = true};
    page.setItem(MediaItem(item));
    ASSERT_TRUE(finish(page.loadIfNeeded()));
    EXPECT_TRUE(page.isFavorite());
    const QStringList asked = facade->calls;

    ASSERT_TRUE(finish(page.loadIfNeeded()));
    EXPECT_EQ(facade->calls, asked);
}

TEST(MediaPageState, EpisodesAreAskedAFewAtATimeAndKeptInSeasonOrder)
{
    RegisteredFacade facade;
    // Seven seasons exceed the four requests allowed at once, so the later ones have to wait for a
    // free place.
    const QStringList seasonIds{"a", "b", "c", "d", "e", "f", "g"};
    facade->lists.insert("seasons:tv", detailItems(seasonIds, "Season"));
    QList<QStringList> expected;
    for (const QString& id : seasonIds) {
        facade->lists.insert("episodes:tv/" + id, detailItems({id + "1", id + "2"}));
        expected.append({id + "1", id + "2"});
    }
    MediaPageState page;
    page.setItem(MediaItem(detailItem("tv", "Series")));

    ASSERT_TRUE(finish(page.loadIfNeeded()));

    EXPECT_EQ(episodeIdsOf(page.seriesEpisodes()), expected);
    // The facade lowers its count before it delivers an answer, so a request sent from inside that
    // answer takes the freed place and does not count as a fifth.
    EXPECT_LE(facade->mostWaiting, 4);
    EXPECT_GT(facade->mostWaiting, 1) << "seasons are asked for side by side";
}

// Everything the page holds of a series stays within one cap, however many seasons ask for
// their episodes side by side: against a server whose seasons never end, the seasons and their
// episodes together make one cap's worth, each season in order, and the page says the series
// is not whole on the seasons' row and on the tab of every season cut.
TEST(MediaPageState, ASeriesHoldsOneCapAcrossItsSeasons)
{
    SeriesServer server;
    ListingLimits limits = ListingLimits::forItems(300);
    limits.pageSize = 10;
    const RegisteredApiCompat<IApiCompat> facade(server.client(limits));
    const qint64 seasons = 6;
    server.script({SeriesServer::Shape::honest, SeriesServer::endless, SeriesServer::largestCount, seasons});
    MediaPageState page;
    page.setItem(MediaItem(detailItem("tv", "Series")));

    ASSERT_TRUE(finish(page.loadIfNeeded()));

    ASSERT_EQ(page.seasons()->count(), seasons);
    ASSERT_EQ(page.seriesEpisodes().size(), seasons);
    qsizetype held = 0;
    for (const MediaList& episodes : page.seriesEpisodes()) {
        EXPECT_TRUE(namedInOrder(episodes));
        held += episodes.size();
    }
    // Seasons and episodes share the cap: if it is 300, the 6 seasons leave room for 294 episodes
    // in all.
    EXPECT_EQ(held + seasons, limits.maxItems);
    // A page a request up to the cap, and the pages each season had in flight when it ran out.
    EXPECT_LE(server.episodeRequests(),
              limits.maxItems / limits.pageSize + seasons * (ServerApiCompat::maxPagesInFlight + 1));
    EXPECT_FALSE(page.listNotice().isEmpty());
    // No season of an endless series is whole.
    for (int tab = 1; tab <= seasons; ++tab) {
        // Tab 0 is the seasons' row, which the check above read; tab n belongs to the nth season,
        // so the loop starts at 1.
        page.setTabIdx(tab);
        EXPECT_FALSE(page.listNotice().isEmpty()) << "season " << tab;
    }
}

// A series of more seasons than the page takes shows the first ones, asks only their
// episodes, and says on the seasons' row that it is not whole.
TEST(MediaPageState, MoreSeasonsThanThePageTakesShowTheFirstAndSaySo)
{
    SeriesServer server;
    ListingLimits limits = ListingLimits::forItems(300);
    limits.pageSize = 10;
    // Three seasons of five episodes make 18 items, far below 300, so the cut comes from
    // maxSeasons alone and not from the cap on items.
    limits.maxSeasons = 3;
    const RegisteredApiCompat<IApiCompat> facade(server.client(limits));
    server.script({SeriesServer::Shape::honest, 5, 5, 8});
    MediaPageState page;
    page.setItem(MediaItem(detailItem("tv", "Series")));

    ASSERT_TRUE(finish(page.loadIfNeeded()));

    EXPECT_EQ(page.seasonTitles(), (QStringList{"Season 1", "Season 2", "Season 3"}));
    // The seasons' episodes are asked together: they reach the server in any order.
    QStringList asked = server.seasonsAsked();
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"se1", "se2", "se3"}));
    EXPECT_FALSE(page.listNotice().isEmpty());
    // The notice follows the open tab: the seasons' row is cut, but season 1 holds all five of its
    // episodes.
    page.setTabIdx(1);
    EXPECT_EQ(page.seasonEpisodes()->count(), 5);
    EXPECT_TRUE(page.listNotice().isEmpty()) << "the season itself is whole";
}

TEST(MediaPageState, SimilarAnsweringNothingKeepsTheOldList)
{
    RegisteredFacade facade;
    facade->lists.insert("similar:m1", detailItems({"s1"}));
    MediaPageState page;
    page.setItem(MediaItem(detailItem("m1")));
    ASSERT_TRUE(finish(page.loadIfNeeded()));
    // Without its key the request answers nothing, unlike a key with an empty list. The page must
    // treat that as a failure and keep s1, not as news that there are no similar titles.
    facade->lists.remove("similar:m1");

    ASSERT_TRUE(finish(page.refresh()));
    EXPECT_EQ(idsOf(page.similarMedias()->items()), QStringList{"s1"});
}

TEST(MediaPageState, SelectTabCopiesThatSeasonsEpisodes)
{
    RegisteredFacade facade;
    facade->lists = seriesLists;
    MediaPageState page;
    page.setItem(MediaItem(detailItem("tv", "Series")));
    ASSERT_TRUE(finish(page.loadIfNeeded()));

    // Tabs count from 1, so tab 2 shows the second season's e3. Tabs 0 and 3 each follow a filled
    // tab, which proves that the old episodes are cleared; positions outside the seasons, such as
    // 3 and -1, give an empty list.
    const struct
    {
        int tab;
        QStringList episodes;
    } cases[] = {{2, {"e3"}}, {0, {}}, {1, {"e1", "e2"}}, {3, {}}, {-1, {}}};
    for (const auto& c : cases) {
        page.setTabIdx(c.tab);
        EXPECT_EQ(idsOf(page.seasonEpisodes()->items()), c.episodes) << "tab " << c.tab;
    }
}

TEST(MediaPageState, RefreshShowsTheNewEpisodesUnderTheOpenTab)
{
    RegisteredFacade facade;
    facade->lists = seriesLists;
    MediaPageState page;
    page.setItem(MediaItem(detailItem("tv", "Series")));
    ASSERT_TRUE(finish(page.loadIfNeeded()));
    page.setTabIdx(1);
    ASSERT_EQ(idsOf(page.seasonEpisodes()->items()), (QStringList{"e1", "e2"}));

    facade->lists.insert("episodes:tv/se1", detailItems({"e1", "e2", "e9"}));
    // The tab is not chosen again after this refresh, so the refresh itself has to copy the new
    // episodes into the list on show.
    ASSERT_TRUE(finish(page.refresh()));
    EXPECT_EQ(idsOf(page.seasonEpisodes()->items()), (QStringList{"e1", "e2", "e9"}));

    // A season that went away leaves the tab empty rather than showing another's episodes.
    page.setTabIdx(2);
    // se2 disappears from the seasons although its episodes are still scripted, so the empty tab
    // comes from the missing season and not from a missing answer.
    facade->lists.insert("seasons:tv", detailItems({"se1"}, "Season"));
    ASSERT_TRUE(finish(page.refresh()));
    EXPECT_EQ(page.seasonEpisodes()->count(), 0);
}

// Two presses on the favourite button. stored is the flag in the item's user data, where
// std::nullopt means no user data at all, and calls holds only the mark requests.
struct FavoriteCase
{
    const char* name;
    std::optional<bool> stored;
    bool serverAnswers;
    QStringList calls;
    bool favorite;
};

class MediaPageStateFavoriteTest : public ::testing::TestWithParam<FavoriteCase>
{};

TEST_P(MediaPageStateFavoriteTest, TwoPresses)
{
    const FavoriteCase& c = GetParam();
    RegisteredFacade facade;
    if (!c.serverAnswers)
        facade->failingMarks.append("m1");
    ORVXMediaModel item = detailItem("m1");
    if (c.stored)
        item.userData = ORVXMediaUserData{.isFavorite = *c.stored};
    MediaPageState page;
    page.setItem(MediaItem(item));
    ASSERT_TRUE(finish(page.loadIfNeeded()));
    const bool before = page.isFavorite();

    ASSERT_TRUE(finish(page.toggleFavorite()));
    // The flag turns only with the server's answer, so after a failed request it is the same as
    // before the press.
    EXPECT_EQ(page.isFavorite(), c.serverAnswers ? !before : before);
    if (c.serverAnswers) {
        ASSERT_TRUE(page.record().userData.has_value()) << "the answer creates the user data";
        EXPECT_EQ(page.record().userData->isFavorite, page.isFavorite());
    } else {
        // A failed press must neither add user data to the item nor take it away.
        EXPECT_EQ(page.record().userData.has_value(), c.stored.has_value());
    }
    ASSERT_TRUE(finish(page.toggleFavorite()));

    QStringList marks = facade->calls;
    marks.removeAll("similar:m1");
    EXPECT_EQ(marks, c.calls);
    EXPECT_EQ(page.isFavorite(), c.favorite);
}

// Missing user data counts as not favourite, so its first press asks for true. With a server that
// answers nothing the flag stays false, and the second press therefore asks for true again instead
// of false.
INSTANTIATE_TEST_SUITE_P(
    Items, MediaPageStateFavoriteTest,
    ::testing::Values(
        FavoriteCase{"favourite", true, true, {"mark:m1=false", "mark:m1=true"}, true},
        FavoriteCase{"not_favourite", false, true, {"mark:m1=true", "mark:m1=false"}, false},
        FavoriteCase{"no_user_data", std::nullopt, true, {"mark:m1=true", "mark:m1=false"}, false},
        FavoriteCase{"server_answers_nothing", false, false, {"mark:m1=true", "mark:m1=true"}, false}),
    [](const ::testing::TestParamInfo<FavoriteCase>& info) { return std::string(info.param.name); });

TEST(MediaPageState, FavouriteOfAnItemWithoutIdAsksNothing)
{
    RegisteredFacade facade;
    MediaPageState page;
    page.setItem(MediaItem(detailItem(std::nullopt)));
    ASSERT_TRUE(finish(page.toggleFavorite()));
    EXPECT_TRUE(facade->calls.isEmpty());
    EXPECT_FALSE(page.isFavorite());
}

TEST(MediaPageState, PlayChoosesTheFirstEpisodeOnlyForASeries)
{
    RegisteredFacade facade;
    facade->lists = seriesLists;
    // The season answers with an empty list, so this load succeeds and still leaves nothing to
    // play first.
    facade->lists.insert("seasons:empty", detailItems({"se0"}, "Season"));
    facade->lists.insert("episodes:empty/se0", {});

    const struct
    {
        const char* name;
        ORVXMediaModel item;
        bool load;
        QString played;
    } cases[] = {
        {"series with episodes", detailItem("tv", "Series"), true, "e1"},
        {"series before its episodes loaded", detailItem("tv", "Series"), false, "tv"},
        {"series whose first season is empty", detailItem("empty", "Series"), true, "empty"},
        {"episode", episodeOf("ep", "tv"), true, "ep"},
    };
    // Where there is no first episode the page plays its own item: "tv" before the load, "empty"
    // after it. The episode ep plays itself although the load also brought its series' episodes e1
    // to e3.
    for (const auto& c : cases) {
        MediaPageState page;
        page.setItem(MediaItem(c.item));
        QStringList played;
        page.setLauncher([&](const ORVXMediaModel& item) { played.append(item.id.value_or("?")); });
        if (c.load) {
            ASSERT_TRUE(finish(page.loadIfNeeded()));
        }
        page.play();
        EXPECT_EQ(played, QStringList{c.played}) << c.name;
    }
}

TEST(MediaPageState, OpenSeasonAndOpenMediaPushRouteValues)
{
    RegisteredFacade facade;
    facade->lists = seriesLists;
    RecordingNavigator navigator;
    MediaPageState page;
    page.setNavigator(&navigator);
    page.setItem(MediaItem(detailItem("tv", "Series")));
    ASSERT_TRUE(finish(page.loadIfNeeded()));

    // Cards count from 0 while tabs count from 1: openSeason(1) opens se2, whose episodes are
    // those of tab 2.
    page.openSeason(1);
    ASSERT_EQ(navigator.pushed.size(), 1);
    RouteArg route = navigator.last();
    EXPECT_EQ(route.source, "season-se2");
    EXPECT_FALSE(route.ns.isEmpty());
    // QVariant gives a default value when asked for a type it cannot convert to, so the type is
    // checked before the value is read.
    ASSERT_EQ(route.data.metaType(), QMetaType::fromType<SeasonPageArgs>());
    const SeasonPageArgs args = route.data.value<SeasonPageArgs>();
    EXPECT_EQ(args.media().id, "se2");
    EXPECT_EQ(idsOf(args.episodes()), QStringList{"e3"});

    page.openSeason(1);
    EXPECT_NE(navigator.last().data.value<SeasonPageArgs>(), args) << "each opening is a new value";

    page.openSeason(2);
    page.openSeason(-1);
    EXPECT_EQ(navigator.pushed.size(), 2) << "no card at that position";

    page.openMedia(MediaItem(detailItem("x1", "Series")));
    route = navigator.last();
    EXPECT_EQ(route.source, "media-x1");
    EXPECT_EQ(route.data.value<MediaItem>().id(), "x1");

    page.openMedia(MediaItem(detailItem(std::nullopt)));
    EXPECT_EQ(navigator.last().source, "media-");
}

TEST(MediaPageState, PushesNothingOnceTheNavigatorIsGone)
{
    MediaPageState page;
    {
        // The navigator dies at the end of this block while the page lives on, so the page must
        // notice that and not call through the old pointer.
        RecordingNavigator navigator;
        page.setNavigator(&navigator);
    }
    page.openMedia(MediaItem(detailItem("x1")));
    EXPECT_EQ(page.navigator(), nullptr);
}

QImage picture(const std::function<void(QPainter&)>& paint)
{
    QImage image(40, 20, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the picture is cleared before painting; the
    // transparent case relies on this alone.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

TEST(MediaPageState, BackgroundTakesTheAverageColourOfTheBackdrop)
{
    const QUrl source("http://127.0.0.1/backdrop.jpg");
    const struct
    {
        const char* name;
        QImage image;
        // Expected is the mean of each channel with a fixed alpha of 0.85: half red and half blue
        // give 127.5 of 255 in both, which is 0.5.
        QColor colour;
    } cases[] = {
        {"solid", picture([](QPainter& p) { p.fillRect(0, 0, 40, 20, QColor(200, 40, 10)); }),
         QColor::fromRgbF(200 / 255.0, 40 / 255.0, 10 / 255.0, 0.85)},
        {"two halves", picture([](QPainter& p) {
             p.fillRect(0, 0, 20, 20, QColor(255, 0, 0));
             p.fillRect(20, 0, 20, 20, QColor(0, 0, 255));
         }),
         QColor::fromRgbF(0.5, 0, 0.5, 0.85)},
        // The picture's own alpha plays no part: fully transparent pixels count as black.
        {"transparent", picture([](QPainter&) {}), QColor::fromRgbF(0, 0, 0, 0.85)},
    };
    for (const auto& c : cases) {
        MediaPageState page;
        ASSERT_TRUE(finish(page.updateBackground(c.image, source)));
        const QColor colour = page.style()->bgColor();
        // The margin is one and a half steps of an 8-bit channel, room for 127.5 to be rounded
        // either way.
        EXPECT_NEAR(colour.redF(), c.colour.redF(), 1.5 / 255) << c.name;
        EXPECT_NEAR(colour.greenF(), c.colour.greenF(), 1.5 / 255) << c.name;
        EXPECT_NEAR(colour.blueF(), c.colour.blueF(), 1.5 / 255) << c.name;
        EXPECT_NEAR(colour.alphaF(), 0.85, 0.01) << c.name;
        EXPECT_EQ(page.style()->bgImage(), source) << c.name;
    }

    MediaPageState page;
    // A null picture has no average colour, so its source must not become the page's image either.
    const QUrl before = page.style()->bgImage();
    ASSERT_TRUE(finish(page.updateBackground(QImage(), source)));
    EXPECT_EQ(page.style()->bgImage(), before) << "no colour, no change";
}

TEST(MediaPageState, WhatTheLayoutShowsOfTheItem)
{
    MediaPageState page;
    ORVXMediaModel item = detailItem("m1");
    page.setItem(MediaItem(item));
    EXPECT_EQ(page.backdrops(), QStringList{""}) << "no image record: one empty entry";
    EXPECT_EQ(page.largeBackdrop(), "");
    EXPECT_EQ(page.infoBackdrop(), "");
    EXPECT_EQ(page.playLabel(), "立即播放");
    EXPECT_FALSE(page.hasActors());

    item.image = std::make_shared<ORVXImageModel>();
    // The list in backdrops is preferred over this single address, which infoBackdrop reads and
    // turns down because it is not an http address.
    item.image->backdrop = "/relative.jpg";
    item.image->backdrops = QStringList{"http://a/1.jpg", "http://a/2.jpg"};
    item.userData = ORVXMediaUserData{.playbackPositionTicks = 900, .playedPercentage = 0.25};
    // An empty list is not the same as a missing one: the item above had no actors value and hid
    // the cast title.
    item.actors = QList<ORVXActorModel>{};
    page.setItem(MediaItem(item));
    EXPECT_EQ(page.backdrops().size(), 2);
    EXPECT_EQ(page.largeBackdrop(), "http://a/1.jpg");
    EXPECT_EQ(page.infoBackdrop(), "") << "only an http address shows above the overview";
    EXPECT_EQ(page.playLabel(), "continue_watching");
    EXPECT_DOUBLE_EQ(page.playedFraction(), 0.25);
    EXPECT_TRUE(page.hasActors()) << "an empty cast list still shows the cast title";

    page.setSelectedBackdropIndex(1);
    EXPECT_EQ(page.largeBackdrop(), "http://a/2.jpg");
    page.setSelectedBackdropIndex(2);
    EXPECT_EQ(page.largeBackdrop(), "");

    item.image->backdrops.reset();
    page.setItem(MediaItem(item));
    EXPECT_EQ(page.backdrops(), QStringList{"/relative.jpg"});
}

// An item left part-way offers its place; a series (which plays its first episode) never does.
// The button's words, its progress and the offer agree: an item left within its first second
// shows neither progress nor "Continue watching".
TEST(MediaPageState, TheResumeOfferNamesThePlaceLeft)
{
    // The seconds go into playbackPositionTicks as they are: 725 is 12 × 60 + 5 and reads 12:05,
    // 3725 is 3600 + 2 × 60 + 5 and reads 1:02:05. The row with 0 seconds and 0.004 played must
    // show no progress at all, so that the button and the progress agree.
    const struct
    {
        const char* type;
        qint64 seconds;
        double played;
        const char* label;
        const char* playLabel;
        double fraction;
    } cases[] = {
        {"Movie", 0, 0, "", "立即播放", 0},
        {"Movie", 0, 0.004, "", "立即播放", 0},
        {"Movie", 53, 0.01, "Resume from 0:53", "continue_watching", 0.01},
        {"Episode", 725, 0.5, "Resume from 12:05", "continue_watching", 0.5},
        {"Movie", 3725, 0.9, "Resume from 1:02:05", "continue_watching", 0.9},
        {"Series", 53, 0.3, "", "continue_watching", 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.seconds << " s, " << c.played);
        MediaPageState page;
        ORVXMediaModel item = detailItem("m1", QString::fromLatin1(c.type));
        item.userData = ORVXMediaUserData{.playbackPositionTicks = c.seconds, .playedPercentage = c.played};
        page.setItem(MediaItem(item));
        EXPECT_EQ(page.resumeLabel(), QString::fromUtf8(c.label));
        // The offer and its place go together: the series at 53 seconds has no label and gives 0,
        // though its button still says continue_watching and its progress stays 0.3.
        EXPECT_EQ(page.resumeSeconds(), QString::fromUtf8(c.label).isEmpty() ? 0.0 : double(c.seconds));
        EXPECT_EQ(page.playLabel(), QString::fromUtf8(c.playLabel));
        EXPECT_DOUBLE_EQ(page.playedFraction(), c.fraction);
    }
}

} // namespace
