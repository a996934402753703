// The home page offscreen: what it shows for the data it is given, where the remote goes and
// what the cards push.

#include "HomeStage.h"

#include "pages/ContinueWatchingCard.h"
#include "settings/AppearancesSettings.h"
#include "shell/AlbumPageArgs.h"
#include "shell/MediaItem.h"
#include "shell/RouteArg.h"
#include "support/ThreadsafeDeathTests.h"

#include <QFile>

#include <limits>

using namespace orvane;
using namespace orvane::test;

namespace {

QStringList recommendationIds(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QStringLiteral("r") + QString::number(i));
    return ids;
}

QString mediaIdOf(QQuickItem* card)
{
    return readProperty(card, "media").value<MediaItem>().id();
}

bool effectsModuleIsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6ShaderTools");
}

// Keeps an appearance setting for the test's length.
class AppearanceOverride
{
public:
    AppearanceOverride()
        : loading_(AppearancesSettings::shared().showPageLoading())
        , reduce_(AppearancesSettings::shared().reduceCardEffect())
    {}
    ~AppearanceOverride()
    {
        AppearancesSettings::shared().setShowPageLoading(loading_);
        AppearancesSettings::shared().setReduceCardEffect(reduce_);
    }

private:
    bool loading_;
    bool reduce_;
};

TEST(HomePageView, RecommendationsFillCarouselAndColumnFromThree)
{
    HomeStage stage;
    struct Case
    {
        int count;
        int carouselPages;
        QStringList column;
    };
    const Case cases[] = {
        {0, 0, {}},
        {1, 0, {}},
        {2, 0, {}},
        {3, 3, {"r0", "r1", "r2"}},
        {4, 1, {"r1", "r2", "r3"}},
        {10, 7, {"r7", "r8", "r9"}},
    };
    for (const Case& c : cases) {
        stage.setRecommendations(homeItems(recommendationIds(c.count), stage.backdropUrl()));
        QQuickItem* layout = stage.item("mediaLargeLayout");
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->isVisible(), c.carouselPages > 0) << c.count;
        EXPECT_EQ(readProperty(stage.item("carouselPages"), "count").toInt(), c.carouselPages) << c.count;
        if (c.column.isEmpty())
            continue;
        EXPECT_TRUE(stage.item("sideColumn")->isVisible());
        EXPECT_EQ((QStringList{mediaIdOf(stage.item("columnCard0")), mediaIdOf(stage.item("columnCard1")),
                               mediaIdOf(stage.item("columnCard2"))}),
                  c.column)
            << c.count;
    }
}

TEST(HomePageView, SideColumnFollowsTheViewport)
{
    HomeStage stage;
    stage.setRecommendations(homeItems(recommendationIds(5)));
    const std::pair<double, double> cases[] = {{1920, 668}, {350, 40}, {310, 24}, {0, 24}};
    for (const auto& [viewport, width] : cases) {
        stage.theme.setViewport(QSizeF(viewport, 1080));
        EXPECT_DOUBLE_EQ(stage.item("sideColumn")->width(), width) << viewport;
    }
}

TEST(HomePageView, SelectingARecommendationPushesTheItem)
{
    HomeStage stage;
    stage.setRecommendations(homeItems(recommendationIds(5), stage.backdropUrl()));
    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("carousel"));
    stage.key(Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return stage.carousel.selectedCarouselIndex() == 1; }));
    stage.key(Qt::Key_Return);
    // From the carousel's last page, Right reaches the column.
    stage.key(Qt::Key_Right);
    ASSERT_TRUE(stage.focusedIn("columnCard0"));
    stage.key(Qt::Key_Return);

    ASSERT_EQ(stage.navigator.routes.size(), 2);
    // The carousel opens the item's record, the column its card's item: both open its page.
    EXPECT_EQ(stage.navigator.routes[0].value<ORVXMediaModel>().id, "r1");
    EXPECT_EQ(stage.navigator.routes[1].value<MediaItem>().id(), "r2");
}

