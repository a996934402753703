// The page-data store itself: what it restores when made, the album cache, the rating
// lookup at a loopback rating service, the site backup and the page-loaded flags.

#include "StoreFixture.h"

#include "support/FixtureHttpServer.h"

#include "core/storage/CloudKeyValueStore.h"
#include "model/CacheStorage.h"
#include "server/RatingService.h"
#include "shell/CarouseViewModel.h"
#include "shell/HomePageData.h"
#include "shell/HomeViewModel.h"
#include "shell/MediaListModel.h"
#include "shell/PicturesAhead.h"

#include <QQmlEngine>

#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;

namespace {

// Tests add their site under this address, and the fixture looks up the scripted facade by the
// same text.
const QString server = QStringLiteral("http://127.0.0.1:9001");

TEST_F(StoreFixture, CreationRestoresEachReadableCacheRow)
{
    // corrupt names the rows that are overwritten with unreadable text after all four were
    // written; written is false for a store that starts with no rows.
    struct Case
    {
        const char* name;
        QStringList corrupt;
        bool written;
    };
    const QList<Case> cases{
        {"first launch", {}, false},
        {"all rows", {}, true},
        {"corrupt recommendations", {homecache::recommendation}, true},
        {"corrupt libraries", {homecache::albums}, true},
        {"albumMedias not nested", {homecache::albumMedias}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The database lives through all the rounds, so without this the rows of the last case
        // would be restored in the next one.
        data->clean();
        if (c.written) {
            cache->setSync(homecache::albums, std::optional(QList<ORVXAlbumModel>{library("L", "movies")}));
            cache->setSync(homecache::albumMedias, std::optional(QList<MediaList>{medias({"a1"})}));
            cache->setSync(homecache::resume, std::optional(medias({"r1"})));
            cache->setSync(homecache::recommendation, std::optional(medias({"c1", "c2"})));
        }
        // Two kinds of damage: the album lists get valid JSON of the wrong shape, one flat array
        // where an array of arrays belongs, and the other rows get text that does not parse.
        for (const QString& key : c.corrupt)
            cache->setSync(key,
                           std::optional(key == homecache::albumMedias ? QStringLiteral(R"([{"id":"x"}])")
                                                                       : QStringLiteral("{not json")));
        ViewStore& viewStore = makeStore();

        // What a row should give back: its ids if it was written and left intact, otherwise an
        // empty list. With corrupt libraries, albums is expected empty while resume still gives
        // "r1", so one bad row must not cost the others.
        const auto restored = [&](const QString& key, QStringList ids) {
            return c.written && !c.corrupt.contains(key) ? ids : QStringList();
        };
        const HomePageData& home = *viewStore.homePageData();
        EXPECT_EQ(idsOf(home.albums()), restored(homecache::albums, {"L"}));
        EXPECT_EQ(idsOf(home.resumeMedias()), restored(homecache::resume, {"r1"}));
        EXPECT_EQ(idsOf(home.recommendationMedias()), restored(homecache::recommendation, {"c1", "c2"}));
        // The carousel keeps a list of its own, which has to be filled from the same row as the
        // home data.
        EXPECT_EQ(idsOf(viewStore.homeViewModel()->carouseViewModel()->recommendationMedias()),
                  restored(homecache::recommendation, {"c1", "c2"}));
        const bool albumMediasRestored = c.written && !c.corrupt.contains(homecache::albumMedias);
        EXPECT_EQ(idsOf(home.albumMedias()),
                  albumMediasRestored ? QList<QStringList>{{"a1"}} : QList<QStringList>());
        EXPECT_FALSE(home.isLoading());
    }
}

// The root page writes the home rows back when it appears. Rows read back and not shown or
// changed since are the cache's own and stay as stored (here each with a trailing space that
// a write would drop); a row that did not decode, or lists that changed, are written.
TEST_F(StoreFixture, TheWriteBackAtStartLeavesRowsReadBackAsStored)
{
    // changed replaces the resume list before the write back; written tells whether the rows are
    // expected to be stored anew.
    struct Case
    {
        const char* name;
        QString corrupt;
        bool changed;
        bool written;
    };
    const QList<Case> cases{
        {"all rows read back", {}, false, false},
        {"a row that did not decode", homecache::resume, false, true},
        {"lists changed before", {}, true, true},
    };
    const QStringList keys{homecache::albums, homecache::albumMedias, homecache::resume,
                           homecache::recommendation};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->clean();
        cache->setSync(homecache::albums, std::optional(QList<ORVXAlbumModel>{library("L", "movies")}));
        cache->setSync(homecache::albumMedias, std::optional(QList<MediaList>{medias({"a1"})}));
        cache->setSync(homecache::resume, std::optional(medias({"r1"})));
        cache->setSync(homecache::recommendation, std::optional(medias({"c1"})));
        // Reads each row as plain text and stores it with a space behind it. JSON allows trailing
        // white space, so the row still decodes, while a list encoded anew would not have the
        // space.
        for (const QString& key : keys)
            cache->setSync(key, std::optional(cache->getSync(key).value_or(QString()) + u' '));
        if (!c.corrupt.isEmpty())
            cache->setSync(c.corrupt, std::optional(QStringLiteral("{not json")));
        ViewStore& viewStore = makeStore();
        // Has to come between the creation of the store and the write back, so that the list in
        // memory differs from the row it was read from.
        if (c.changed)
            viewStore.homePageData()->setResumeMedias(medias({"r2"}));

        viewStore.saveHomeCache();

        // The same answer is expected for all four keys: one changed or unreadable row causes the
        // whole set to be written, not just that row.
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            const QString text = cache->getSync(key).value_or(QString());
            EXPECT_EQ(text.endsWith(u' '), !c.written);
        }
        // The resume row is the one the cases vary: "r2" after the change, "r1" when left as
        // stored, and empty when it did not decode.
        EXPECT_EQ(idsOf(cache->getSync<MediaList>(homecache::resume).value_or(MediaList())),
                  c.changed             ? QStringList{"r2"}
                  : c.corrupt.isEmpty() ? QStringList{"r1"}
                                        : QStringList());
        // The page still gets the rows that were read back.
        EXPECT_EQ(idsOf(viewStore.homePageData()->albums()), QStringList{"L"});
        EXPECT_EQ(idsOf(viewStore.homeViewModel()->carouseViewModel()->recommendationMedias()),
                  QStringList{"c1"});
    }
}

