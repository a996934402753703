// The album page offscreen as the router makes it, over the real key-value cache and a
// scripted facade, driven with the remote's keys. Posters come from a loopback server.

#include "AlbumStoreFixture.h"
#include "pages/detail/PageStage.h"
#include "pages/detail/RecordingNavigator.h"
#include "support/EncodedImage.h"
#include "support/FixtureHttpServer.h"
#include "support/ManualClock.h"
#include "support/QuickItems.h"
#include "support/RestoredPreferences.h"

#include "pages/AlbumPageState.h"
#include "settings/AppearancesSettings.h"
#include "shell/CardBufferReuse.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/MediaItem.h"

#include <gtest/gtest.h>

#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>

#include <algorithm>

using namespace orvane;
using namespace orvane::test;

namespace {

class AlbumPageViewTest : public AlbumStoreFixture
{
protected:
    void SetUp() override
    {
        // The page reads the theme from the shared store, which installs the shared site's
        // (absent) facade when made: made first, it leaves the test's site current.
        ViewStore::shared();
        AlbumStoreFixture::SetUp();
        posters.serveBytes("/poster.png", encodedImage(QSize(200, 300), QColor(0x3a, 0x6e, 0xa5)),
                           "image/png");
        facade = addSite(albumServer, &site);
        makeStore();
    }

    // Films with posters, titles out of order and a year each.
    MediaList films(int count) const
    {
        static const QStringList titles{"Winter Harbour", "Lumière",     "ferry at night", "Alpine Signal",
                                        "Éclair",         "Railway",     "Bell",           "Remote Station",
                                        "Cinéma",         "Night Ferry", "Timetable",      "Sœurs"};
        MediaList items;
        for (int i = 0; i < count; ++i) {
            ORVXMediaModel item = media(QStringLiteral("f%1").arg(i));
            item.title = titles[i % titles.size()];
            item.productionYear = QString::number(1990 + (i * 7) % 30);
            item.image = std::make_shared<ORVXImageModel>();
            item.image->primary = posters.url(QStringLiteral("/poster.png")).toString();
            items.append(item);
        }
        return items;
    }

    std::unique_ptr<PageStage> open(const AlbumPageArgs& args)
    {
        return std::make_unique<PageStage>(
            "AlbumPage.qml",
            QVariantMap{{"args", QVariant::fromValue(args)},
                        {"navigator", QVariant::fromValue(static_cast<QObject*>(&navigator))},
                        {"store", QVariant::fromValue(static_cast<QObject*>(store.get()))}},
            &network);
    }

    static AlbumPageState* stateOf(PageStage& stage) { return stage.child<AlbumPageState>("albumPageState"); }

    // The id of the card the grid is on.
    static QString currentId(PageStage& stage)
    {
        QObject* grid = stage.child("albumGrid");
        auto* current = grid ? grid->property("currentItem").value<QQuickItem*>() : nullptr;
        return current ? current->property("item").value<MediaItem>().id() : QString();
    }

    // The grid has stopped moving with the card the remote is on within its height.
    static bool settledOnCurrentCard(QQuickItem* grid)
    {
        auto* card = grid->property("currentItem").value<QQuickItem*>();
        if (!card || grid->property("moving").toBool())
            return false;
        const qreal top = card->mapToItem(grid, QPointF()).y();
        return top >= 0 && top + card->height() <= grid->height();
    }

    // Once the posters asked for have arrived.
    void grab(PageStage& stage, const QString& name)
    {
        waitUntil([&] {
            const QList<QQuickItem*> pictures = findItems(stage.root(), QStringLiteral("artworkImage"));
            return std::all_of(pictures.cbegin(), pictures.cend(),
                               [](QQuickItem* image) { return image->property("status").toInt() != 2; });
        });
        waitUntil([] { return false; }, std::chrono::milliseconds(300));
        grabScreen(*stage.window(), QStringLiteral("album-") + name);
    }