TEST(HomePageView, LibraryRowsShowLibrariesWithItems)
{
    HomeStage stage;
    stage.data.setAlbums({homeLibrary("a", QStringLiteral("Films")),
                          homeLibrary("b", QStringLiteral("Empty")), homeLibrary("c", std::nullopt),
                          homeLibrary("d", QStringLiteral("Not loaded"))});
    stage.data.setAlbumMedias(
        {homeItems({"1", "2"}, stage.posterUrl()), {}, homeItems({"3"}, stage.posterUrl())});

    ASSERT_TRUE(waitUntil([&] { return stage.items("categorySection").size() == 2; }));
    QStringList titles;
    for (QQuickItem* title : stage.items("sectionTitle"))
        titles.append(readProperty(title, "text").toString());
    EXPECT_EQ(titles, (QStringList{"Films", "Unknown library"}));

    // No entries at all: no rows, no header.
    stage.data.setAlbumMedias({});
    EXPECT_TRUE(waitUntil([&] { return stage.items("categorySection").isEmpty(); }));
    EXPECT_EQ(stage.item("categorySections"), nullptr);
}

TEST(HomePageView, LibraryRowsPushTheLibraryAndTheItem)
{
    HomeStage stage;
    ORVXMediaModel noId = homeItem(QString(), QStringLiteral("Movie"), stage.posterUrl());
    stage.data.setAlbums({homeLibrary("lib", QStringLiteral("Films"))});
    stage.data.setAlbumMedias({{homeItem("m1", QStringLiteral("Movie"), stage.posterUrl()), noId}});
    ASSERT_TRUE(waitUntil([&] { return stage.items("sectionCard").size() == 2; }));

    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("sectionStrip"));
    stage.key(Qt::Key_Return);
    stage.key(Qt::Key_Right);
    stage.key(Qt::Key_Return);
    // The header button, above the strip, opens the whole library.
    stage.key(Qt::Key_Up);
    ASSERT_TRUE(stage.focusedIn("sectionHeaderButton"));
    stage.key(Qt::Key_Return);

    ASSERT_EQ(stage.navigator.routes.size(), 3);
    const RouteArg first = stage.navigator.routes[0].value<RouteArg>();
    EXPECT_EQ(first.source, "media-m1");
    EXPECT_EQ(first.data.value<MediaItem>().id(), "m1");
    EXPECT_FALSE(first.ns.isEmpty());
    const RouteArg second = stage.navigator.routes[1].value<RouteArg>();
    EXPECT_EQ(second.source, "media-");
    EXPECT_TRUE(second.data.value<MediaItem>().isValid());
    const AlbumPageArgs album = stage.navigator.routes[2].value<AlbumPageArgs>();
    ASSERT_TRUE(album.media());
    EXPECT_EQ(album.media()->id, "lib");
    EXPECT_FALSE(album.id().isNull());
}

TEST(HomePageView, AReloadRebuildsOnlyTheRowsThatChanged)
{
    HomeStage stage;
    const QList<ORVXAlbumModel> albums{homeLibrary("a", QStringLiteral("A")),
                                       homeLibrary("b", QStringLiteral("B")),
                                       homeLibrary("c", QStringLiteral("C"))};
    const QList<QList<ORVXMediaModel>> medias{homeItems({"1", "2"}, stage.posterUrl()),
                                              homeItems({"3"}, stage.posterUrl()),
                                              homeItems({"4", "5"}, stage.posterUrl())};
    stage.data.setAlbums(albums);
    stage.data.setAlbumMedias(medias);
    ASSERT_TRUE(waitUntil([&] { return stage.items("categorySection").size() == 3; }));
    const QList<QQuickItem*> rows = stage.items("categorySection");
    const QList<QQuickItem*> cards = stage.items("sectionCard");

    // The same data again, as a load that found nothing new assigns it.
    QList<QList<ORVXMediaModel>> renamed = medias;
    renamed[0][0].title = QStringLiteral("New title, same item");
    stage.data.setAlbums(albums);
    stage.data.setAlbumMedias(renamed);
    stage.settle();
    EXPECT_EQ(stage.items("categorySection"), rows);
    EXPECT_EQ(stage.items("sectionCard"), cards);

    // One new item in the second library.
    QList<QList<ORVXMediaModel>> changed = medias;
    changed[1] = homeItems({"3", "6"}, stage.posterUrl());
    stage.data.setAlbumMedias(changed);
    ASSERT_TRUE(waitUntil([&] { return stage.items("sectionCard").size() == 6; }));
    const QList<QQuickItem*> after = stage.items("categorySection");
    ASSERT_EQ(after.size(), 3);
    EXPECT_TRUE(after.contains(rows[0]));
    EXPECT_FALSE(after.contains(rows[1]));
    EXPECT_TRUE(after.contains(rows[2]));
}