// After the shared store is erased the lists are read again from the rows, and the lists the
// page takes when told of the new data already hold them: it does not ask again.
TEST_F(StoreFixture, ListsReadAgainAfterAnEraseAreFilledWhenThePageTakesThem)
{
    // The store is made while there are no rows, so what it shows later can only come from reading
    // them again.
    ViewStore& viewStore = makeStore();
    EXPECT_TRUE(viewStore.homePageData()->albums().isEmpty());
    cache->setSync(homecache::albums, std::optional(QList<ORVXAlbumModel>{library("L", "movies")}));
    cache->setSync(homecache::resume, std::optional(medias({"r1"})));
    // Taken inside the signal, as a page would do it, so this is the object offered at that moment
    // and not one looked up afterwards.
    HomePageData* taken = nullptr;
    QObject::connect(&viewStore, &ViewStore::homePageDataChanged, &viewStore,
                     [&] { taken = viewStore.homePageData(); });

    viewStore.resetPageData();

    // There is no wait between the reset and these checks: the signal and the reading of the rows
    // must both be done when resetPageData returns.
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(idsOf(taken->albums()), QStringList{"L"});
    EXPECT_EQ(idsOf(taken->resumeMedias()), QStringList{"r1"});
}

TEST_F(StoreFixture, ActiveItemAndLoadedFlags)
{
    // Built directly and not with makeStore, because the fixture holds one store and this test
    // compares two living side by side. Signed in, the app opens on home; signed out, it opens on
    // account.
    ViewStore signedIn(
        ViewStore::Dependencies{.cache = *cache, .siteManager = siteManager(), .isLoggedIn = true});
    ViewStore signedOut(
        ViewStore::Dependencies{.cache = *cache, .siteManager = siteManager(), .isLoggedIn = false});
    EXPECT_EQ(signedIn.activeNavItem(), NavigationItem::home);
    EXPECT_EQ(signedOut.activeNavItem(), NavigationItem::account);

    // Search counts as loaded from the start, without a mark, while home has to be marked first.
    EXPECT_TRUE(signedIn.isPageDataLoaded(NavigationItem::search));
    EXPECT_FALSE(signedIn.isPageDataLoaded(NavigationItem::home));
    signedIn.markHomePageDataLoaded();
    signedIn.markSitePageDataLoaded();
    signedIn.markSettingPageDataLoaded();
    EXPECT_TRUE(signedIn.isPageDataLoaded(NavigationItem::home));
    EXPECT_TRUE(signedIn.isPageDataLoaded(NavigationItem::account));
    signedIn.resetSitePageDataLoaded();
    signedIn.resetSettingPageDataLoaded();
    // Checked after both the site and the setting flag were reset, so these lines do not tell
    // which of the two each page depends on.
    EXPECT_FALSE(signedIn.isPageDataLoaded(NavigationItem::account));
    EXPECT_FALSE(signedIn.isPageDataLoaded(NavigationItem::setting));

    // A reset gives a fresh home data object and keeps the carousel's list.
    signedIn.homePageData()->setRecommendationMedias(medias({"c1"}));
    signedIn.homeViewModel()->carouseViewModel()->setRecommendationMedias(medias({"c1"}));
    QSignalSpy replaced(&signedIn, &ViewStore::homePageDataChanged);
    signedIn.resetHomePageData();
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_TRUE(signedIn.homePageData()->recommendationMedias().isEmpty());
    EXPECT_FALSE(signedIn.isPageDataLoaded(NavigationItem::home));
    EXPECT_EQ(idsOf(signedIn.homeViewModel()->carouseViewModel()->recommendationMedias()), QStringList{"c1"});
}