    // The tests set the appearance settings the page reads.
    RestoredPreferences preferences;
    QTemporaryDir cacheFolder;
    FixtureHttpServer posters;
    ImageNetworkFactory network{cacheFolder.filePath("images")};
    RecordingNavigator navigator;
    std::shared_ptr<ScriptedFacade> facade;
    QString site;
};

TEST_F(AlbumPageViewTest, TheGridWalksWithTheRemoteAndEnterOpensTheItem)
{
    cacheAlbum(site, "L1", films(12));
    facade->lists.insert("allMedias:L1", films(12));
    auto stage = open(albumArgs("L1"));
    ASSERT_NE(stage->root(), nullptr);
    AlbumPageState* state = stateOf(*stage);
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && state->items()->count() == 12; }));
    EXPECT_EQ(stage->child("title")->property("text").toString(), "Films");

    // By name: "Alpine Signal" first; the small "ferry at night" and then "Éclair" last.
    EXPECT_TRUE(stage->focusWithin("albumCard"));
    EXPECT_EQ(currentId(*stage), "f3");
    const int columns = stage->child("albumGrid")->property("columns").toInt();
    EXPECT_EQ(columns, 7);
    grab(*stage, "grid");

    stage->key(Qt::Key_Right);
    stage->key(Qt::Key_Down);
    EXPECT_EQ(stage->child("albumGrid")->property("currentIndex").toInt(), columns + 1);
    const QString chosen = currentId(*stage);
    stage->key(Qt::Key_Return);
    ASSERT_EQ(navigator.pushed.size(), 1);
    EXPECT_EQ(navigator.last().source, "media-" + chosen);
    EXPECT_EQ(navigator.last().data.value<MediaItem>().id(), chosen);

    // While in front, the cards' pictures reuse the heap's memory.
    EXPECT_EQ(CardBufferReuse::activeHolders(), 1);

    // Up twice reaches the toolbar row; Down comes back to the same card.
    stage->key(Qt::Key_Up);
    stage->key(Qt::Key_Up);
    EXPECT_TRUE(stage->focusWithin("refreshButton"));
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focusWithin("albumCard"));
    EXPECT_EQ(stage->child("albumGrid")->property("currentIndex").toInt(), 1);

    stage.reset();
    EXPECT_EQ(CardBufferReuse::activeHolders(), 0) << "the page gone";
}

// A library the server would not give whole says so low on the page for as long as the list
// shows, below the grid: walked to its last row, the remote's card is seen whole above it.
TEST_F(AlbumPageViewTest, AListNotWholeSaysSoLowOnThePageForAsLongAsItShows)
{
    facade->lists.insert("allMedias:L1", films(40));
    facade->gaps["allMedias:L1"] = PagedMedias{.cutAtCap = true};
    // Answered once the notice runs on the test's clock.
    facade->hold("allMedias:L1");
    auto stage = open(albumArgs("L1"));
    ASSERT_NE(stage->root(), nullptr);
    AlbumPageState* state = stateOf(*stage);
    auto* notice = stage->child<QQuickItem>("listNotice");
    ASSERT_NE(notice, nullptr);
    ManualClock clock;
    notice->setProperty("clock", QVariant::fromValue<QObject*>(&clock));
    facade->release("allMedias:L1");
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && state->items()->count() == 40; }));
    EXPECT_TRUE(notice->property("isShowing").toBool());
    EXPECT_EQ(state->listNotice(), "Only the first 40 items of this list are shown.");
    EXPECT_TRUE(stage->focusWithin("albumCard"));

    // Long past the time a passing message shows.
    clock.advanceTo(600);
    EXPECT_TRUE(notice->property("isShowing").toBool());
    EXPECT_FALSE(state->listNotice().isEmpty());

    QQuickItem* card = findItem(notice, QStringLiteral("hudCard"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return card->height() > 0; }));
    auto* grid = stage->child<QQuickItem>("albumGrid");
    const qreal cardTop = card->mapToScene(QPointF()).y();
    EXPECT_LE(grid->mapToScene(QPointF(0, grid->height())).y(), cardTop);
    const int columns = grid->property("columns").toInt();
    const int lastRow = (40 - 1) / columns;
    for (int row = 1; row <= lastRow; ++row)
        stage->key(Qt::Key_Down);
    EXPECT_EQ(grid->property("currentIndex").toInt(), lastRow * columns);
    ASSERT_TRUE(waitUntil([&] { return settledOnCurrentCard(grid); }));
    auto* current = grid->property("currentItem").value<QQuickItem*>();
    EXPECT_LE(current->mapToScene(QPointF(0, current->height())).y(), cardTop);
    EXPECT_TRUE(stage->focusWithin("albumCard"));
    grab(*stage, "not-whole");

    state->clearListNotice();
    EXPECT_FALSE(notice->property("isShowing").toBool());
}