TEST(HomePageView, ContinueWatchingCards)
{
    AppearanceOverride keep;
    AppearancesSettings::shared().setReduceCardEffect(false);
    HomeStage stage;
    ORVXMediaModel film = homeItem("film", QStringLiteral("Movie"));
    film.image = std::make_shared<ORVXImageModel>();
    film.image->backdrop = stage.backdropUrl();
    film.image->primary = stage.posterUrl();
    film.userData.emplace();
    film.userData->playedPercentage = 0.427;
    ORVXMediaModel episode = film;
    episode.id = QStringLiteral("episode");
    episode.type = QStringLiteral("Episode");
    episode.userData.reset();
    ORVXMediaModel relative =
        homeItem("relative", QStringLiteral("Episode"), QStringLiteral("/Items/1/Images/Primary"));
    relative.userData.emplace();
    relative.userData->playedPercentage = 1.5;
    ORVXMediaModel broken = homeItem("nan", QStringLiteral("Movie"));
    broken.userData.emplace();
    broken.userData->playedPercentage = std::numeric_limits<double>::quiet_NaN();
    ORVXMediaModel negative = homeItem("negative", QStringLiteral("Movie"));
    negative.userData.emplace();
    negative.userData->playedPercentage = -0.2;
    stage.data.setResumeMedias({film, episode, relative, broken, negative});
    ASSERT_TRUE(waitUntil([&] { return stage.items("continueWatchingCard").size() == 5; }));
    const QList<QQuickItem*> cards = stage.items("continueWatchingCard");

    // A film shows its backdrop, an episode its primary picture, each bordered.
    EXPECT_EQ(readProperty(findItem(cards[0], "artwork"), "source").toString(), stage.backdropUrl());
    EXPECT_EQ(readProperty(findItem(cards[1], "artwork"), "source").toString(), stage.posterUrl());
    EXPECT_TRUE(findItem(cards[0], "cardBorder"));
    // A relative address: the grey box, without picture or border.
    EXPECT_TRUE(findItem(cards[2], "emptyPicture")->isVisible());
    EXPECT_EQ(findItem(cards[2], "artwork"), nullptr);
    EXPECT_EQ(findItem(cards[2], "cardBorder"), nullptr);

    struct Expected
    {
        double fill;
        QString text;
    };
    const Expected expected[] = {{0.427 * 384, "42% watched"},
                                 {0, "0% watched"},
                                 {384, "100% watched"},
                                 {0, "0% watched"},
                                 {0, "0% watched"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(findItem(cards[i], "progressFill")->width(), expected[i].fill, 0.01) << i;
        EXPECT_EQ(readProperty(findItem(cards[i], "progressText"), "text").toString(), expected[i].text) << i;
    }

    // Fewer card effects: rounded corners only.
    AppearancesSettings::shared().setReduceCardEffect(true);
    ASSERT_TRUE(waitUntil([&] { return findItem(cards[0], "roundedPicture") != nullptr; }));
    EXPECT_EQ(findItem(cards[0], "cardBorder"), nullptr);
    EXPECT_TRUE(
        waitUntil([&] { return readProperty(findItem(cards[0], "artwork"), "status").toInt() == 1; }));
    stage.grab("continue-watching");
}

// The pictures asked for ahead of the page are those its continue-watching row shows on the
// first screen, each at the size its card asks for it: the row's layout and the list agree.
TEST(HomePageView, TheRowsFirstPicturesAreThoseAskedForAhead)
{
    HomeStage stage;
    QList<ORVXMediaModel> items;
    for (int i = 0; i < 8; ++i) {
        // As a server gives them: within a box the cards' size fits.
        items.append(homeItem(QString::number(i), i % 2 ? QStringLiteral("Episode") : QStringLiteral("Movie"),
                              stage.posterUrl() + QStringLiteral("?n=%1&maxHeight=338&maxWidth=600").arg(i)));
    }
    stage.data.setResumeMedias(items);
    ASSERT_TRUE(waitUntil([&] { return stage.items("continueWatchingCard").size() >= 5; }));
    stage.settle();

    QList<QQuickItem*> cards = stage.items("continueWatchingCard");
    std::sort(cards.begin(), cards.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({}).x() < b->mapToScene({}).x(); });
    QList<AheadPicture> shown;
    for (QQuickItem* card : cards) {
        if (card->mapToScene({}).x() >= stage.window.width())
            continue;
        QQuickItem* image = findItem(card, "artworkImage");
        ASSERT_NE(image, nullptr);
        shown.append({readProperty(image, "source").toString(), readProperty(image, "sourceSize").toSize()});
    }
    const QList<AheadPicture> ahead = ContinueWatchingCard::firstPictures(
        items, stage.window.width(), stage.window.effectiveDevicePixelRatio());
    ASSERT_EQ(ahead.size(), 5);
    ASSERT_EQ(shown.size(), ahead.size());
    for (qsizetype i = 0; i < ahead.size(); ++i) {
        EXPECT_EQ(shown[i].address.toStdString(), ahead[i].address.toStdString()) << i;
        EXPECT_EQ(shown[i].decodeSize, ahead[i].decodeSize) << i;
    }
    EXPECT_TRUE(ContinueWatchingCard::firstPictures({}, 1920, 1).isEmpty());
}