// The home page's first pictures, as its module names them, are asked for ahead from the rows
// restored (read back from the cache, not yet shown) or the data the page holds: once, and held
// until the page says its cards hold them.
TEST_F(StoreFixture, HomePicturesAreAskedForAheadUntilReleased)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // A pointer, because the test moves on to new stores further down. It hides the fixture's
    // member of the same name, which still owns the object.
    ViewStore* store = &makeStore();
    store->askHomePicturesAhead(engine);
    EXPECT_EQ(store->picturesAheadCount(), 0) << "nobody named them";

    // The function is set on the class and not on one store, so it also serves the stores made
    // later in this test. It names one picture for each item to resume.
    ViewStore::setHomePictures([](const QList<ORVXMediaModel>& resume) {
        QList<AheadPicture> pictures;
        for (const ORVXMediaModel& item : resume)
            pictures.append(
                {QStringLiteral("http://127.0.0.1:9/") + item.id.value_or(QString()), QSize(384, 216)});
        return pictures;
    });
    store->askHomePicturesAhead(engine);
    EXPECT_EQ(store->picturesAheadCount(), 0) << "nothing to resume";
    store->homePageData()->setResumeMedias(medias({"r1", "r2"}));
    store->askHomePicturesAhead(engine);
    EXPECT_EQ(store->picturesAheadCount(), 2);
    store->homePageData()->setResumeMedias(medias({"r1", "r2", "r3"}));
    store->askHomePicturesAhead(engine);
    // The list has three items by now, but the first successful ask settled the matter: the third
    // item's picture is not added.
    EXPECT_EQ(store->picturesAheadCount(), 2) << "asked for once";
    store->releasePicturesAhead();
    EXPECT_EQ(store->picturesAheadCount(), 0);
    store->askHomePicturesAhead(engine);
    // A release is final for this store, even though its list still has items. Only a new store
    // asks again.
    EXPECT_EQ(store->picturesAheadCount(), 0) << "the page holds its own now";

    // At start the rows are still being decoded when the window asks: the pictures come from
    // them as soon as they are, before the page shows the rows.
    cache->setSync(homecache::resume, std::optional(medias({"r1", "r2", "r3"})));
    // makeStore destroys the previous store, so the pointer has to be replaced in the same step.
    store = &makeStore();
    store->askHomePicturesAhead(engine);
    // Unlike the checks above, this one waits: the rows are decoded in the background, and the
    // three pictures appear once that is done.
    EXPECT_TRUE(waitUntil([&] { return store->picturesAheadCount() == 3; }));
    store->releasePicturesAhead();

    // Held pictures are the engine's objects: they go with it, not after it.
    store = &makeStore();
    {
        // The inner block ends the engine's life while the store lives on. The count must then be
        // 0 without a release, and the release that follows must cope with pictures already gone.
        QQmlEngine shortLived;
        shortLived.addImportPath(QStringLiteral("qrc:/qt/qml"));
        store->askHomePicturesAhead(shortLived);
        EXPECT_TRUE(waitUntil([&] { return store->picturesAheadCount() == 3; }));
    }
    EXPECT_EQ(store->picturesAheadCount(), 0);
    store->releasePicturesAhead();
    // The function belongs to the class and would outlive this test, so it is cleared for the
    // tests after it.
    ViewStore::setHomePictures(nullptr);
}