// A whole library is walked with the remote: the grid keeps the card the remote is on in view,
// clear of its edges, on the way down and on the way back up.
TEST_F(AlbumPageViewTest, TheGridScrollsToKeepTheFocusedCardInView)
{
    cacheAlbum(site, "L1", films(70));
    facade->lists.insert("allMedias:L1", films(70));
    auto stage = open(albumArgs("L1"));
    AlbumPageState* state = stateOf(*stage);
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && state->items()->count() == 70; }));
    auto* grid = stage->child<QQuickItem>("albumGrid");
    const int columns = grid->property("columns").toInt();
    // The view follows the card with a short animation.
    const auto settled = [&] { return waitUntil([&] { return settledOnCurrentCard(grid); }); };

    for (int row = 1; row <= 8; ++row) {
        stage->key(Qt::Key_Down);
        EXPECT_EQ(grid->property("currentIndex").toInt(), row * columns);
        EXPECT_TRUE(settled()) << "row " << row;
        EXPECT_TRUE(stage->focusWithin("albumCard"));
    }
    EXPECT_GT(grid->property("contentY").toReal(), 0);
    grab(*stage, "scrolled");
    for (int row = 7; row >= 0; --row) {
        stage->key(Qt::Key_Up);
        EXPECT_EQ(grid->property("currentIndex").toInt(), row * columns);
        EXPECT_TRUE(settled()) << "row " << row;
    }
    EXPECT_LE(grid->property("contentY").toReal(), 8) << "back at the top";
}

// The arrows walk the cards as a grid's would, over 12 films in rows of 7: on from a row's end
// to the next row, down only onto a card, and a key that moves nothing leaves the card.
TEST_F(AlbumPageViewTest, TheArrowsWalkTheCardsAsAGrid)
{
    cacheAlbum(site, "L1", films(12));
    facade->lists.insert("allMedias:L1", films(12));
    auto stage = open(albumArgs("L1"));
    AlbumPageState* state = stateOf(*stage);
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && state->items()->count() == 12; }));
    QObject* grid = stage->child("albumGrid");
    ASSERT_EQ(grid->property("columns").toInt(), 7);

    struct Case
    {
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        {0, Qt::Key_Left, 0},    {3, Qt::Key_Right, 4}, {6, Qt::Key_Right, 7}, {7, Qt::Key_Left, 6},
        {11, Qt::Key_Right, 11}, {4, Qt::Key_Down, 11}, {5, Qt::Key_Down, 5},  {10, Qt::Key_Up, 3},
    };
    for (const Case& step : cases) {
        grid->setProperty("currentIndex", step.from);
        stage->key(step.key);
        EXPECT_EQ(grid->property("currentIndex").toInt(), step.to) << step.from << " " << step.key;
        // The remote is on that card, whichever row the view handed it.
        auto* card = grid->property("currentItem").value<QQuickItem*>();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(waitUntil([&] { return card->isAncestorOf(stage->focused()); }))
            << step.from << " " << step.key;
        EXPECT_EQ(currentId(*stage), state->items()->at(step.to).id.value_or(QString()));
    }
}