// The strip makes the cards on screen only (five at 1920 pixels, the fifth cut by the edge);
// the next one is made as the remote brings it in, and a card scrolled off is let go.
TEST(HomePageView, ContinueWatchingMakesOnlyTheCardsOnScreen)
{
    HomeStage stage;
    stage.data.setResumeMedias(
        homeItems({"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}, stage.backdropUrl()));
    ASSERT_TRUE(waitUntil([&] { return stage.items("continueWatchingCard").size() == 5; }));
    EXPECT_FALSE(waitUntil([&] { return stage.items("continueWatchingCard").size() != 5; },
                           std::chrono::milliseconds(300)));

    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("continueWatchingStrip"));
    QQuickItem* strip = stage.item("continueWatchingStrip");
    for (int i = 0; i < 7; ++i)
        stage.key(Qt::Key_Right);
    EXPECT_EQ(readProperty(strip, "currentIndex").toInt(), 7);
    // Scrolled to the end: the first three are gone, the last five shown.
    EXPECT_TRUE(waitUntil([&] {
        const QList<QQuickItem*> cards = stage.items("continueWatchingCard");
        return cards.size() == 5 && cards.contains(readProperty(strip, "currentItem").value<QQuickItem*>());
    })) << stage.items("continueWatchingCard").size();
}

TEST(HomePageView, AnEmptyResumeListRemovesTheRow)
{
    HomeStage stage;
    stage.data.setResumeMedias(homeItems({"1"}));
    ASSERT_TRUE(waitUntil([&] { return stage.item("continueWatchingHeader") != nullptr; }));
    stage.data.setResumeMedias({});
    EXPECT_TRUE(waitUntil([&] { return stage.item("continueWatchingHeader") == nullptr; }));
    EXPECT_EQ(stage.item("continueWatchingCard"), nullptr);
}

TEST(HomePageView, LoadingOverlayNeedsTheSettingAndALoad)
{
    AppearanceOverride keep;
    HomeStage stage;
    QQuickItem* overlay = stage.item("pageLoadingOverlay");
    ASSERT_TRUE(overlay);
    const std::tuple<bool, bool, bool> cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& [setting, loading, shown] : cases) {
        AppearancesSettings::shared().setShowPageLoading(setting);
        stage.data.setIsLoading(loading);
        EXPECT_EQ(readProperty(overlay, "active").toBool(), shown) << setting << loading;
        EXPECT_EQ(stage.item("loadingAnimation") != nullptr, shown) << setting << loading;
    }
    AppearancesSettings::shared().setShowPageLoading(true);
    stage.data.setIsLoading(true);
    QQuickItem* animation = stage.item("loadingAnimation");
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->width(), 256);
    EXPECT_EQ(animation->height(), 256);
    EXPECT_FALSE(overlay->isEnabled());
    // The animation is the bundled one.
    EXPECT_TRUE(waitUntil([&] { return readProperty(animation, "status").toInt() == 2; }))
        << readProperty(animation, "status").toInt();
}