TEST(NavigationItem, RawValuesAndIcons)
{
    // The raw value of star is "favorites", so the name of the enumerator is not accepted in its
    // place.
    EXPECT_EQ(navigationitem::fromRawValue("favorites"), NavigationItem::star);
    EXPECT_EQ(navigationitem::fromRawValue("star"), std::nullopt);
    EXPECT_EQ(navigationitem::fromRawValue(QString::fromUtf8("\u4e3b\u9875")), NavigationItem::home);
    EXPECT_EQ(navigationitem::icon(NavigationItem::download), QString::fromUtf8("\U0001F4E5"));
    const QList<NavigationItem> all = navigationitem::allCases();
    // A fixed count, so adding or removing an item has to be reflected here too.
    ASSERT_EQ(all.size(), 10);
    // The round trip also shows that raw values are distinct: if two items shared one,
    // fromRawValue could return just one of them and the other would fail.
    for (NavigationItem item : all)
        EXPECT_EQ(navigationitem::fromRawValue(navigationitem::rawValue(item)), item);
}

// The album cache over the real key-value cache in a temporary folder.
class AlbumCacheTest : public StoreFixture
{
protected:
    // The base class comes first, since it checks the folder that the cache is placed in. The
    // cache is registered as the KVStorage bean, which the base TearDown removes again.
    void SetUp() override
    {
        StoreFixture::SetUp();
        storage = std::make_shared<CacheStorage>(folder.filePath("Floppy"), UserDefaults::standard(),
                                                 CloudKeyValueStore::shared());
        BeanContainer::shared().setBean<KVStorage>(storage);
    }

    // Keeps two cases apart: std::nullopt means that there is no record under the key, an empty
    // list means that there is a record with no items in it.
    std::optional<QStringList> stored(const QString& key)
    {
        const auto entry = storage->getObject<CacheStorage::MediaRecord>(key);
        if (!entry)
            return std::nullopt;
        return idsOf(entry->items.value_or(MediaList()));
    }

    std::shared_ptr<CacheStorage> storage;
};