// The server's answer holding the cached items in the same order leaves the cards as they are:
// no card is made again (its picture would fade in anew), and the remote stays where it was.
TEST_F(AlbumPageViewTest, TheServersSameListLeavesTheCardsAsTheyAre)
{
    cacheAlbum(site, "L1", films(40));
    facade->lists.insert("allMedias:L1", films(40));
    facade->hold("allMedias:L1");
    auto stage = open(albumArgs("L1"));
    AlbumPageState* state = stateOf(*stage);
    ASSERT_TRUE(waitUntil([&] { return state->items()->count() == 40; }));
    stage->key(Qt::Key_Down);
    stage->key(Qt::Key_Right);
    const QString kept = currentId(*stage);
    const QList<QQuickItem*> cards = findItems(stage->root(), QStringLiteral("albumCard"));
    ASSERT_FALSE(cards.isEmpty());

    QSignalSpy replaced(state->items(), &QAbstractItemModel::modelReset);
    facade->release("allMedias:L1");
    ASSERT_TRUE(waitUntil([&] { return !replaced.isEmpty() && !state->isLoading(); }));
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(findItems(stage->root(), QStringLiteral("albumCard")), cards);
    EXPECT_EQ(currentId(*stage), kept);
    EXPECT_TRUE(stage->focusWithin("albumCard"));
}

TEST_F(AlbumPageViewTest, TheSortMenuChoosesAnOrderAndTheFocusStaysOnItsItem)
{
    cacheAlbum(site, "L1", films(12));
    facade->lists.insert("allMedias:L1", films(12));
    auto stage = open(albumArgs("L1"));
    AlbumPageState* state = stateOf(*stage);
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && state->items()->count() == 12; }));
    stage->key(Qt::Key_Right);
    stage->key(Qt::Key_Right);
    const QString kept = currentId(*stage);

    stage->key(Qt::Key_Up);
    stage->key(Qt::Key_Right);
    EXPECT_TRUE(stage->focusWithin("sortButton"));
    stage->key(Qt::Key_Return);
    QObject* menu = stage->child("sortMenu");
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    QQuickItem* overlay = stage->window()->contentItem();
    EXPECT_TRUE(stage->focusWithin("sortRow0"));
    EXPECT_TRUE(findItem(findItem(overlay, "sortRow0"), "sortArrow")->isVisible());
    EXPECT_FALSE(findItem(findItem(overlay, "sortRow2"), "sortArrow")->isVisible());
    // The row the remote is on carries the ring, not only a lighter shade.
    const auto ringShown = [&](const char* row) {
        return findItem(findItem(overlay, row), "focusRing")->property("shown").toBool();
    };
    EXPECT_TRUE(ringShown("sortRow0"));
    EXPECT_FALSE(ringShown("sortRow1"));
    grab(*stage, "sort-menu");

    // The third row: latest release first; the menu closes and the grid keeps its item.
    stage->key(Qt::Key_Down);
    stage->key(Qt::Key_Down);
    EXPECT_FALSE(ringShown("sortRow0"));
    EXPECT_TRUE(ringShown("sortRow2"));
    stage->key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); }));
    EXPECT_EQ(state->currentSortType(), SortType::dateRelease);
    EXPECT_TRUE(waitUntil([&] { return state->items()->items().first().productionYear == "2018"; }));
    EXPECT_EQ(currentId(*stage), kept);
    EXPECT_TRUE(stage->focusWithin("sortButton"));

    // Escape, or the remote's Back, closes the menu without choosing.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key);
        stage->key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
        EXPECT_TRUE(stage->focusWithin("sortRow2"));
        stage->key(key);
        EXPECT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); }));
        EXPECT_EQ(state->currentSortType(), SortType::dateRelease);
        EXPECT_TRUE(stage->focusWithin("sortButton"));
    }
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focusWithin("albumCard"));
    EXPECT_EQ(currentId(*stage), kept);
    grab(*stage, "by-release");
}

TEST_F(AlbumPageViewTest, TheServersListReplacesTheCachedOneUnderTheSameFocusedItem)
{
    MediaList cached = films(12);
    cacheAlbum(site, "L1", cached);
    // The server adds a film that sorts first and drops one.
    MediaList fresh = films(12);
    fresh.removeAt(5);
    ORVXMediaModel added = media("new");
    added.title = QStringLiteral("Aardvark");
    fresh.append(added);
    facade->lists.insert("allMedias:L1", fresh);
    facade->hold("allMedias:L1");
    auto stage = open(albumArgs("L1"));
    AlbumPageState* state = stateOf(*stage);
    ASSERT_TRUE(waitUntil([&] { return state->items()->count() == 12; }));
    stage->key(Qt::Key_Down);
    const QString kept = currentId(*stage);
    ASSERT_FALSE(kept.isEmpty());

    facade->release("allMedias:L1");
    ASSERT_TRUE(waitUntil([&] { return state->rowOf("new") == 0; }));
    EXPECT_EQ(currentId(*stage), kept);
    EXPECT_TRUE(stage->focusWithin("albumCard"));
}

