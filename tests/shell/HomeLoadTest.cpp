// Home, favourites and history loads through scripted facades over a real site manager and
// a temporary shared store: answers in any order, failures, overlapping loads, site switches.

#include "StoreFixture.h"

#include "shell/CarouseViewModel.h"
#include "shell/HistoryPageData.h"
#include "shell/HomePageData.h"
#include "shell/HomeViewModel.h"
#include "shell/StarPageData.h"

#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;

namespace {

// The two sites are told apart by these strings, which are also the keys of the fixture's facades:
// removing the entry for serverB leaves that site without a facade.
const QString serverA = QStringLiteral("http://127.0.0.1:9001");
const QString serverB = QStringLiteral("http://127.0.0.1:9002");

// Tests here script a facade with addSite, build the store with makeStore, then start a load and
// look at the page data, the facade's recorded calls and the cache rows. A request named in hold
// stays open until release is called with the same name, which lets a test fix the order of events
// without relying on timing.
class HomeLoadTest : public StoreFixture
{
protected:
    // What the previous start left in the cache rows.
    void cacheRows()
    {
        // Every row gets an id of its own, old, o1, r0 and c0, so a check can tell a kept list
        // from a newly loaded one. Call this before makeStore, so that the rows are there when the
        // store is built.
        cache->setSync(homecache::albums, std::optional(QList<ORVXAlbumModel>{library("old", "movies")}));
        cache->setSync(homecache::albumMedias, std::optional(QList<MediaList>{medias({"o1"})}));
        cache->setSync(homecache::resume, std::optional(medias({"r0"})));
        cache->setSync(homecache::recommendation, std::optional(medias({"c0"})));
    }
};

TEST_F(HomeLoadTest, WithoutASiteTheCachedDataStaysAndOnlyTheOtherPagesBlink)
{
    cacheRows();
    ViewStore& viewStore = makeStore();
    // The spies are attached after the store is built, so they count just the changes that the
    // load makes.
    QSignalSpy homeLoading(viewStore.homePageData(), &HomePageData::isLoadingChanged);
    QSignalSpy starLoading(viewStore.starPageData(), &StarPageData::isLoadingChanged);
    QSignalSpy historyLoading(viewStore.historyPageData(), &HistoryPageData::isLoadingChanged);

    ASSERT_TRUE(runTask(viewStore.loadPageData()).finished);

    EXPECT_EQ(idsOf(viewStore.homePageData()->albums()), QStringList{"old"});
    EXPECT_EQ(idsOf(viewStore.homePageData()->recommendationMedias()), QStringList{"c0"});
    // With no site the home load leaves its flag untouched, while the other two pages turn theirs
    // on and off again, which makes two signals each.
    EXPECT_EQ(homeLoading.count(), 0);
    EXPECT_EQ(starLoading.count(), 2);
    EXPECT_EQ(historyLoading.count(), 2);
    EXPECT_FALSE(viewStore.starPageData()->isLoading());
    EXPECT_FALSE(viewStore.historyPageData()->isLoading());
}

// Libraries and their latest items, whatever order the answers come in and whichever fail.
TEST_F(HomeLoadTest, LatestItemsArePlacedByLibraryPosition)
{
    struct Case
    {
        const char* name;
        QStringList releaseOrder;
        QStringList failing;
        // One row for each library that is shown, in the order of the libraries. A library that
        // fails still has its row, an empty one.
        QList<QStringList> expected;
    };
    // In the second case B fails and gives an empty row at index 1, so c1 stays at index 2 under
    // its library C. Rows added in the order of arrival, or with failures skipped, would show
    // items under the wrong library.
    const QList<Case> cases{
        {"answers C, A, B", {"C", "A", "B"}, {}, {{"a1"}, {"b1", "b2"}, {"c1"}}},
        {"B answers nothing", {"A", "B", "C"}, {"B"}, {{"a1"}, {}, {"c1"}}},
        {"all answer nothing", {"B", "C", "A"}, {"A", "B", "C"}, {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // M is of type "music" and is left out. C, typed "Music" with a capital, and B, without a
        // type, both stay, so the type is compared with case and a missing type does not exclude a
        // library.
        auto facade = addSite(serverA);
        facade->albumsAnswer = QList<ORVXAlbumModel>{library("A", "movies"), library("M", "music"),
                                                     library("B", std::nullopt), library("C", "Music")};
        const QMap<QString, MediaList> latest{
            {"A", medias({"a1"})}, {"B", medias({"b1", "b2"})}, {"C", medias({"c1"})}, {"M", medias({"m1"})}};
        for (const QString id : {"A", "B", "C"}) {
            // A failing library gets no entry in lists, which the facade takes as no answer. It is
            // held like the others, so that the failure too arrives at its turn in releaseOrder.
            if (!c.failing.contains(id))
                facade->lists.insert("latest:" + id, latest.value(id));
            facade->hold("latest:" + id);
        }
        ViewStore& viewStore = makeStore();

        const auto finished = start(viewStore.fetchHomePageData());
        // All three requests must be open before the first is released, or the release order would
        // not decide the order of the answers. This needs ViewStore::maxLatestInFlight to be at
        // least 3.
        ASSERT_TRUE(waitUntil([&] { return facade->calls().filter("latest:").size() == 3; }));
        for (const QString& id : c.releaseOrder) {
            // Nothing is placed before every library has answered.
            EXPECT_TRUE(viewStore.homePageData()->albumMedias().isEmpty());
            facade->release("latest:" + id);
        }
        ASSERT_TRUE(waitUntil([&] { return *finished; }));

        EXPECT_EQ(idsOf(viewStore.homePageData()->albums()), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(idsOf(viewStore.homePageData()->albumMedias()), c.expected);
        EXPECT_FALSE(facade->asked("latest:M"));
        // Taken down in the reverse order of building, the store before the site manager. The rows
        // are then wiped, because the next store would otherwise start with this case's lists and
        // the check that nothing is placed early would fail.
        store.reset();
        sites.reset();
        data->clean();
    }
}

// A server that lists far more libraries than a home page has rows, each answering more latest
// items than asked: the load asks a few libraries at a time and keeps a bounded home.
TEST_F(HomeLoadTest, ManyLibrariesGiveABoundedHomeAskedAFewAtATime)
{
    auto facade = addSite(serverA);
    // Three times the cap leaves more than enough libraries even after one in ten is dropped as
    // music.
    const qsizetype listed = ViewStore::maxHomeLibraries * 3;
    QList<ORVXAlbumModel> libraries;
    QStringList kept;
    for (qsizetype i = 0; i < listed; ++i) {
        const QString id = QStringLiteral("L%1").arg(i);
        // Music is left out before the libraries are counted.
        const bool music = i % 10 == 3;
        libraries.append(library(id, music ? std::optional<QString>("music") : "movies"));
        // The ids the home must end up with: the first maxHomeLibraries that are not music. L3 is
        // passed over without using up a place, so L4 follows L2.
        if (!music && kept.size() < ViewStore::maxHomeLibraries)
            kept.append(id);
        QStringList items;
        for (int n = 0; n < 40; ++n)
            items.append(id + QStringLiteral("-%1").arg(n));
        facade->lists.insert("latest:" + id, medias(items));
        facade->hold("latest:" + id);
    }
    facade->albumsAnswer = libraries;
    ViewStore& viewStore = makeStore();

    const auto finished = start(viewStore.fetchHomePageData());
    // Each answer lets the next library in; never more than a few are waited for at once.
    qsizetype answered = 0;
    // The highest number of open requests seen at once, taken as the calls recorded so far less
    // the answers released. A release that the load has not yet handled can only make the count
    // lower, so a slow load cannot break the limit by mistake.
    qsizetype mostWaitedFor = 0;
    for (const QString& id : kept) {
        // Every request is held, so a library beyond the first few is asked only after an earlier
        // one is released. The wait also shows that the kept libraries are reached in turn.
        ASSERT_TRUE(waitUntil([&] { return facade->asked("latest:" + id); })) << id.toStdString();
        const qsizetype waitedFor = facade->calls().filter("latest:").size() - answered;
        mostWaitedFor = std::max(mostWaitedFor, waitedFor);
        facade->release("latest:" + id);
        ++answered;
    }
    // Any library past the cap that was asked answers too.
    for (const ORVXAlbumModel& other : libraries)
        facade->release("latest:" + other.id.value_or(""));
    ASSERT_TRUE(waitUntil([&] { return *finished; }));
    EXPECT_LE(mostWaitedFor, ViewStore::maxLatestInFlight);

    const HomePageData& home = *viewStore.homePageData();
    EXPECT_EQ(idsOf(home.albums()), kept);
    ASSERT_EQ(home.albumMedias().size(), kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(home.albumMedias().at(i).size(), ViewStore::maxLatestPerLibrary) << i;
        // The row is cut at its end: of the 40 items the first ones are kept, beginning with "-0".
        EXPECT_EQ(home.albumMedias().at(i).first().id, kept.at(i) + "-0");
    }
    // Libraries past the cap and music libraries are not even asked for, rather than being asked
    // and then dropped. The saved row below is held to the same cap.
    EXPECT_EQ(facade->calls().filter("latest:").size(), kept.size());
    EXPECT_EQ(
        cache->getSync<QList<ORVXAlbumModel>>(homecache::albums).value_or(QList<ORVXAlbumModel>()).size(),
        kept.size());
}

TEST_F(HomeLoadTest, AFullLoadFillsEveryListAndSavesTheRows)
{
    auto facade = addSite(serverA);
    facade->albumsAnswer = QList<ORVXAlbumModel>{library("A", "movies")};
    // The keys are the same names under which the facade records its calls, as the list of calls
    // further down shows.
    facade->lists = {{"latest:A", medias({"a1"})},        {"resume", medias({"r1", "r2"})},
                     {"recommendations", medias({"c1"})}, {"medias:Movie", medias({"fm"})},
                     {"medias:Series", medias({"fs"})},   {"medias:Episode", medias({"fe"})}};
    ViewStore& viewStore = makeStore();

    ASSERT_TRUE(runTask(viewStore.loadPageData()).finished);

    const HomePageData& home = *viewStore.homePageData();
    EXPECT_EQ(idsOf(home.resumeMedias()), (QStringList{"r1", "r2"}));
    EXPECT_EQ(idsOf(home.recommendationMedias()), QStringList{"c1"});
    EXPECT_EQ(idsOf(viewStore.homeViewModel()->carouseViewModel()->recommendationMedias()),
              QStringList{"c1"});
    EXPECT_EQ(idsOf(home.albumMedias()), QList<QStringList>{{"a1"}});
    EXPECT_EQ(idsOf(viewStore.starPageData()->movieItems()), QStringList{"fm"});
    EXPECT_EQ(idsOf(viewStore.starPageData()->seriesItems()), QStringList{"fs"});
    EXPECT_EQ(idsOf(viewStore.starPageData()->episodeItems()), QStringList{"fe"});
    EXPECT_EQ(idsOf(viewStore.historyPageData()->medias()), (QStringList{"r1", "r2"}));
    // The order matters here: home first, then favourites by type, then history. "resume" appears
    // twice because home and history each ask for it.
    EXPECT_EQ(facade->calls(), (QStringList{"albums", "latest:A", "resume", "recommendations", "medias:Movie",
                                            "medias:Series", "medias:Episode", "resume"}));
    const QList<IApiCompat::Dictionary> favourites{
        {{"type", "Movie"}, {"Filters", "IsFavorite"}},
        {{"type", "Series"}, {"Filters", "IsFavorite"}},
        {{"type", "Episode"}, {"Filters", "IsFavorite"}},
    };
    // Just the favourites requests leave a query here, and each one carries the IsFavorite filter
    // along with its type.
    EXPECT_EQ(facade->queries, favourites);

    // The rows as the top-shelf program reads them: a second connection to the same file.
    const std::unique_ptr<DataManager> shelfStore = DataManager::open(storePath());
    ASSERT_TRUE(shelfStore);
    CacheManager shelf(*shelfStore);
    EXPECT_EQ(idsOf(shelf.getSync<MediaList>(homecache::recommendation).value_or(MediaList())),
              QStringList{"c1"});
    EXPECT_EQ(idsOf(shelf.getSync<MediaList>(homecache::resume).value_or(MediaList())),
              (QStringList{"r1", "r2"}));
    EXPECT_EQ(idsOf(shelf.getSync<QList<MediaList>>(homecache::albumMedias).value_or(QList<MediaList>())),
              QList<QStringList>{{"a1"}});
    EXPECT_EQ(
        idsOf(shelf.getSync<QList<ORVXAlbumModel>>(homecache::albums).value_or(QList<ORVXAlbumModel>())),
        QStringList{"A"});
}

// What a missing answer keeps and what an empty one replaces.
TEST_F(HomeLoadTest, MissingAnswersKeepTheListsAndEmptyAnswersEmptyThem)
{
    // A nullopt answer stands for a request that failed and an empty list for a server that has
    // nothing. The first must leave the old list in place, the second must clear it.
    struct Case
    {
        const char* name;
        std::optional<QList<ORVXAlbumModel>> albums;
        std::optional<MediaList> resume;
        std::optional<MediaList> recommendations;
        QStringList albumIds;
        QList<QStringList> albumMedias;
        QStringList resumeIds;
        QStringList recommendationIds;
    };
    // In the last case the libraries fail, so old and o1 stay, while r1 and c1 still replace r0
    // and c0: one failure does not hold back the other lists. In the second case the empty library
    // list also clears the rows of latest items.
    const QList<Case> cases{
        {"nothing answers", std::nullopt, std::nullopt, std::nullopt, {"old"}, {{"o1"}}, {"r0"}, {"c0"}},
        {"empty answers", QList<ORVXAlbumModel>{}, MediaList{}, MediaList{}, {}, {}, {}, {}},
        {"only the libraries fail",
         std::nullopt,
         medias({"r1"}),
         medias({"c1"}),
         {"old"},
         {{"o1"}},
         {"r1"},
         {"c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the clean at the end of the loop removes the rows.
        cacheRows();
        auto facade = addSite(serverA);
        facade->albumsAnswer = c.albums;
        // Without an entry in lists the facade gives no answer, which is how nullopt is played
        // out.
        if (c.resume)
            facade->lists.insert("resume", *c.resume);
        if (c.recommendations)
            facade->lists.insert("recommendations", *c.recommendations);
        ViewStore& viewStore = makeStore();

        ASSERT_TRUE(runTask(viewStore.fetchHomePageData()).finished);

        const HomePageData& home = *viewStore.homePageData();
        EXPECT_EQ(idsOf(home.albums()), c.albumIds);
        EXPECT_EQ(idsOf(home.albumMedias()), c.albumMedias);
        EXPECT_EQ(idsOf(home.resumeMedias()), c.resumeIds);
        EXPECT_EQ(idsOf(home.recommendationMedias()), c.recommendationIds);
        // The carousel has a recommendation list of its own, which must follow the home's in both
        // directions, kept or replaced.
        EXPECT_EQ(idsOf(viewStore.homeViewModel()->carouseViewModel()->recommendationMedias()),
                  c.recommendationIds);
        EXPECT_FALSE(home.isLoading());
        // Resume and recommendations are asked for whatever the libraries answered, and the
        // rows hold what the page shows.
        EXPECT_TRUE(facade->asked("resume") && facade->asked("recommendations"));
        EXPECT_EQ(
            idsOf(cache->getSync<QList<ORVXAlbumModel>>(homecache::albums).value_or(QList<ORVXAlbumModel>())),
            c.albumIds);
        store.reset();
        sites.reset();
        data->clean();
    }
}

TEST_F(HomeLoadTest, AFavouritesListThatFailsKeepsItAndTheListsAfterIt)
{
    auto facade = addSite(serverA);
    ViewStore& viewStore = makeStore();
    // Movie is the one type with an answer. The load asks Movie, Series, Episode in turn and stops
    // at the Series failure, so m1 is stored, s0 and e0 stay, and Episode is not asked for.
    viewStore.starPageData()->setSeriesItems(medias({"s0"}));
    viewStore.starPageData()->setEpisodeItems(medias({"e0"}));
    facade->lists.insert("medias:Movie", medias({"m1"}));

    ASSERT_TRUE(runTask(viewStore.fetchStarPageData()).finished);

    EXPECT_EQ(idsOf(viewStore.starPageData()->movieItems()), QStringList{"m1"});
    EXPECT_EQ(idsOf(viewStore.starPageData()->seriesItems()), QStringList{"s0"});
    EXPECT_EQ(idsOf(viewStore.starPageData()->episodeItems()), QStringList{"e0"});
    EXPECT_FALSE(viewStore.starPageData()->isLoading());
    EXPECT_FALSE(facade->asked("medias:Episode"));
}

TEST_F(HomeLoadTest, AColdStartsTwoLoadsOfOneSiteAskOnceAndTheFlagDoesNotFlicker)
{
    auto facade = addSite(serverA);
    facade->albumsAnswer = QList<ORVXAlbumModel>{};
    // Holding the first request keeps the first load open while the second one starts, so the two
    // are sure to overlap.
    facade->hold("albums");
    ViewStore& viewStore = makeStore();
    QSignalSpy loading(viewStore.homePageData(), &HomePageData::isLoadingChanged);

    const auto subscription = start(viewStore.loadPageData());
    const auto window = start(viewStore.loadPageData());
    ASSERT_TRUE(waitUntil([&] { return facade->asked("albums"); }));
    facade->release("albums");
    ASSERT_TRUE(waitUntil([&] { return *subscription && *window; }));

    EXPECT_EQ(facade->calls().count("albums"), 1);
    EXPECT_EQ(facade->calls().count("recommendations"), 1);
    // One change to true and one to false for both loads together. A second load that handled the
    // flag by itself would add signals in between.
    ASSERT_EQ(loading.count(), 2);
    EXPECT_FALSE(viewStore.homePageData()->isLoading());
}

TEST_F(HomeLoadTest, ALoadWhoseSiteIsNoLongerCurrentWritesNothing)
{
    QString idB;
    // The site added first stays current when the second is added, so the loads below go to A
    // until switchSite. The second argument receives the id that switchSite needs.
    auto facadeA = addSite(serverA);
    auto facadeB = addSite(serverB, &idB);
    facadeA->albumsAnswer = QList<ORVXAlbumModel>{library("A", "movies")};
    facadeA->lists = {{"resume", medias({"a-resume"})},
                      {"recommendations", medias({"a-rec"})},
                      {"medias:Movie", medias({"a-fav"})}};
    facadeA->hold("resume");
    facadeA->hold("medias:Movie");
    facadeB->albumsAnswer = QList<ORVXAlbumModel>{library("B", "movies")};
    // B has no answer for favourites, so movieItems stays empty unless A's late a-fav is written
    // to it.
    facadeB->lists = {{"resume", medias({"b-resume"})}, {"recommendations", medias({"b-rec"})}};
    ViewStore& viewStore = makeStore();

    const auto loadA = start(viewStore.fetchHomePageData());
    const auto favouritesA = start(viewStore.fetchStarPageData());
    // Both loads of A must be stopped inside a held request before the switch. B's load then runs
    // to its end, which makes A's answers the last to arrive.
    ASSERT_TRUE(waitUntil([&] { return facadeA->asked("resume") && facadeA->asked("medias:Movie"); }));
    siteManager().switchSite(idB);
    ASSERT_TRUE(runTask(viewStore.loadPageData()).finished);
    facadeA->release("resume");
    facadeA->release("medias:Movie");
    ASSERT_TRUE(waitUntil([&] { return *loadA && *favouritesA; }));

    const HomePageData& home = *viewStore.homePageData();
    EXPECT_EQ(idsOf(home.albums()), QStringList{"B"});
    EXPECT_EQ(idsOf(home.resumeMedias()), QStringList{"b-resume"});
    EXPECT_EQ(idsOf(home.recommendationMedias()), QStringList{"b-rec"});
    EXPECT_TRUE(viewStore.starPageData()->movieItems().isEmpty());
    // Once its resume answer is in, A's load finds that its site is no longer current and ends
    // there, without asking for the recommendations that come next.
    EXPECT_FALSE(facadeA->asked("recommendations"));
    EXPECT_FALSE(home.isLoading());
    EXPECT_FALSE(viewStore.starPageData()->isLoading());
    EXPECT_EQ(idsOf(cache->getSync<MediaList>(homecache::resume).value_or(MediaList())),
              QStringList{"b-resume"});
}

// The libraries or the recommendations of the server the viewer left answer after the new
// server's load has filled the home: neither the home, the carousel nor the rows saved for the
// Top Shelf take the old server's lists.
TEST_F(HomeLoadTest, AnswersOfTheServerLeftComeTooLateForTheHome)
{
    // The two requests stand at the start and the end of a home load. With "albums" held, nothing
    // of A has been stored at the switch; with "recommendations" held, A's libraries, latest items
    // and resume list have already been answered, and B's load has to replace them.
    for (const QString held : {"albums", "recommendations"}) {
        SCOPED_TRACE(held.toStdString());
        QString idB;
        auto facadeA = addSite(serverA);
        auto facadeB = addSite(serverB, &idB);
        facadeA->albumsAnswer = QList<ORVXAlbumModel>{library("A", "movies")};
        facadeA->lists = {{"latest:A", medias({"a-latest"})},
                          {"resume", medias({"a-resume"})},
                          {"recommendations", medias({"a-rec"})}};
        facadeA->hold(held);
        facadeB->albumsAnswer = QList<ORVXAlbumModel>{library("B", "movies")};
        facadeB->lists = {{"latest:B", medias({"b-latest"})},
                          {"resume", medias({"b-resume"})},
                          {"recommendations", medias({"b-rec"})}};
        ViewStore& viewStore = makeStore();

        const auto loadA = start(viewStore.fetchHomePageData());
        ASSERT_TRUE(waitUntil([&] { return facadeA->asked(held); }));
        siteManager().switchSite(idB);
        // B's load is complete before A's answer is let go, so a late write from A would be the
        // last one and would show in the checks below.
        ASSERT_TRUE(runTask(viewStore.fetchHomePageData()).finished);
        facadeA->release(held);
        ASSERT_TRUE(waitUntil([&] { return *loadA; }));

        const HomePageData& home = *viewStore.homePageData();
        EXPECT_EQ(idsOf(home.albums()), QStringList{"B"});
        EXPECT_EQ(idsOf(home.albumMedias()), QList<QStringList>{{"b-latest"}});
        EXPECT_EQ(idsOf(home.resumeMedias()), QStringList{"b-resume"});
        EXPECT_EQ(idsOf(home.recommendationMedias()), QStringList{"b-rec"});
        EXPECT_EQ(idsOf(viewStore.homeViewModel()->carouseViewModel()->recommendationMedias()),
                  QStringList{"b-rec"});
        EXPECT_FALSE(home.isLoading());
        // The rows the next start and the Top Shelf read.
        EXPECT_EQ(
            idsOf(cache->getSync<QList<ORVXAlbumModel>>(homecache::albums).value_or(QList<ORVXAlbumModel>())),
            QStringList{"B"});
        EXPECT_EQ(
            idsOf(cache->getSync<QList<MediaList>>(homecache::albumMedias).value_or(QList<MediaList>())),
            QList<QStringList>{{"b-latest"}});
        EXPECT_EQ(idsOf(cache->getSync<MediaList>(homecache::recommendation).value_or(MediaList())),
                  QStringList{"b-rec"});
        store.reset();
        sites.reset();
        // The next pass adds sites at the same two addresses, so this pass's facades are dropped
        // along with the sites and the rows.
        facades.clear();
        data->clean();
    }
}

// The viewer switches servers while the old one's libraries are being asked in turn: the
// libraries not yet asked are left alone.
TEST_F(HomeLoadTest, TheServerLeftIsAskedForNoFurtherLibrary)
{
    QString idB;
    auto facadeA = addSite(serverA);
    addSite(serverB, &idB);
    // B remains a site one can switch to but has no facade, so no load of B can fill the lists or
    // hide what A's load does after the switch.
    facades.remove(serverB);
    QList<ORVXAlbumModel> libraries;
    // Twice the limit, so that half of the libraries are still waiting for their turn when the
    // site changes.
    for (int i = 0; i < ViewStore::maxLatestInFlight * 2; ++i) {
        const QString id = QStringLiteral("L%1").arg(i);
        libraries.append(library(id, "movies"));
        facadeA->lists.insert("latest:" + id, medias({id + "-1"}));
        facadeA->hold("latest:" + id);
    }
    facadeA->albumsAnswer = libraries;
    ViewStore& viewStore = makeStore();

    const auto loadA = start(viewStore.fetchHomePageData());
    // With every answer held, the load fills its places and waits, so the count stops at exactly
    // the limit.
    ASSERT_TRUE(
        waitUntil([&] { return facadeA->calls().filter("latest:").size() == ViewStore::maxLatestInFlight; }));
    siteManager().switchSite(idB);
    // The libraries not yet asked are released too. If the load did go on to them, they would
    // answer at once and the count below would show it, instead of the test hanging.
    for (const ORVXAlbumModel& album : libraries)
        facadeA->release("latest:" + album.id.value_or(""));
    ASSERT_TRUE(waitUntil([&] { return *loadA; }));

    EXPECT_EQ(facadeA->calls().filter("latest:").size(), ViewStore::maxLatestInFlight)
        << facadeA->calls().join(",").toStdString();
    // The answers that were already under way come from the server left behind, so they are not
    // placed either.
    EXPECT_TRUE(viewStore.homePageData()->albumMedias().isEmpty());
}

TEST_F(HomeLoadTest, AStaleLoadEndingLastStillClearsTheFlagWhenNoOtherLoadRuns)
{
    QString idB;
    auto facadeA = addSite(serverA);
    addSite(serverB, &idB);
    // The load is caught at its first request, with the loading flag already its own to clear.
    facadeA->hold("albums");
    ViewStore& viewStore = makeStore();

    const auto loadA = start(viewStore.fetchHomePageData());
    ASSERT_TRUE(waitUntil([&] { return facadeA->asked("albums"); }));
    // A site without a facade: nothing loads for it.
    facades.remove(serverB);
    siteManager().switchSite(idB);
    facadeA->release("albums");
    ASSERT_TRUE(waitUntil([&] { return *loadA; }));

    // No load of B took over the flag, so the stale load must clear it although it may write no
    // lists. Otherwise the home would show as loading for good.
    EXPECT_FALSE(viewStore.homePageData()->isLoading());
}

} // namespace