TEST_F(AlbumCacheTest, AStoredListIsAnsweredWithoutARequestAndRefreshReplacesIt)
{
    QString siteId;
    auto facade = addSite(server, &siteId);
    // Album records are filed by site and album, here the new site's id followed by "/album/L1".
    // The tests write the key out, so a change of its form in the store shows up as a miss.
    const QString key = siteId + "/album/L1";
    facade->lists.insert("allMedias:L1", medias({"n1", "n2"}));
    // The time is the epoch, so the record is decades old. It is still answered below, which shows
    // that age alone does not make a stored list invalid.
    CacheStorage::MediaRecord old{.items = medias({"o1"}), .time = QDateTime::fromSecsSinceEpoch(0)};
    storage->setObject(KVObject(old), key);
    ViewStore& viewStore = makeStore();

    const auto cached = runTask(viewStore.fetchAlbumMedias("L1", false));
    ASSERT_TRUE(cached.value && cached.value->items);
    EXPECT_EQ(idsOf(*cached.value->items), QStringList{"o1"});
    EXPECT_TRUE(cached.value->fromCache);
    // The facade has a newer list ready, so this proves that the store did not even ask for it.
    EXPECT_FALSE(facade->asked("allMedias:L1"));

    const auto refreshed = runTask(viewStore.fetchAlbumMedias("L1", true));
    ASSERT_TRUE(refreshed.value && refreshed.value->items);
    EXPECT_EQ(idsOf(*refreshed.value->items), (QStringList{"n1", "n2"}));
    EXPECT_FALSE(refreshed.value->fromCache);
    // Records are written in the background; without this wait the check could still read the old
    // list.
    storage->waitForWrites();
    EXPECT_EQ(stored(key), (QStringList{"n1", "n2"}));
}

// A list read ahead (the viewer resting on the library's header) serves only the next open
// of its own album, and never after the server's newer list was stored.
TEST_F(AlbumCacheTest, AListReadAheadServesOnlyTheNextOpenOfItsAlbum)
{
    QString siteId;
    auto facade = addSite(server, &siteId);
    facade->lists.insert("allMedias:L1", medias({"n1", "n2"}));
    storage->setObject(KVObject(CacheStorage::MediaRecord{.items = medias({"o1"})}), siteId + "/album/L1");
    storage->setObject(KVObject(CacheStorage::MediaRecord{.items = medias({"x"})}), siteId + "/album/L2");
    ViewStore& viewStore = makeStore();
    // Opens an album and returns its ids. The checks are EXPECTs because the lambda returns a
    // value; a failed open gives an empty list, which then fails the caller's comparison as well.
    const auto openedIds = [&](const QString& album, bool refresh) {
        const auto opened = runTask(viewStore.fetchAlbumMedias(album, refresh));
        EXPECT_TRUE(opened.value && opened.value->items);
        return opened.value && opened.value->items ? idsOf(*opened.value->items) : QStringList();
    };

    // Another album's read ahead is not this one's list.
    viewStore.readAlbumAhead("L2");
    // The list held from reading ahead is "x" of L2 at this point; L1 must still open with its own
    // "o1".
    EXPECT_EQ(openedIds("L1", false), QStringList{"o1"});
    viewStore.readAlbumAhead("L1");
    EXPECT_EQ(openedIds("L1", false), QStringList{"o1"});
    // Up to here both opens of L1 were served from the cache, the plain one and the one read
    // ahead.
    EXPECT_FALSE(facade->asked("allMedias:L1"));

    // Read ahead, then refreshed from the server before the next open: that open shows the
    // server's list, not the one read ahead.
    viewStore.readAlbumAhead("L1");
    EXPECT_EQ(openedIds("L1", true), (QStringList{"n1", "n2"}));
    storage->waitForWrites();
    // The read ahead found "o1", but the refresh in between stored "n1" and "n2". Serving the held
    // list now would bring the old one back.
    EXPECT_EQ(openedIds("L1", false), (QStringList{"n1", "n2"}));

    // The other album opens with its own list; a read let go is read again.
    EXPECT_EQ(openedIds("L2", false), QStringList{"x"});
    viewStore.readAlbumAhead("L1");
    viewStore.forgetAlbumReadAhead("L1");
    EXPECT_EQ(openedIds("L1", false), (QStringList{"n1", "n2"}));
}