TEST(HomePageView, UpAndDownWalkTheRows)
{
    HomeStage stage;
    stage.setRecommendations(homeItems(recommendationIds(4), stage.backdropUrl()));
    stage.data.setResumeMedias(homeItems({"c1", "c2"}, stage.backdropUrl()));
    stage.data.setAlbums({homeLibrary("a", QStringLiteral("A")), homeLibrary("b", QStringLiteral("B"))});
    stage.data.setAlbumMedias(
        {homeItems({"a1", "a2", "a3"}, stage.posterUrl()), homeItems({"b1", "b2"}, stage.posterUrl())});
    ASSERT_TRUE(waitUntil([&] { return stage.items("categorySection").size() == 2; }));

    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("carousel"));
    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focusedIn("continueWatchingStrip"));
    stage.key(Qt::Key_Right);
    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focusedIn("categorySections"));
    QQuickItem* firstStrip = stage.items("sectionStrip")[0];
    EXPECT_TRUE(firstStrip->hasActiveFocus());
    stage.key(Qt::Key_Right);
    stage.key(Qt::Key_Right);
    stage.key(Qt::Key_Down);
    QQuickItem* secondStrip = stage.items("sectionStrip")[1];
    ASSERT_TRUE(waitUntil([&] { return secondStrip->hasActiveFocus(); }));
    // Back up: the first row kept its card, the continue-watching row its card.
    stage.key(Qt::Key_Up);
    stage.key(Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return firstStrip->hasActiveFocus(); }));
    EXPECT_EQ(readProperty(firstStrip, "currentIndex").toInt(), 2);
    stage.key(Qt::Key_Up);
    stage.key(Qt::Key_Up);
    ASSERT_TRUE(stage.focusedIn("continueWatchingStrip"));
    EXPECT_EQ(readProperty(stage.item("continueWatchingStrip"), "currentIndex").toInt(), 1);
    stage.grab("rows");
    stage.key(Qt::Key_Up);
    ASSERT_TRUE(stage.focusedIn("carousel"));
    // Up from the top row reaches the toolbar row; Down comes back.
    stage.key(Qt::Key_Up);
    ASSERT_TRUE(stage.focusedIn("refreshButton"));
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focusedIn("carousel"));
}

// Rows far from the screen are left out of the frames, and the carousel rests while it is
// scrolled away; no row the viewer can see, even in the middle of a scroll, is left out.
TEST(HomePageView, OnlyTheRowsNearTheScreenAreDrawn)
{
    HomeStage stage;
    stage.setRecommendations(homeItems(recommendationIds(4), stage.backdropUrl()));
    stage.data.setResumeMedias(homeItems({"c1", "c2"}, stage.backdropUrl()));
    QList<ORVXAlbumModel> libraries;
    QList<QList<ORVXMediaModel>> latest;
    for (int i = 0; i < 8; ++i) {
        const QString id = QStringLiteral("l") + QString::number(i);
        libraries.append(homeLibrary(id, id));
        latest.append(homeItems({id + QStringLiteral("a"), id + QStringLiteral("b")}, stage.posterUrl()));
    }
    stage.data.setAlbums(libraries);
    stage.data.setAlbumMedias(latest);
    ASSERT_TRUE(waitUntil([&] { return stage.items("categorySection").size() == 8; }));
    QQuickItem* scroll = stage.item("homeScroll");
    QQuickItem* layout = stage.item("mediaLargeLayout");
    QObject* carousel = readProperty(stage.item("carousel"), "controller").value<QObject*>();
    ASSERT_TRUE(scroll && layout && carousel);

    // Every row that reaches into the screen is drawn with its cards' titles, and the page
    // leaves out some row.
    const auto titles = [&](QQuickItem* row) {
        QStringList found;
        for (QQuickItem* card : findItems(row, "sectionCard"))
            found.append(readProperty(findItem(card, "title"), "text").toString());
        return found;
    };
    const auto rows = [&] {
        QList<QQuickItem*> found{layout, stage.item("continueWatchingLoader")};
        found.append(stage.items("categorySection"));
        return found;
    };
    const auto screenFullyDrawn = [&] {
        const QRectF screen(0, 0, scroll->width(), scroll->height());
        for (QQuickItem* row : rows()) {
            const QRectF place = row->mapRectToItem(scroll, row->boundingRect());
            if (place.intersects(screen) && (row->opacity() < 1 || titles(row).contains(QString())))
                return false;
        }
        return true;
    };
    // Watches each step of the scroll a key starts, to its end.
    const auto press = [&](Qt::Key key) {
        stage.key(key);
        bool drawn = true;
        waitUntil([&] {
            drawn = drawn && screenFullyDrawn();
            return readProperty(scroll, "contentY").toReal() ==
                       readProperty(stage.page, "scrollTarget").toReal() &&
                   !readProperty(scroll, "moving").toBool();
        });
        stage.settle();
        return drawn && screenFullyDrawn();
    };

    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("carousel"));
    EXPECT_TRUE(readProperty(carousel, "ticking").toBool());
    EXPECT_LT(stage.items("categorySection").last()->opacity(), 1) << "the last row is far below the screen";
    // A row made ahead below the screen has its cards, without their titles yet.
    QQuickItem* ahead = nullptr;
    for (QQuickItem* row : stage.items("categorySection"))
        if (!ahead && row->opacity() == 0 && findItem(row, "sectionStrip"))
            ahead = row;
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(titles(ahead), (QStringList{QString(), QString()}));
    for (int row = 0; row < 9; ++row)
        EXPECT_TRUE(press(Qt::Key_Down)) << "down to row " << row + 1;
    ASSERT_TRUE(stage.items("sectionStrip").last()->hasActiveFocus());
    EXPECT_EQ(layout->opacity(), 0);
    EXPECT_FALSE(readProperty(carousel, "ticking").toBool()) << "the carousel is far above the screen";

    // Up goes through each library row's header button on the way.
    for (int step = 0; step < 20 && !stage.item("carousel")->hasActiveFocus(); ++step)
        EXPECT_TRUE(press(Qt::Key_Up)) << "up, step " << step + 1;
    ASSERT_TRUE(stage.focusedIn("carousel"));
    EXPECT_TRUE(readProperty(carousel, "ticking").toBool());
}

