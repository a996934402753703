// The album page's loads and orders over the real key-value cache and a scripted facade.

#include "AlbumStoreFixture.h"
#include "pages/detail/RecordingNavigator.h"

#include "pages/AlbumPageRoute.h"
#include "pages/AlbumPageState.h"
#include "shell/MediaItem.h"
#include "shell/RouteDestinations.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Each test scripts what a site's facade will answer, may seed the cache, builds a state for some
// arguments and runs a load to its end. It then compares three things: the ids in the sorted
// model, the ids kept in the cache and the requests the facade recorded. Sorting touches only the
// shown model, so the full list and the cache entry are expected in the server's order. Where the
// moment between cached and fresh list matters, the facade's answer is held and released by hand.
QStringList shown(AlbumPageState& state)
{
    return idsOf(state.items()->items());
}

// An empty year leaves productionYear unset rather than holding an empty string.
ORVXMediaModel film(const QString& id, const QString& title, const QString& year = {})
{
    ORVXMediaModel item = media(id);
    item.title = title;
    if (!year.isEmpty())
        item.productionYear = year;
    return item;
}

class AlbumPageStateTest : public AlbumStoreFixture
{
protected:
    // Each call replaces the state, so a reference from an earlier call dangles afterwards. The
    // store is made on the first call and reused, which lets a second page in one test read what
    // the first one cached.
    AlbumPageState& page(const AlbumPageArgs& args)
    {
        state = std::make_unique<AlbumPageState>();
        state->setStore(store ? store.get() : &makeStore());
        state->setArgs(args);
        return *state;
    }

    // Runs a load to its end, the background refresh of a cached album included.
    bool load(bool refresh = false) { return finished(state->loadItems(refresh)); }
    // The flag is shared with the running task and turns true when it ends. A false result means
    // the wait gave up, so callers assert on it before looking at the list.
    static bool finished(QCoro::Task<> task)
    {
        const std::shared_ptr<bool> done = start(std::move(task));
        return waitUntil([&] { return *done; });
    }

    // Null until page() is called, and load() dereferences it, so page() has to come first.
    std::unique_ptr<AlbumPageState> state;
};

TEST_F(AlbumPageStateTest, ACachedAlbumShowsAtOnceAndTheServersListReplacesIt)
{
    QString site;
    auto facade = addSite(albumServer, &site);
    cacheAlbum(site, "L1", medias({"c2", "c1"}));
    facade->lists.insert("allMedias:L1", medias({"n2", "n1"}));
    // Held back so that the cached list can be seen on its own; an immediate answer could replace
    // it before the checks below run.
    facade->hold("allMedias:L1");
    AlbumPageState& album = page(albumArgs("L1"));
    // A new state counts as loading before any load has started.
    EXPECT_TRUE(album.isLoading());

    const std::shared_ptr<bool> done = start(album.loadItems(false));
    ASSERT_TRUE(waitUntil([&] { return shown(album) == QStringList{"c1", "c2"}; }));
    EXPECT_FALSE(album.isLoading());
    // The cached order survives here, while the shown model has the same two items sorted as c1,
    // c2.
    EXPECT_EQ(idsOf(album.allItems()), (QStringList{"c2", "c1"}));
    // The request goes out although refresh is false: a cache hit shows the list, and the same
    // load then asks the server.
    EXPECT_TRUE(waitUntil([&] { return facade->asked("allMedias:L1"); }));

    facade->release("allMedias:L1");
    ASSERT_TRUE(waitUntil([&] { return *done; }));
    EXPECT_EQ(shown(album), (QStringList{"n1", "n2"}));
    EXPECT_EQ(cachedAlbum(site, "L1"), (QStringList{"n2", "n1"}));
    EXPECT_EQ(facade->calls().count("allMedias:L1"), 1);
}

TEST_F(AlbumPageStateTest, AnEmptyOrFailedRefreshKeepsTheShownListAndStoresNothing)
{
    QString site;
    auto facade = addSite(albumServer, &site);
    cacheAlbum(site, "L1", medias({"c1"}));
    facade->lists.insert("allMedias:L1", MediaList{});
    AlbumPageState& album = page(albumArgs("L1"));

    // The background refresh after the cached list, then Refresh itself.
    ASSERT_TRUE(load());
    EXPECT_EQ(facade->calls().count("allMedias:L1"), 1);
    EXPECT_EQ(shown(album), QStringList{"c1"});
    ASSERT_TRUE(load(true));
    EXPECT_EQ(shown(album), QStringList{"c1"});
    EXPECT_FALSE(album.isLoading());
    EXPECT_EQ(cachedAlbum(site, "L1"), QStringList{"c1"});

    // Without a facade the store answers nothing.
    BeanContainer::shared().removeAllBeans<IApiCompat>();
    ASSERT_TRUE(load(true));
    EXPECT_EQ(shown(album), QStringList{"c1"});
}