TEST_F(AlbumCacheTest, AnEmptyListIsNeverStoredAndAStoredOneIsAMiss)
{
    QString siteId;
    auto facade = addSite(server, &siteId);
    const QString key = siteId + "/album/L1";
    // A record exists but holds no items. If it were taken as an answer, the album would stay
    // empty without the server being asked.
    storage->setObject(KVObject(CacheStorage::MediaRecord{.items = MediaList{}}), key);
    facade->lists.insert("allMedias:L1", MediaList{});
    ViewStore& viewStore = makeStore();

    // The empty list stored by an older version counts as nothing stored.
    const auto failed = runTask(viewStore.fetchAlbumMedias("L1", false));
    EXPECT_TRUE(facade->asked("allMedias:L1"));
    // An empty answer from the server is still an answer: the items are there, with nothing in
    // them, and not missing as they are when no site is set.
    ASSERT_TRUE(failed.value && failed.value->items);
    EXPECT_TRUE(failed.value->items->isEmpty());
    storage->waitForWrites();
    // stored gives an empty list and not std::nullopt, so the record written at the start is still
    // there.
    EXPECT_EQ(stored(key), QStringList());

    facade->lists.insert("allMedias:L1", medias({"n1"}));
    // No refresh is asked for, yet the server is, because the empty record is a miss again. This
    // time the answer has an item and replaces the record.
    const auto answered = runTask(viewStore.fetchAlbumMedias("L1", false));
    ASSERT_TRUE(answered.value && answered.value->items);
    EXPECT_EQ(idsOf(*answered.value->items), QStringList{"n1"});
    storage->waitForWrites();
    EXPECT_EQ(stored(key), QStringList{"n1"});
}

TEST_F(AlbumCacheTest, KeysBelongToTheCurrentSiteAndNoSiteAsksNothing)
{
    // This is the key that an empty site id would give. The record must not be found without a
    // site, nor later under the key of a real one.
    storage->setObject(KVObject(CacheStorage::MediaRecord{.items = medias({"x"})}), "/album/L1");
    ViewStore& viewStore = makeStore();
    const auto noSite = runTask(viewStore.fetchAlbumMedias("L1", false));
    // The task finishes with a value, but the items in it are missing: no site is a result of its
    // own and not a failure of the task.
    ASSERT_TRUE(noSite.value);
    EXPECT_FALSE(noSite.value->items);

    // Added after the store was made. Both use the same site manager, so the next fetch already
    // goes to the new site.
    auto facade = addSite(server);
    facade->lists.insert("allMedias:L1", medias({"fresh"}));
    const auto answered = runTask(viewStore.fetchAlbumMedias("L1", false));
    ASSERT_TRUE(answered.value && answered.value->items);
    EXPECT_EQ(idsOf(*answered.value->items), QStringList{"fresh"});
    EXPECT_FALSE(answered.value->fromCache);
}

TEST_F(StoreFixture, QueriesAndFavouritesGoToTheFacade)
{
    ViewStore& viewStore = makeStore();
    // Two layers: the outer value says that the task finished, the inner one is the server's
    // answer. Without a site the task finishes and the inner one is empty.
    EXPECT_EQ(*runTask(viewStore.markFavorite("i1", true)).value, std::nullopt);

    auto facade = addSite(server);
    facade->lists.insert("medias:Person", medias({"p1"}));
    const auto found = runTask(viewStore.fetchMedias({{"type", "Person"}}));
    ASSERT_TRUE(found.value && *found.value);
    EXPECT_EQ(idsOf(**found.value), QStringList{"p1"});
    EXPECT_EQ(*runTask(viewStore.markFavorite("i1", true)).value, std::optional<bool>(true));
    facade->markAnswers = false;
    // Without an answer from the facade the result is std::nullopt and not false, so a failed
    // request differs from an item that is no longer a favourite.
    EXPECT_EQ(*runTask(viewStore.markFavorite("i1", false)).value, std::nullopt);
}

// Ratings at a loopback rating service.
class RatingTest : public StoreFixture
{
protected:
    // Points the rating service at the loopback server. Tests call client() after this, when the
    // address is already in place.
    void SetUp() override
    {
        StoreFixture::SetUp();
        UserDefaults::standard().setValue(RatingService::baseURLKey, ratings.url().toString().chopped(1));
    }
    // The store and its rating client go first, then the address. The standard defaults are
    // shared, so the entry would otherwise reach later tests.
    void TearDown() override
    {
        StoreFixture::TearDown();
        UserDefaults::standard().remove(RatingService::baseURLKey);
    }
    std::shared_ptr<ApiDef::IRatingApi> client()
    {
        return std::shared_ptr<ApiDef::IRatingApi>(RatingService::createClient());
    }