// A library row far from the screen has no cards; it makes them as it comes near and lets
// them go far away again, keeping its height and the card the remote was on. Down and Up
// land on the same cards as with every row made, and the pictures come back.
TEST(HomePageView, FarRowsMakeTheirCardsOnlyNearTheScreen)
{
    HomeStage stage;
    stage.setRecommendations(homeItems(recommendationIds(4), stage.backdropUrl()));
    stage.data.setResumeMedias(homeItems({"c1", "c2"}, stage.backdropUrl()));
    const int rowCount = 10;
    QList<ORVXAlbumModel> libraries;
    QList<QList<ORVXMediaModel>> latest;
    for (int i = 0; i < rowCount; ++i) {
        const QString id = QStringLiteral("l") + QString::number(i);
        libraries.append(homeLibrary(id, id));
        QStringList ids;
        for (int card = 0; card < 12; ++card)
            ids.append(id + QStringLiteral("-") + QString::number(card));
        latest.append(homeItems(ids, stage.posterUrl()));
    }
    stage.data.setAlbums(libraries);
    stage.data.setAlbumMedias(latest);
    ASSERT_TRUE(waitUntil([&] { return stage.items("categorySection").size() == rowCount; }));
    QQuickItem* scroll = stage.item("homeScroll");
    const QList<QQuickItem*> rows = stage.items("categorySection");
    const qreal pageHeight = readProperty(scroll, "contentHeight").toReal();
    const auto stripOf = [](QQuickItem* row) { return readProperty(row, "strip").value<QQuickItem*>(); };
    const auto focusedRow = [&]() -> int {
        for (int i = 0; i < rowCount; ++i) {
            if (rows[i]->hasActiveFocus())
                return i;
        }
        return -1;
    };
    const auto settled = [&] {
        waitUntil([&] {
            return readProperty(scroll, "contentY").toReal() ==
                   readProperty(stage.page, "scrollTarget").toReal();
        });
        stage.settle();
    };
    // The strip's scroll has reached its current card (it lies in the strip's highlight range
    // once the move along the row is over).
    const auto stripAtRest = [](QQuickItem* strip) {
        auto* current = readProperty(strip, "currentItem").value<QQuickItem*>();
        if (!current)
            return false;
        const qreal at = current->x() - readProperty(strip, "contentX").toReal();
        return at >= readProperty(strip, "preferredHighlightBegin").toReal() - 0.5 &&
               at + current->width() <= readProperty(strip, "preferredHighlightEnd").toReal() + 0.5;
    };
    const auto picturesIn = [](QQuickItem* strip) {
        const QList<QQuickItem*> pictures = findItems(strip, QStringLiteral("artworkImage"));
        return !pictures.isEmpty() && std::all_of(pictures.cbegin(), pictures.cend(), [](QQuickItem* image) {
            return readProperty(image, "status").toInt() == 1;
        });
    };

    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("carousel"));
    EXPECT_EQ(stripOf(rows.last()), nullptr) << "the last row is far below the screen";
    EXPECT_LT(stage.items("sectionStrip").size(), rowCount);

    // Down through every row, moving along each by a different number of cards; where each
    // strip was left is noted.
    QList<int> leftAt(rowCount, -1);
    QList<qreal> leftX(rowCount, 0);
    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focusedIn("continueWatchingStrip"));
    for (int row = 0; row < rowCount; ++row) {
        stage.key(Qt::Key_Down);
        settled();
        ASSERT_EQ(focusedRow(), row);
        QQuickItem* strip = stripOf(rows[row]);
        ASSERT_TRUE(strip && strip->hasActiveFocus());
        for (int step = 0; step < row % 4 * 3; ++step)
            stage.key(Qt::Key_Right);
        ASSERT_TRUE(waitUntil([&] { return picturesIn(strip) && stripAtRest(strip); }));
        leftAt[row] = readProperty(strip, "currentIndex").toInt();
        leftX[row] = readProperty(strip, "contentX").toReal();
        EXPECT_EQ(leftAt[row], row % 4 * 3);
    }
    EXPECT_EQ(stripOf(rows.first()), nullptr) << "the first row is far above the screen";
    EXPECT_EQ(readProperty(scroll, "contentHeight").toReal(), pageHeight);

    // Up again: each row shows the card it was left on, where it was, with its pictures.
    for (int row = rowCount - 1; row > 0; --row) {
        stage.key(Qt::Key_Up);
        QQuickItem* header = findItem(rows[row], QStringLiteral("sectionHeaderButton"));
        ASSERT_TRUE(waitUntil([&] { return header->hasActiveFocus(); }));
        stage.key(Qt::Key_Up);
        settled();
        ASSERT_EQ(focusedRow(), row - 1);
        QQuickItem* strip = stripOf(rows[row - 1]);
        ASSERT_TRUE(strip && strip->hasActiveFocus());
        EXPECT_EQ(readProperty(strip, "currentIndex").toInt(), leftAt[row - 1]) << "row " << row - 1;
        // To the pixel: a picture arriving after the strip was left may still move it by less.
        EXPECT_NEAR(readProperty(strip, "contentX").toReal(), leftX[row - 1], 1) << "row " << row - 1;
        auto* current = readProperty(strip, "currentItem").value<QQuickItem*>();
        ASSERT_TRUE(current && current->hasActiveFocus());
        EXPECT_TRUE(waitUntil([&] { return picturesIn(strip); })) << "row " << row - 1;
    }
    EXPECT_EQ(stripOf(rows.last()), nullptr) << "the last row is far below the screen again";
    EXPECT_EQ(readProperty(scroll, "contentHeight").toReal(), pageHeight);

    // A row's header given the remote from afar (as a bench does) makes its strip; Down
    // reaches it.
    QQuickItem* farHeader = findItem(rows.last(), QStringLiteral("sectionHeaderButton"));
    QMetaObject::invokeMethod(farHeader, "forceActiveFocus");
    ASSERT_TRUE(waitUntil([&] { return farHeader->hasActiveFocus(); }));
    stage.key(Qt::Key_Down);
    QQuickItem* lastStrip = stripOf(rows.last());
    ASSERT_TRUE(lastStrip);
    EXPECT_TRUE(waitUntil([&] { return lastStrip->hasActiveFocus(); }));
    EXPECT_EQ(readProperty(lastStrip, "currentIndex").toInt(), leftAt.last());
}