TEST_F(AlbumPageViewTest, LoadingShowsTheAnimationAndNothingToShowLeavesAnEmptyGrid)
{
    AppearancesSettings::shared().setShowPageLoading(true);
    facade->lists.insert("allMedias:L1", MediaList{});
    facade->hold("allMedias:L1");
    auto stage = open(albumArgs("L1"));
    AlbumPageState* state = stateOf(*stage);
    // Coming on screen again while the list loads asks the server nothing more.
    state->appeared();
    QCoreApplication::processEvents();
    EXPECT_EQ(facade->calls().count("allMedias:L1"), 1);
    QObject* overlay = stage->child("pageLoadingOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->property("active").toBool());
    // An empty grid shows no focus: the remote waits on Refresh.
    EXPECT_TRUE(stage->focusWithin("refreshButton"));
    grab(*stage, "loading");

    facade->release("allMedias:L1");
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading(); }));
    EXPECT_FALSE(overlay->property("active").toBool());
    EXPECT_EQ(stage->child("albumGrid")->property("count").toInt(), 0);
    // With nothing in the grid Up still reaches the toolbar row, and Down stays there.
    stage->key(Qt::Key_Up);
    EXPECT_TRUE(stage->focusWithin("toolbar"));
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focusWithin("toolbar"));

    auto nothing = open(AlbumPageArgs());
    EXPECT_TRUE(waitUntil([&] { return !stateOf(*nothing)->isLoading(); }));
    EXPECT_EQ(nothing->child("title")->property("text").toString(), "Trending Today");
    grab(*nothing, "nothing");
}

TEST_F(AlbumPageViewTest, ScrollIndicatorsFollowTheSetting)
{
    for (bool hidden : {false, true}) {
        AppearancesSettings::shared().setHideListScrollBar(hidden);
        auto stage = open(AlbumPageArgs());
        QObject* indicator = stage->child("albumScrollIndicator");
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->property("visible").toBool(), !hidden);
    }
}

// The player takes the whole screen: the tab's stack, and the album page under the player,
// grow by the tab bar's height and shrink back when it closes. A page made taller while its
// view was still on its way to the card must come back with the card in view.
TEST_F(AlbumPageViewTest, TheFocusedCardStaysInViewWhenThePageGrowsAndShrinksBack)
{
    cacheAlbum(site, "L1", films(40));
    facade->lists.insert("allMedias:L1", films(40));
    auto stage = open(albumArgs("L1"));
    AlbumPageState* state = stateOf(*stage);
    ASSERT_TRUE(waitUntil([&] { return !state->isLoading() && state->items()->count() == 40; }));
    auto* grid = stage->child<QQuickItem>("albumGrid");
    const auto settled = [&] { return settledOnCurrentCard(grid); };
    // The tab's stack below the tab bar, as in the app.
    const qreal height = 920;
    stage->root()->setHeight(height);
    ASSERT_TRUE(waitUntil(settled));

    // The view's glide to the next row ends while the page is tall.
    auto* rows = stage->child<QQuickItem>("albumRows");
    stage->key(Qt::Key_Down);
    stage->root()->setHeight(height + 160);
    ASSERT_TRUE(waitUntil([&] {
        auto* highlight = rows->property("highlightItem").value<QQuickItem*>();
        return highlight && highlight->y() == grid->property("cellHeight").toReal() && settled();
    }));
    stage->root()->setHeight(height);
    EXPECT_TRUE(waitUntil(settled)) << "contentY " << grid->property("contentY").toReal();

    // Once settled, a taller page and back leaves the card where it was.
    const qreal contentY = grid->property("contentY").toReal();
    stage->root()->setHeight(height + 160);
    stage->root()->setHeight(height);
    EXPECT_TRUE(waitUntil(settled));
    EXPECT_EQ(grid->property("contentY").toReal(), contentY);
}

} // namespace