    FixtureHttpServer ratings;
};

TEST_F(RatingTest, TheQueryNamesEachItemAndAShortAnswerLeavesTheRestAlone)
{
    ratings.on("GET", "/", FixtureHttpServer::Response::json(R"([{"imdb":7.5}])"));
    ViewStore& viewStore = makeStore(client());
    ORVXMediaModel second = media("x", "Series");
    // An item without an id must keep its place in the query, as the answer is matched to the
    // items by position.
    second.id.reset();

    const auto answer = runTask(viewStore.fetchRatings({media("1", "Movie"), second}));
    ASSERT_TRUE(answer.value && *answer.value);
    EXPECT_EQ((*answer.value)->size(), 1);
    const QList<FixtureHttpServer::Request> sent = ratings.requests();
    ASSERT_EQ(sent.size(), 1);
    // "-1" stands in for the missing id, so both parameters have two entries in the order of the
    // items. The type is translated as well: "Movie" becomes "movie" and "Series" becomes "show".
    EXPECT_EQ(sent[0].urlQuery().queryItemValue("tmdb_id", QUrl::FullyDecoded), "1,-1");
    EXPECT_EQ(sent[0].urlQuery().queryItemValue("type", QUrl::FullyDecoded), "movie,show");

    ratings.clearRequests();
    runTask(viewStore.fetchRatings({}));
    // An empty list does not skip the request: one is sent, with an empty tmdb_id. The earlier
    // requests were cleared, so the count is for this call alone.
    ASSERT_EQ(ratings.requests().size(), 1);
    EXPECT_EQ(ratings.requests()[0].urlQuery().queryItemValue("tmdb_id", QUrl::FullyDecoded), "");
}

TEST_F(RatingTest, AFailingServiceAnswersNothing)
{
    // The body is a valid empty list, so it is the status 500 that makes the answer count as none.
    ratings.on("GET", "/", FixtureHttpServer::Response::json("[]", 500));
    ViewStore& viewStore = makeStore(client());
    const auto answer = runTask(viewStore.fetchRatings(medias({"1"})));
    ASSERT_TRUE(answer.value);
    EXPECT_FALSE(*answer.value);

    // A store without a rating client: the lookup must finish with nothing and not fail on the
    // missing client.
    ViewStore unconfigured(ViewStore::Dependencies{.cache = *cache, .siteManager = siteManager()});
    EXPECT_FALSE(*runTask(unconfigured.fetchRatings(medias({"1"}))).value);
}