// A library the server would not give whole shows what came with a line saying so, and is not
// kept: shown again from the cache, it would show without the line.
TEST_F(AlbumPageStateTest, AListNotWholeSaysSoAndIsNotStored)
{
    QString site;
    auto facade = addSite(albumServer, &site);
    facade->lists.insert("allMedias:L1", medias({"n1"}));
    // One state serves all the cases, so the whole list at the end also has to clear a notice left
    // by the load before it.
    AlbumPageState& album = page(albumArgs("L1"));
    const struct
    {
        const char* what;
        bool cut;
        bool partMissing;
    } cases[] = {
        {"cut at the cap", true, false},
        {"a page left out", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        facade->gaps["allMedias:L1"] = PagedMedias{.cutAtCap = c.cut, .partMissing = c.partMissing};
        ASSERT_TRUE(load(true));
        EXPECT_EQ(shown(album), QStringList{"n1"});
        EXPECT_FALSE(album.listNotice().isEmpty());
        // nullopt means there is no entry at all, which is different from a stored empty list.
        EXPECT_EQ(cachedAlbum(site, "L1"), std::nullopt);
    }

    // The whole list clears the line and is kept.
    facade->gaps.clear();
    ASSERT_TRUE(load(true));
    EXPECT_TRUE(album.listNotice().isEmpty());
    EXPECT_EQ(cachedAlbum(site, "L1"), QStringList{"n1"});
}

TEST_F(AlbumPageStateTest, AMissAsksTheServerOnceAndAnEmptyAlbumTriesAgainOnItsNextAppearance)
{
    QString site;
    auto facade = addSite(albumServer, &site);
    facade->lists.insert("allMedias:L1", MediaList{});
    AlbumPageState& album = page(albumArgs("L1"));

    ASSERT_TRUE(finished(album.loadIfEmpty()));
    EXPECT_EQ(album.items()->count(), 0);
    EXPECT_FALSE(album.isLoading());
    EXPECT_EQ(facade->calls().count("allMedias:L1"), 1);
    // Had the empty answer been stored, the album would have an entry holding nothing. With none,
    // the next loadIfEmpty below goes to the server again and the count reaches 2.
    EXPECT_EQ(cachedAlbum(site, "L1"), std::nullopt);

    facade->lists.insert("allMedias:L1", medias({"n1"}));
    ASSERT_TRUE(finished(album.loadIfEmpty()));
    EXPECT_EQ(shown(album), QStringList{"n1"});
    EXPECT_EQ(facade->calls().count("allMedias:L1"), 2);
    EXPECT_EQ(cachedAlbum(site, "L1"), QStringList{"n1"});

    // Coming back to a page that shows items loads nothing.
    ASSERT_TRUE(finished(album.loadIfEmpty()));
    EXPECT_EQ(facade->calls().count("allMedias:L1"), 2);
}

TEST_F(AlbumPageStateTest, EachSiteKeepsItsOwnEntryForTheSameAlbum)
{
    QString first;
    QString second;
    auto firstFacade = addSite(albumServer, &first);
    auto secondFacade = addSite(QStringLiteral("http://127.0.0.1:9002"), &second);
    firstFacade->lists.insert("allMedias:L1", medias({"a1"}));
    secondFacade->lists.insert("allMedias:L1", medias({"b1"}));

    page(albumArgs("L1"));
    ASSERT_TRUE(load());
    EXPECT_EQ(shown(*state), QStringList{"a1"});

    // Both pages share one store and the album id L1, so only the site tells their entries apart.
    // The switch comes before the new page is built and loaded.
    siteManager().setCurrentSite(second);
    page(albumArgs("L1"));
    ASSERT_TRUE(load());
    EXPECT_EQ(shown(*state), QStringList{"b1"});

    EXPECT_EQ(cachedAlbum(first, "L1"), QStringList{"a1"});
    EXPECT_EQ(cachedAlbum(second, "L1"), QStringList{"b1"});
}

TEST_F(AlbumPageStateTest, APersonAsksForTheirFilmsAndSeries)
{
    // A person without an id is still asked for, with PersonIds sent as an empty string.
    const struct
    {
        std::optional<QString> id;
        QString sent;
    } cases[] = {{QStringLiteral("p9"), QStringLiteral("p9")}, {std::nullopt, QString()}};
    auto facade = addSite(albumServer);
    facade->lists.insert("medias:", MediaList{film("m2", "Zebra"), film("m1", "Anchor")});
    for (const auto& [id, sent] : cases) {
        // The same facade serves both rounds; clearing makes the count of one below apply to this
        // person alone.
        facade->queries.clear();
        AlbumPageState& person = page(personArgs(id));
        ASSERT_TRUE(load());
        EXPECT_EQ(shown(person), (QStringList{"m1", "m2"}));
        // Asserted because first() on an empty list is not allowed.
        ASSERT_EQ(facade->queries.size(), 1);
        EXPECT_EQ(facade->queries.first(),
                  (IApiCompat::Dictionary{{"PersonIds", sent}, {"IncludeItemTypes", "Movie,Series"}}));
    }
    EXPECT_FALSE(facade->calls().join(',').contains("allMedias"));
}

TEST_F(AlbumPageStateTest, TitlesAndAnEmptyArgumentThatAsksNothing)
{
    auto facade = addSite(albumServer);
    // A missing title falls back to the same text for an album, a person and arguments naming
    // neither.
    const struct
    {
        AlbumPageArgs args;
        QString title;
    } cases[] = {
        {albumArgs("L1", QStringLiteral("Films")), "Films"},
        {albumArgs("L1", std::nullopt), "Trending Today"},
        {personArgs("p1", QStringLiteral("Ada Brook")), "Ada Brook"},
        {personArgs("p1", std::nullopt), "Trending Today"},
        {AlbumPageArgs(), "Trending Today"},
    };
    for (const auto& [args, title] : cases)
        EXPECT_EQ(page(args).title(), title);

    AlbumPageState& empty = page(AlbumPageArgs());
    ASSERT_TRUE(load());
    EXPECT_FALSE(empty.isLoading());
    EXPECT_EQ(empty.items()->count(), 0);
    // This covers the loop above too: those pages only had their titles read, and building a page
    // sends no request.
    EXPECT_TRUE(facade->calls().isEmpty());
}

TEST_F(AlbumPageStateTest, SortRowsReorderTheGridAndTheNewestChoiceWins)
{
    auto facade = addSite(albumServer);
    // By name the order is a, b, c; by release, newest first, it is a, c, b (2010, 2004, 1999),
    // and reversed b, c, a. The three orders differ, so each check can tell which one is in force.
    facade->lists.insert("medias:", MediaList{film("b", "Beta", "1999"), film("a", "Alpha", "2010"),
                                              film("c", "Gamma", "2004")});
    AlbumPageState& person = page(personArgs("p1"));
    ASSERT_TRUE(load());
    EXPECT_EQ(person.currentSortTypeText(), "name");
    EXPECT_EQ(shown(person), (QStringList{"a", "b", "c"}));

    // Release date, then its reverse at once: only the last choice may end up shown.
    person.chooseSortRow(2);
    // Choosing the row already in force flips its direction, so dateRelease becomes
    // dateReleaseReverse.
    person.chooseSortRow(2);
    EXPECT_EQ(person.currentSortType(), SortType::dateReleaseReverse);
    // Waited for, as the reordered list need not be in place when chooseSortRow returns.
    EXPECT_TRUE(waitUntil([&] { return shown(person) == QStringList{"b", "c", "a"}; }));
    const QVariantList rows = person.sortRows();
    ASSERT_EQ(rows.size(), 3);
    // Only the row in force carries an arrow; the others give an empty string.
    EXPECT_EQ(rows[2].toMap().value("arrow"), "arrow.down");
    EXPECT_EQ(rows[0].toMap().value("arrow"), "");
    EXPECT_EQ(rows[0].toMap().value("labelKey"), "按名称");

    // A new list is sorted by the order in force.
    ASSERT_TRUE(load(true));
    EXPECT_EQ(shown(person), (QStringList{"b", "c", "a"}));
}

TEST_F(AlbumPageStateTest, OpeningACardPushesItsItemWithItsSource)
{
    auto facade = addSite(albumServer);
    // Its title sorts before "Bbb", so the item without an id is row 0 and m1 is row 1, the
    // reverse of the order the server sends.
    ORVXMediaModel nameless = film("x", "Aaa");
    nameless.id.reset();
    facade->lists.insert("medias:", MediaList{film("m1", "Bbb"), nameless});
    RecordingNavigator navigator;
    AlbumPageState& person = page(personArgs("p1"));
    person.setNavigator(&navigator);
    ASSERT_TRUE(load());

    person.open(1);
    person.open(0);
    // Row 2 is past the end of the two items and pushes nothing, hence two pushes from three
    // calls.
    person.open(2);
    ASSERT_EQ(navigator.pushed.size(), 2);
    const RouteArg first = navigator.pushed[0].value<RouteArg>();
    const RouteArg second = navigator.pushed[1].value<RouteArg>();
    EXPECT_EQ(first.source, "media-m1");
    EXPECT_EQ(first.data.value<MediaItem>().id(), "m1");
    // Without an id the source is just the prefix, and the item is still opened.
    EXPECT_EQ(second.source, "media-");
    EXPECT_FALSE(first.ns.isEmpty());
    // Both pushes come from one page and carry the same non-empty namespace.
    EXPECT_EQ(first.ns, second.ns);
}

TEST(AlbumPageRoute, AlbumArgumentsOpenTheAlbumPageAlsoWhenWrapped)
{
    RouteDestinations routes;
    registerAlbumPage(routes);
    const AlbumPageArgs args = albumArgs("L1");
    // The arguments arrive bare or inside a RouteArg, and both must resolve to the same page with
    // the original arguments as its "args" property.
    for (const QVariant& route : {QVariant::fromValue(args),
                                  QVariant::fromValue(RouteArg(QVariant::fromValue(args), "album", "ns"))}) {
        const std::optional<RoutePage> page = routes.page(route);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->component.fileName(), "AlbumPage.qml");
        EXPECT_TRUE(page->material);
        EXPECT_EQ(page->properties.value("args").value<AlbumPageArgs>(), args);
    }
}

} // namespace