TEST(HomePageView, WithoutDataTheToolbarTakesTheRemote)
{
    HomeStage stage;
    stage.enterPage();
    EXPECT_TRUE(stage.focusedIn("refreshButton"));
    EXPECT_FALSE(stage.item("mediaLargeLayout")->isVisible());
    EXPECT_EQ(stage.item("continueWatching"), nullptr);
    EXPECT_EQ(stage.item("categorySections"), nullptr);
}

// Back from the player the resume list is read again, the item that played first: the remote
// stays on that item, not on the row it was at.
TEST(HomePageView, AReloadedResumeRowKeepsTheFocusedItem)
{
    HomeStage stage;
    stage.data.setResumeMedias(homeItems({"r1", "r2", "r3", "r4"}, stage.posterUrl()));
    ASSERT_TRUE(waitUntil([&] { return stage.items("continueWatchingCard").size() == 4; }));
    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("continueWatchingStrip"));
    stage.key(Qt::Key_Right);
    stage.key(Qt::Key_Right);
    QQuickItem* strip = stage.item("continueWatchingStrip");
    ASSERT_EQ(readProperty(strip, "currentIndex").toInt(), 2);

    stage.data.setResumeMedias(homeItems({"r3", "r1", "r2", "r4"}, stage.posterUrl()));
    EXPECT_TRUE(waitUntil([&] { return readProperty(strip, "currentIndex").toInt() == 0; }));
    EXPECT_TRUE(stage.focusedIn("continueWatchingStrip"));
    auto* current = readProperty(strip, "currentItem").value<QQuickItem*>();
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->hasActiveFocus());

    // An item that is gone leaves the remote at the same place.
    stage.key(Qt::Key_Right);
    stage.data.setResumeMedias(homeItems({"r3", "r2", "r4"}, stage.posterUrl()));
    EXPECT_TRUE(waitUntil([&] { return readProperty(strip, "currentIndex").toInt() == 1; }));
}