TEST_F(RatingTest, TheHomeLoadRatesTheNewRecommendationsInBothModels)
{
    // Two ratings for three recommendations, given by position: c1 gets imdb 8.0, c2 gets tmdb 6.5
    // and c3 gets nothing.
    ratings.on("GET", "/", FixtureHttpServer::Response::json(R"([{"imdb":8.0},{"tmdb":6.5}])"));
    auto facade = addSite(server);
    facade->albumsAnswer = QList<ORVXAlbumModel>{};
    facade->lists.insert("recommendations", medias({"c1", "c2", "c3"}));
    ViewStore& viewStore = makeStore(client());
    // The models are taken before the load and read after it, so the load has to fill these same
    // objects and not put new ones in their place.
    MediaListModel* home = viewStore.homePageData()->recommendationModel();
    MediaListModel* carousel = viewStore.homeViewModel()->carouseViewModel()->recommendationModel();
    QSignalSpy homeRows(home, &QAbstractItemModel::dataChanged);
    QSignalSpy carouselRows(carousel, &QAbstractItemModel::dataChanged);

    ASSERT_TRUE(runTask(viewStore.fetchHomePageData()).finished);
    // The home load finishes without waiting for the ratings, so they are awaited here. Each model
    // must announce them in one signal, not one for each row.
    ASSERT_TRUE(waitUntil([&] { return homeRows.count() == 1 && carouselRows.count() == 1; }));

    for (MediaListModel* model : {home, carousel}) {
        EXPECT_EQ(model->data(model->index(0), MediaListModel::RatingsRole).toMap().value("imdb").toDouble(),
                  8.0);
        EXPECT_EQ(model->data(model->index(1), MediaListModel::RatingsRole).toMap().value("tmdb").toDouble(),
                  6.5);
        EXPECT_TRUE(model->data(model->index(2), MediaListModel::RatingsRole).toMap().isEmpty());
    }
    // Only the rated rows are announced.
    EXPECT_EQ(homeRows[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(homeRows[0][1].value<QModelIndex>().row(), 1);
}

TEST_F(RatingTest, RatingsForAListThatWasReplacedAreDropped)
{
    // Keeps the rating reply back until release is called, so the test decides what happens
    // between the request and its answer.
    HeldAnswer answer(FixtureHttpServer::Response::json(R"([{"imdb":8.0}])"));
    ratings.on("GET", "/", answer.handler());
    auto facade = addSite(server);
    facade->lists.insert("recommendations", medias({"c1"}));
    ViewStore& viewStore = makeStore(client());
    MediaListModel* home = viewStore.homePageData()->recommendationModel();
    QSignalSpy homeRows(home, &QAbstractItemModel::dataChanged);

    ASSERT_TRUE(runTask(viewStore.fetchHomePageData()).finished);
    // The request for c1 has to be on its way before the list is replaced; otherwise there would
    // be no late answer to drop.
    ASSERT_TRUE(ratings.waitForRequests(1));
    // A newer list arrives before the ratings of the older one.
    viewStore.homePageData()->setRecommendationMedias(medias({"n1"}));
    answer.release();
    // A second lookup through the same session, asked once the first is answered, so its answer
    // comes back after the first one's.
    ASSERT_TRUE(waitUntil([&] { return answer.given() == 1; }));
    ASSERT_TRUE(runTask(viewStore.fetchRatings(medias({"n1"}))).finished);

    // The late rating would fit by position, since both lists have one item, so it has to be
    // dropped for belonging to the old list. The count also shows that neither replacing the list
    // nor the direct lookup announces changed rows.
    EXPECT_EQ(homeRows.count(), 0);
    EXPECT_TRUE(home->data(home->index(0), MediaListModel::RatingsRole).toMap().isEmpty());
}

// The site backup.
TEST_F(StoreFixture, RestoringABackupTwiceAddsItsSitesOnce)
{
    addSite(server);
    ViewStore& viewStore = makeStore();
    const AppBackupData backup = viewStore.backupData();
    ASSERT_EQ(backup.sites.size(), 1);

    // An entry that can be restored. The two entries derived from it differ in the address alone,
    // so the address is what decides about them.
    SiteBackupData other;
    other.type = "jellyfin";
    other.remark = "Other";
    other.endpoint.emplace();
    other.endpoint->url("https://media.example.org:8920");
    other.user = ORVXSiteUserModel{.id = "u2", .username = "guest"};
    SiteBackupData local = other;
    local.endpoint->url("file:///etc");
    SiteBackupData noAddress = other;
    noAddress.endpoint.reset();

    AppBackupData restore;
    // Five entries, one new site: the first is already there, the third repeats the second, the
    // fourth has a file address and the last has none. That makes 1 + 1 = 2 sites, and the second
    // round adds nothing.
    restore.sites = {backup.sites[0], other, other, local, noAddress};
    for (int round = 0; round < 2; ++round) {
        bool stored = false;
        viewStore.setBackupData(restore, [&](bool saved) { stored = saved; });
        // The callback has to report success in the second round too, although no site is new
        // then.
        ASSERT_TRUE(waitUntil([&] { return stored; }));
    }

    const auto& sitesNow = siteManager().sites();
    ASSERT_EQ(sitesNow.size(), 2);
    QStringList addresses;
    for (const auto& site : sitesNow)
        addresses.append(site->serverUrl);
    // Sorted so that the order in which the sites are kept does not matter. "http:" comes before
    // "https" because ':' is below 's'.
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{server, "https://media.example.org:8920"}));
}

} // namespace