// The last film to resume played to its end: the list is read again without it and its row
// goes while it holds the remote. The row in its place takes the remote; left on the empty
// row, no card would show the focus and Down would do nothing.
TEST(HomePageView, ARowThatGoesHandsTheRemoteToTheRowInItsPlace)
{
    HomeStage stage;
    stage.data.setResumeMedias(homeItems({"r1"}, stage.posterUrl()));
    stage.data.setAlbums({homeLibrary("a", QStringLiteral("A"))});
    stage.data.setAlbumMedias({homeItems({"a1", "a2"}, stage.posterUrl())});
    ASSERT_TRUE(waitUntil([&] { return stage.items("categorySection").size() == 1; }));
    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("continueWatchingStrip"));

    stage.data.setResumeMedias({});
    ASSERT_TRUE(stage.focusedIn("categorySections"));
    QQuickItem* strip = stage.item("sectionStrip");
    EXPECT_TRUE(strip->hasActiveFocus());
    stage.key(Qt::Key_Right);
    EXPECT_TRUE(waitUntil([&] { return readProperty(strip, "currentIndex").toInt() == 1; }));
}

// A first start, without a server: the page says what to do and one button leads to the
// sign-in form, which Back closes again.
TEST(HomePageView, WithoutAServerTheFirstRunOffersToAddOne)
{
    HomeStage stage;
    stage.root->setProperty("stageSignedIn", false);
    stage.enterPage();
    EXPECT_TRUE(stage.focusedIn("addServerButton"));
    EXPECT_TRUE(stage.item("firstRunPanel")->isVisible());
    EXPECT_EQ(readProperty(stage.item("addServerButton"), "text").toString(), "Add a server");
    stage.grab("first-run");

    stage.key(Qt::Key_Up);
    EXPECT_TRUE(stage.focusedIn("refreshButton"));
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focusedIn("addServerButton"));

    stage.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return stage.item("addSiteForm") != nullptr; }));
    EXPECT_TRUE(stage.focusedIn("homeSignInSheet"));
    EXPECT_FALSE(stage.item("firstRunPanel")->isVisible());
    stage.grab("first-run-sign-in");
    stage.key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return stage.item("addSiteForm") == nullptr; }));
    EXPECT_TRUE(stage.focusedIn("addServerButton"));

    // Signed in: the panel goes, the rows take its place.
    stage.root->setProperty("stageSignedIn", true);
    EXPECT_FALSE(stage.item("firstRunPanel")->isVisible());
}

// Qt's effects module brings a shader compiler and its tables (some 8 MB resident) into the
// process. Neither the home page nor the sign-in form it opens draws with it (the form's
// server logo is drawn in its own colours). A process cannot unload it, so the checks run
// where nothing has loaded it yet.
TEST(HomePageView, TheEffectsModuleLoadsNeitherWithTheHomePageNorWithTheSignInForm)
{
    test::inANewRun([] {
        HomeStage stage;
        stage.root->setProperty("stageSignedIn", false);
        stage.enterPage();
        ASSERT_TRUE(stage.focusedIn("addServerButton"));
        EXPECT_FALSE(effectsModuleIsMapped());

        stage.key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return stage.item("addSiteForm") != nullptr; }));
        ASSERT_NE(stage.item("serverLogo"), nullptr);
        EXPECT_FALSE(effectsModuleIsMapped());
    });
}

} // namespace

#include "moc_HomeStage.cpp"
