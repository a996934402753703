#include "DetailFacade.h"
#include "PageStage.h"
#include "RecordingLauncher.h"
#include "RecordingNavigator.h"
#include "support/BackStage.h"
#include "support/EncodedImage.h"
#include "support/FocusProbe.h"
#include "support/ManualAnimationDriver.h"
#include "support/ManualClock.h"

#include "core/registry/BeanContainer.h"
#include "pages/DetailPages.h"
#include "pages/MediaPageState.h"
#include "pages/SeasonPageState.h"
#include "player/MobileVideoPlayerHelper.h"
#include "server/ServerApiCompat.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/MediaItem.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"
#include "shell/RouterHolder.h"
#include "shell/SeasonPageArgs.h"
#include "shell/TabViewModel.h"
#include "support/FixtureHttpServer.h"
#include "support/QuickItems.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QQmlEngineExtensionPlugin>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using namespace orvane::test;

namespace {

QVariant itemProperty(QObject* object, const char* name)
{
    return object ? object->property(name) : QVariant();
}

QQuickItem* find(QObject* under, const char* name)
{
    return under ? under->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
}

// The outline colour of the picker's thumbnail at that position, once the view has made it;
// an invalid colour when it never does.
QColor outlineOf(QQuickItem* page, int index)
{
    const QString name = QStringLiteral("backdropThumbnail%1").arg(index);
    QQuickItem* outline = nullptr;
    waitUntil([&] { return (outline = findItem(findItem(page, name), "selectionOutline")) != nullptr; });
    QObject* border = itemProperty(outline, "border").value<QObject*>();
    return border ? border->property("color").value<QColor>() : QColor();
}

// What a ListView shows: its count once it has settled.
int countOf(QObject* view)
{
    return itemProperty(view, "count").toInt();
}

class MediaPageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cacheFolder.isValid());
        server.serveBytes("/backdrop1.png", encodedImage(QSize(320, 180), QColor(200, 40, 10)), "image/png");
        server.serveBytes("/backdrop2.png", encodedImage(QSize(320, 180), QColor(20, 60, 200)), "image/png");
        server.serveBytes("/poster.png", encodedImage(QSize(200, 300), QColor(60, 120, 60)), "image/png");
    }

    QString address(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }

    ORVXMediaModel series() const
    {
        ORVXMediaModel item = detailItem("tv", QStringLiteral("Series"));
        item.title = QStringLiteral("The Long Coast");
        item.overview = QStringLiteral("Two lighthouse keepers on an island nobody visits any more.");
        item.genres = QStringList{"Drama", "Mystery"};
        item.image = std::make_shared<ORVXImageModel>();
        item.image->backdrop = address("/backdrop1.png");
        item.image->backdrops = QStringList{address("/backdrop1.png"), address("/backdrop2.png")};
        ORVXActorModel actor;
        actor.id = "p1";
        actor.name = "Ada Brook";
        actor.role = "Keeper";
        actor.image = std::make_shared<ORVXImageModel>();
        actor.image->primary = address("/poster.png");
        item.actors = QList<ORVXActorModel>{actor};
        return item;
    }

    std::unique_ptr<PageStage> open(const ORVXMediaModel& item)
    {
        auto stage = std::make_unique<PageStage>(
            "MediaPage.qml",
            QVariantMap{{"item", QVariant::fromValue(MediaItem(item))},
                        {"navigator", QVariant::fromValue(static_cast<QObject*>(&navigator))}},
            &network);
        return stage;
    }

    static MediaPageState* stateOf(PageStage& stage) { return stage.child<MediaPageState>("mediaPageState"); }

    static bool loaded(PageStage& stage)
    {
        return waitUntil([&] { return !stateOf(stage)->isLoading(); });
    }

    // The series' two seasons, their episodes and three similar series.
    void stockSeries()
    {
        facade->lists.insert("seasons:tv", detailItems({"se1", "se2"}, "Season"));
        facade->lists.insert("episodes:tv/se1", detailItems({"e1", "e2"}));
        facade->lists.insert("episodes:tv/se2", detailItems({"e3"}));
        facade->lists.insert("similar:tv", detailItems({"x1", "x2", "x3"}, "Series"));
    }

    QTemporaryDir cacheFolder;
    FixtureHttpServer server;
    ImageNetworkFactory network{cacheFolder.filePath("images")};
    RegisteredFacade facade;
    RecordingNavigator navigator;
};

TEST_F(MediaPageViewTest, SeriesShowsHeaderCastSeasonsAndSimilarAndWalksWithKeys)
{
    stockSeries();
    auto stage = open(series());
    ASSERT_NE(stage->root(), nullptr);
    ASSERT_TRUE(loaded(*stage));
    MediaPageState* state = stateOf(*stage);

    EXPECT_TRUE(waitUntil([&] { return countOf(stage->child("seasonRow")) == 2; }));
    EXPECT_EQ(countOf(stage->child("similarRow")), 3);
    EXPECT_EQ(countOf(stage->child("actorRow")), 1);
    EXPECT_EQ(countOf(stage->child("backdropPicker")), 2);
    EXPECT_TRUE(itemProperty(stage->child("seasonsTitle"), "visible").toBool());
    EXPECT_EQ(itemProperty(stage->child("playLabel"), "text").toString(),
              QCoreApplication::translate("Orvane", "立即播放"));
    // The backdrop tints the page once it has loaded.
    EXPECT_TRUE(waitUntil([&] { return state->style()->bgImage() == QUrl(address("/backdrop1.png")); }));
    EXPECT_GT(state->style()->bgColor().redF(), 0.6);

    // The play button starts with the focus; Up reaches the toolbar row and Down comes back.
    EXPECT_TRUE(stage->focusWithin("playButton"));
    stage->grab("series");
    stage->key(Qt::Key_Up);
    EXPECT_TRUE(stage->focusWithin("toolbar"));
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focusWithin("header"));

    // Left reaches the picker; Enter on the second thumbnail makes it the large backdrop.
    stage->key(Qt::Key_Left);
    EXPECT_TRUE(stage->focusWithin("backdropPicker"));
    stage->key(Qt::Key_Right);
    stage->key(Qt::Key_Return);
    EXPECT_EQ(state->selectedBackdropIndex(), 1);
    EXPECT_EQ(itemProperty(stage->child("largeBackdrop"), "source").toString(), address("/backdrop2.png"));
    EXPECT_EQ(outlineOf(stage->root(), 1), QColor("red"));

    // Down walks cast, season tabs, the season row and the similar row.
    for (const char* row : {"actorRow", "seasonTabs", "seasonRow", "similarRow"}) {
        stage->key(Qt::Key_Down);
        EXPECT_TRUE(stage->focusWithin(row)) << row;
    }
    stage->grab("series-similar-row");
    // Scrolled by whole sections: the similar row's title stands at the top edge, and nothing
    // of the rows scrolled past shows above it, under the toolbar row (the strip left of the
    // buttons' ends keeps the plain background).
    QQuickItem* scroll = stage->child<QQuickItem>("scroll");
    EXPECT_EQ(itemProperty(scroll, "contentY").toReal(),
              itemProperty(stage->child("similarTitle"), "y").toReal());
    const QImage screen = stage->window()->grabWindow();
    const QPoint corner = scroll->mapToScene(QPointF(0, 0)).toPoint();
    const QColor plain = screen.pixelColor(corner.x() + 400, 8);
    int foreign = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = corner.x(); x < corner.x() + 700; x += 4) {
            const QColor seen = screen.pixelColor(x, y);
            foreign += std::abs(seen.red() - plain.red()) + std::abs(seen.green() - plain.green()) +
                           std::abs(seen.blue() - plain.blue()) >
                       12;
        }
    }
    EXPECT_EQ(foreign, 0) << "cards drawn above the scrolled area";
    stage->key(Qt::Key_Return);
    EXPECT_EQ(navigator.last().source, "media-x1");

    // A season tab replaces the season cards by its episodes; "全季" brings them back.
    stage->key(Qt::Key_Up);
    stage->key(Qt::Key_Up);
    EXPECT_TRUE(stage->focusWithin("seasonTabs"));
    // The first tab, grown with its ring, is seen whole within the row.
    EXPECT_EQ(cutFocusRings(*stage->window()), "");
    stage->key(Qt::Key_Right);
    stage->key(Qt::Key_Return);
    EXPECT_EQ(state->tabIdx(), 1);
    EXPECT_FALSE(itemProperty(stage->child("seasonRow"), "visible").toBool());
    EXPECT_TRUE(waitUntil([&] { return countOf(stage->child("seasonEpisodes")) == 2; }));
    stage->grab("series-season-tab");
    stage->key(Qt::Key_Left);
    stage->key(Qt::Key_Return);
    EXPECT_EQ(state->tabIdx(), 0);
    EXPECT_TRUE(itemProperty(stage->child("seasonRow"), "visible").toBool());

    // Enter on a season card opens its page with that season's episodes.
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focusWithin("seasonRow"));
    stage->key(Qt::Key_Right);
    stage->key(Qt::Key_Return);
    const RouteArg route = navigator.last();
    EXPECT_EQ(route.source, "season-se2");
    EXPECT_EQ(idsOf(route.data.value<SeasonPageArgs>().episodes()), QStringList{"e3"});
}

// A page pushed over this one hides it; on the way back the page is where it was left, with
// the focused row in view.
TEST_F(MediaPageViewTest, CoveredAndShownAgainKeepsItsScrollAndTheFocusInView)
{
    stockSeries();
    auto stage = open(series());
    ASSERT_NE(stage->root(), nullptr);
    ASSERT_TRUE(loaded(*stage));
    ASSERT_TRUE(waitUntil([&] { return countOf(stage->child("seasonRow")) == 2; }));
    for (const char* row : {"actorRow", "seasonTabs", "seasonRow", "similarRow"}) {
        stage->key(Qt::Key_Down);
        ASSERT_TRUE(stage->focusWithin(row)) << row;
    }
    auto* scroll = stage->child<QQuickItem>("scroll");
    const qreal scrolled = itemProperty(scroll, "contentY").toReal();
    ASSERT_GT(scrolled, 0);

    // Hidden for a few frames: the window lays out what changed before each.
    int frames = 0;
    QObject::connect(stage->window(), &QQuickWindow::frameSwapped, stage->window(), [&] { ++frames; });
    stage->root()->setVisible(false);
    for (int target = 1; target <= 3; ++target) {
        stage->window()->update();
        waitUntil([&] { return frames >= target; });
    }
    stage->root()->setVisible(true);

    EXPECT_EQ(itemProperty(scroll, "contentY").toReal(), scrolled);
    ASSERT_TRUE(stage->focusWithin("similarRow"));
    const QRectF view = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
    QQuickItem* focused = stage->focused();
    const QRectF card = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height()));
    EXPECT_TRUE(view.contains(card)) << "card at " << card.y() << " to " << card.bottom() << ", view "
                                     << view.y() << " to " << view.bottom();
}

TEST_F(MediaPageViewTest, ItemsWithLittleToShow)
{
    const struct
    {
        const char* name;
        std::function<void(ORVXMediaModel&)> change;
        int pickerEntries;
        bool largeFetches;
        bool infoBackdrop;
    } cases[] = {
        {"empty-backdrops", [](ORVXMediaModel& item) { item.image->backdrops = QStringList{}; }, 0, false,
         true},
        {"no-backdrop-list", [](ORVXMediaModel& item) { item.image->backdrops.reset(); }, 1, false, true},
        {"no-image", [](ORVXMediaModel& item) { item.image.reset(); }, 0, false, false},
        {"relative-backdrop",
         [](ORVXMediaModel& item) {
             item.image->backdrop = "/Items/tv/Images/Backdrop";
             item.image->backdrops = QStringList{"/Items/tv/Images/Backdrop"};
         },
         1, false, false},
    };
    for (const auto& c : cases) {
        ORVXMediaModel item = series();
        c.change(item);
        auto stage = open(item);
        ASSERT_NE(stage->root(), nullptr);
        ASSERT_TRUE(loaded(*stage));
        EXPECT_EQ(countOf(stage->child("backdropPicker")), c.pickerEntries) << c.name;
        EXPECT_EQ(itemProperty(stage->child("largeBackdrop"), "fetches").toBool(), c.largeFetches) << c.name;
        EXPECT_TRUE(itemProperty(find(stage->child("largeBackdrop"), "placeholder"), "visible").toBool())
            << c.name;
        EXPECT_EQ(itemProperty(stage->child("infoBackdrop"), "visible").toBool(), c.infoBackdrop) << c.name;
        stage->grab(QString::fromLatin1(c.name));
    }
}

// An item without backdrops keeps one empty address in its list: the picker makes no thumbnail
// of an empty address, and takes no room when no thumbnail is left. A thumbnail still selects
// its own place in the list.
TEST_F(MediaPageViewTest, PickerSkipsEmptyAddresses)
{
    const struct
    {
        const char* name;
        QStringList backdrops;
        int thumbnails;
    } cases[] = {
        {"picker-one-empty", {""}, 0},
        {"picker-empty-then-one", {"", address("/backdrop2.png")}, 1},
        {"picker-none", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ORVXMediaModel item = series();
        item.image->backdrops = c.backdrops;
        auto stage = open(item);
        ASSERT_NE(stage->root(), nullptr);
        ASSERT_TRUE(loaded(*stage));
        QQuickItem* picker = stage->child<QQuickItem>("backdropPicker");
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(countOf(picker), c.thumbnails);
        EXPECT_EQ(picker->isVisible(), c.thumbnails > 0);
        if (c.thumbnails == 0) {
            EXPECT_EQ(picker->height(), 0);
        }
        stage->grab(QString::fromLatin1(c.name));

        EXPECT_TRUE(stage->focusWithin("playButton"));
        stage->key(Qt::Key_Left);
        if (c.thumbnails == 0) {
            EXPECT_TRUE(stage->focusWithin("playButton"));
            continue;
        }
        EXPECT_TRUE(stage->focusWithin("backdropPicker"));
        stage->key(Qt::Key_Return);
        EXPECT_EQ(stateOf(*stage)->selectedBackdropIndex(), 1);
        EXPECT_EQ(itemProperty(stage->child("largeBackdrop"), "source").toString(),
                  address("/backdrop2.png"));
        EXPECT_EQ(outlineOf(stage->root(), 0), QColor("red"));
    }
}

TEST_F(MediaPageViewTest, PlayButtonShowsProgressAndLabel)
{
    ORVXMediaModel item = series();
    item.userData = ORVXMediaUserData{.playedPercentage = 0.25};
    auto stage = open(item);
    ASSERT_NE(stage->root(), nullptr);
    ASSERT_TRUE(loaded(*stage));

    EXPECT_EQ(itemProperty(stage->child("playLabel"), "text").toString(),
              QCoreApplication::translate("Orvane", "continue_watching"));
    QQuickItem* track = stage->child<QQuickItem>("playTrack");
    QQuickItem* bar = stage->child<QQuickItem>("playProgress");
    ASSERT_NE(track, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_NEAR(bar->width(), track->width() * 0.25, 0.5);
    EXPECT_NEAR(itemProperty(track, "color").value<QColor>().alphaF(), 0.3, 0.01) << "a dimmed track";
    stage->grab("continue-watching");

    item.userData.reset();
    stage = open(item);
    ASSERT_TRUE(loaded(*stage));
    EXPECT_EQ(itemProperty(stage->child("playLabel"), "text").toString(),
              QCoreApplication::translate("Orvane", "立即播放"));
    EXPECT_FALSE(stage->child<QQuickItem>("playProgress")->isVisible());
    EXPECT_EQ(itemProperty(stage->child("playTrack"), "color").value<QColor>(), QColor("black"));
}

TEST_F(MediaPageViewTest, EmptyCastAndNoSeasonsKeepTheirRows)
{
    ORVXMediaModel item = series();
    item.actors = QList<ORVXActorModel>{};
    facade->lists.insert("seasons:tv", {});
    auto stage = open(item);
    ASSERT_NE(stage->root(), nullptr);
    ASSERT_TRUE(loaded(*stage));

    EXPECT_TRUE(itemProperty(stage->child("castTitle"), "visible").toBool());
    EXPECT_EQ(countOf(stage->child("actorRow")), 0);
    EXPECT_FALSE(itemProperty(stage->child("seasonsTitle"), "visible").toBool());
    EXPECT_FALSE(itemProperty(stage->child("seasonTabs"), "visible").toBool());
    EXPECT_TRUE(itemProperty(stage->child("seasonRow"), "visible").toBool());
    EXPECT_EQ(countOf(stage->child("seasonRow")), 0);
    // Down from the header passes the empty rows by: nothing to land on.
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focusWithin("header"));
    stage->grab("empty-cast-no-seasons");
}

TEST_F(MediaPageViewTest, PickerOutlinesOnlyTheSelectedPosition)
{
    ORVXMediaModel item = series();
    item.image->backdrops = QStringList{address("/backdrop1.png"), address("/backdrop1.png")};
    auto stage = open(item);
    ASSERT_NE(stage->root(), nullptr);
    MediaPageState* state = stateOf(*stage);
    const auto outline = [&](int index) { return outlineOf(stage->root(), index); };

    EXPECT_TRUE(waitUntil([&] { return countOf(stage->child("backdropPicker")) == 2; })) << "equal addresses";
    EXPECT_EQ(outline(0), QColor("red"));
    EXPECT_EQ(outline(1).alpha(), 0);

    state->setSelectedBackdropIndex(5);
    EXPECT_EQ(outline(0).alpha(), 0);
    EXPECT_EQ(outline(1).alpha(), 0);
    EXPECT_TRUE(itemProperty(find(stage->child("largeBackdrop"), "placeholder"), "visible").toBool());
    stage->grab("picker-out-of-range");
}

TEST_F(MediaPageViewTest, FavouriteButtonShowsTheAnswer)
{
    auto stage = open(series());
    ASSERT_NE(stage->root(), nullptr);
    ASSERT_TRUE(loaded(*stage));
    EXPECT_EQ(itemProperty(stage->child("favoriteButton"), "symbol").toString(), "heart");

    stage->key(Qt::Key_Up);
    stage->key(Qt::Key_Right);
    EXPECT_TRUE(stage->focusWithin("favoriteButton"));
    stage->key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil(
        [&] { return itemProperty(stage->child("favoriteButton"), "symbol").toString() == "heart.fill"; }));
    EXPECT_EQ(itemProperty(stage->child("favoriteButton"), "symbolColor").value<QColor>(), QColor("red"));
    stage->grab("favourite");
}

// The pages the router opens fill as their fade-in starts: the remote's keys pressed while it
// runs find the rows they move to, as they would a moment later. A page covered by another
// and shown again is scrolled where it was, its focused row in view. The fades run by hand,
// so each key lands a third of the way in whatever the machine's load.
TEST_F(MediaPageViewTest, RoutedPagesTakeTheArrowsWhileTheyFadeInAndComeBackAsTheyWere)
{
    ManualAnimationDriver fade;
    RootTabs::shared().clearPages();
    RootTabs::shared().registerPage(RootTab::home, stubPage());
    RouteDestinations::shared().clear();
    registerDetailPages(RouteDestinations::shared());
    TabViewModel::shared().tab()->setSelectedTabIndex(RootTab::home);
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&network);
    QQuickWindow window;
    const std::unique_ptr<QQuickItem> root =
        showOnBackStage(engine, window, {}, "MobileRootPage { focus: true }");
    ASSERT_TRUE(root);
    QQuickItem* stack = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        stack = findItem(root.get(), "stack_home");
        return stack && itemProperty(stack, "currentItem").value<QQuickItem*>();
    }));
    auto* router = qobject_cast<RouterHolder*>(itemProperty(stack, "router").value<QObject*>());
    ASSERT_TRUE(router);
    const auto focusedIn = [&](const char* name) {
        for (QQuickItem* item = window.activeFocusItem(); item; item = item->parentItem()) {
            if (item->objectName() == QLatin1String(name))
                return true;
        }
        return false;
    };
    const auto midFade = [&] {
        fade.run(160);
        return itemProperty(stack, "busy").toBool();
    };

    // A season: the episodes the detail page handed over are there from the start.
    ORVXMediaModel season = detailItem("se1", "Season");
    season.seriesId = "tv";
    router->navigate(QVariant::fromValue(SeasonPageArgs(season, detailItems({"e1", "e2", "e3"}))));
    ASSERT_TRUE(midFade());
    QTest::keyClick(&window, Qt::Key_Down);
    QQuickItem* episodes = findItem(root.get(), "episodeList");
    ASSERT_TRUE(episodes);
    EXPECT_EQ(itemProperty(episodes, "currentIndex").toInt(), 1);
    fade.run(600);
    EXPECT_TRUE(focusedIn("episodeList"));
    EXPECT_EQ(itemProperty(episodes, "currentIndex").toInt(), 1);
    QTest::keyClick(&window, Qt::Key_Escape);
    fade.run(600);
    ASSERT_EQ(router->depth(), 0);

    // A film: the similar items the server answers come during the fade, and Down walks from
    // the header past the cast to them.
    ORVXMediaModel film = series();
    film.id = "m1";
    film.type = "Movie";
    facade->lists.insert("similar:m1", detailItems({"s1", "s2"}, "Movie"));
    router->navigate(QVariant::fromValue(MediaItem(film)));
    ASSERT_TRUE(midFade());
    ASSERT_TRUE(focusedIn("header"));
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_TRUE(focusedIn("actorRow"));
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_TRUE(focusedIn("similarRow"));
    fade.run(600);
    EXPECT_TRUE(focusedIn("similarRow"));

    // Covered by the page of a similar item and back: the row is where it was, in view.
    QQuickItem* scroll = findItem(itemProperty(stack, "currentItem").value<QQuickItem*>(), "scroll");
    ASSERT_TRUE(scroll);
    const qreal scrolled = itemProperty(scroll, "contentY").toReal();
    EXPECT_GT(scrolled, 0);
    QTest::keyClick(&window, Qt::Key_Return);
    fade.run(600);
    ASSERT_EQ(router->depth(), 2);
    // Hidden now, the page under it is laid out again before the next frames.
    int frames = 0;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&] { ++frames; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] {
        window.update();
        return frames >= 2;
    }));
    QTest::keyClick(&window, Qt::Key_Escape);
    fade.run(160);
    EXPECT_TRUE(focusedIn("similarRow"));
    EXPECT_EQ(itemProperty(scroll, "contentY").toReal(), scrolled);
    fade.run(600);
    EXPECT_EQ(itemProperty(scroll, "contentY").toReal(), scrolled);
}

// A server on 127.0.0.1 that takes every connection and never answers.
class SilentServer
{
public:
    SilentServer()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                held_.append(socket);
        });
        server_.listen(QHostAddress::LocalHost);
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    qsizetype connections() const { return held_.size(); }

private:
    QTcpServer server_;
    QList<QTcpSocket*> held_;
};

// A port of 127.0.0.1 nothing listens on.
QString refusingAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// The detail page's play asks the real server facade, here of a server that does not answer.
TEST_F(MediaPageViewTest, APlayWaitingForTheServerShowsItAndBackGivesItUp)
{
    ORVXMediaModel film = detailItem("m1");
    film.userData = ORVXMediaUserData{.playbackPositionTicks = 53};
    auto stage = open(film);
    ASSERT_NE(stage->root(), nullptr);
    ASSERT_TRUE(loaded(*stage));
    MediaPageState& state = *stateOf(*stage);
    EXPECT_TRUE(stage->focusWithin("playButton"));

    // The registry holds the facade weakly; the test keeps it.
    std::shared_ptr<IApiCompat> serverFacade;
    const auto useServer = [&](const QString& address) {
        BeanContainer::shared().removeAllBeans<IApiCompat>();
        serverFacade = makeServerApiCompat(SiteModel::SiteType::jellyfin,
                                           {{"url", address}, {"uid", "u1"}, {"token", "t"}});
        BeanContainer::shared().setBean<IApiCompat>(serverFacade);
    };

    SilentServer silent;
    useServer(silent.address());
    // Escape, or the remote's Back, gives the waiting play up.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key);
        stage->key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return state.isStarting() && silent.connections() > 0; }));
        QQuickItem* loading = stage->child<QQuickItem>("pageLoadingOverlay");
        ASSERT_NE(loading, nullptr);
        EXPECT_TRUE(itemProperty(loading, "active").toBool());
        EXPECT_TRUE(itemProperty(stage->child("refreshButton"), "loading").toBool());
        stage->grab("play-waiting");
        stage->key(key);
        EXPECT_FALSE(state.isStarting());
        EXPECT_FALSE(itemProperty(loading, "active").toBool());
        EXPECT_FALSE(MobileVideoPlayerHelper::shared().isLaunching("m1"));
        EXPECT_TRUE(navigator.pushed.isEmpty());
        EXPECT_TRUE(stage->focusWithin("playButton"));
    }

    useServer(refusingAddress());
    stage->key(Qt::Key_Return);
    QQuickItem* card = stage->child<QQuickItem>("playFailureCard");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }));
    EXPECT_FALSE(state.isStarting());
    EXPECT_EQ(itemProperty(stage->child("failureReason"), "text").toString(),
              QCoreApplication::translate("PlaybackFailureText", "The server refused the connection."));
    EXPECT_TRUE(stage->focusWithin("failureBack"));
    stage->grab("play-refused");
    stage->key(Qt::Key_Return);
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(stage->focusWithin("playButton"));
    // The remote's Back closes the card as its button does, and stays on the page.
    stage->key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }));
    EXPECT_TRUE(stage->focusWithin("failureBack"));
    stage->key(Qt::Key_Back);
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(stage->focusWithin("playButton"));
    BeanContainer::shared().removeAllBeans<IApiCompat>();
}

// A series whose second season the server would not give whole says so low on the page while
// that season's tab is open, and the remote stays where it was.
TEST_F(MediaPageViewTest, ASeriesNotWholeSaysSoLowOnThePage)
{
    stockSeries();
    facade->gaps["episodes:tv/se2"].cutAtCap = true;
    auto stage = open(series());
    ASSERT_NE(stage->root(), nullptr);
    ASSERT_TRUE(loaded(*stage));
    MediaPageState* state = stateOf(*stage);
    auto* notice = stage->child<QQuickItem>("listNotice");
    ASSERT_NE(notice, nullptr);
    ManualClock clock;
    notice->setProperty("clock", QVariant::fromValue<QObject*>(&clock));

    // The seasons' row tells of the season that is not whole, for as long as the page shows.
    ASSERT_TRUE(waitUntil([&] { return itemProperty(notice, "isShowing").toBool(); }));
    EXPECT_EQ(state->listNotice(), "Only the first 1 items of this list are shown.");
    EXPECT_TRUE(stage->focusWithin("playButton"));
    clock.advanceTo(600);
    EXPECT_TRUE(itemProperty(notice, "isShowing").toBool());
    // The rows scroll above the card, none of them under it.
    QQuickItem* card = findItem(notice, QStringLiteral("hudCard"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return card->height() > 0; }));
    auto* scroll = stage->child<QQuickItem>("scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        return scroll->mapToScene(QPointF(0, scroll->height())).y() <= card->mapToScene(QPointF()).y();
    }));
    // Once the card has slid in.
    waitUntil([] { return false; }, std::chrono::milliseconds(600));
    stage->grab("series-not-whole");

    // The whole first season's tab shows none; the second's shows it again.
    state->setTabIdx(1);
    EXPECT_TRUE(waitUntil([&] { return !itemProperty(notice, "isShowing").toBool(); }));
    state->setTabIdx(2);
    EXPECT_TRUE(waitUntil([&] { return itemProperty(notice, "isShowing").toBool(); }));
    state->clearListNotice();
    EXPECT_FALSE(itemProperty(notice, "isShowing").toBool());
}

class SeasonPageViewTest : public MediaPageViewTest
{};

TEST_F(SeasonPageViewTest, ShowsEpisodesAndPlaysTheChosenOne)
{
    ORVXMediaModel season = detailItem("se1", "Season");
    season.seriesId = "tv";
    season.seasonName = "Season 1";
    MediaList handed = detailItems({"e1", "e2"});
    for (ORVXMediaModel& episode : handed) {
        episode.overview = "A storm cuts the island off.";
        episode.image = std::make_shared<ORVXImageModel>();
        episode.image->primary = address("/backdrop2.png");
    }
    MediaList answer = handed;
    answer.append(detailItem("e3", "Episode"));
    facade->lists.insert("episodes:tv/se1", answer);

    PageStage stage("SeasonPage.qml",
                    QVariantMap{{"args", QVariant::fromValue(SeasonPageArgs(season, handed))}}, &network);
    ASSERT_NE(stage.root(), nullptr);
    auto* state = stage.child<SeasonPageState>("seasonPageState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(itemProperty(stage.child("title"), "text").toString(), "Season 1");
    EXPECT_TRUE(waitUntil([&] { return countOf(stage.child("episodeList")) == 3; }));
    QStringList played;
    state->setLauncher([&](const ORVXMediaModel& item) { played.append(item.id.value_or("?")); });

    EXPECT_TRUE(stage.focusWithin("episodeList"));
    // The first row, grown with its ring, is seen whole below the title bar.
    EXPECT_EQ(cutFocusRings(*stage.window()), "");
    stage.key(Qt::Key_Down);
    stage.key(Qt::Key_Return);
    EXPECT_EQ(played, QStringList{"e2"});
    stage.grab("season");

    // Up from the first row reaches Refresh.
    stage.key(Qt::Key_Up);
    stage.key(Qt::Key_Up);
    EXPECT_TRUE(stage.focusWithin("refreshButton"));
}

// A season the server would not give whole says so low on the page for as long as the list
// shows, here after a refresh lost a page; the list ends above the card, so the remote's row,
// walked to the last, is seen whole.
TEST_F(SeasonPageViewTest, ASeasonNotWholeSaysSoLowOnThePageForAsLongAsItShows)
{
    ORVXMediaModel season = detailItem("se1", "Season");
    season.seriesId = "tv";
    season.seasonName = "Season 1";
    QStringList ids;
    for (int i = 0; i < 12; ++i)
        ids.append(QStringLiteral("e%1").arg(i));
    facade->lists.insert("episodes:tv/se1", detailItems(ids));

    PageStage stage("SeasonPage.qml", QVariantMap{{"args", QVariant::fromValue(SeasonPageArgs(season, {}))}},
                    &network);
    ASSERT_NE(stage.root(), nullptr);
    auto* state = stage.child<SeasonPageState>("seasonPageState");
    ASSERT_NE(state, nullptr);
    auto* notice = stage.child<QQuickItem>("listNotice");
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(waitUntil([&] { return countOf(stage.child("episodeList")) == 12 && !state->isLoading(); }));
    EXPECT_FALSE(itemProperty(notice, "isShowing").toBool());
    ManualClock clock;
    notice->setProperty("clock", QVariant::fromValue<QObject*>(&clock));

    facade->gaps["episodes:tv/se1"].partMissing = true;
    state->refreshPressed();
    ASSERT_TRUE(waitUntil([&] { return itemProperty(notice, "isShowing").toBool(); }));
    EXPECT_EQ(state->listNotice(), "Part of this list could not be loaded. Refresh to try again.");
    EXPECT_EQ(countOf(stage.child("episodeList")), 12);
    EXPECT_TRUE(stage.focusWithin("episodeList"));

    // Long past the time a passing message shows.
    clock.advanceTo(600);
    EXPECT_TRUE(itemProperty(notice, "isShowing").toBool());
    EXPECT_FALSE(state->listNotice().isEmpty());

    QQuickItem* card = findItem(notice, QStringLiteral("hudCard"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return card->height() > 0; }));
    const qreal cardTop = card->mapToScene(QPointF()).y();
    auto* list = stage.child<QQuickItem>("episodeList");
    EXPECT_LE(list->mapToScene(QPointF(0, list->height())).y(), cardTop);
    for (int row = 1; row < ids.size(); ++row)
        stage.key(Qt::Key_Down);
    EXPECT_EQ(itemProperty(list, "currentIndex").toInt(), ids.size() - 1);
    // Its row, grown with its ring, is seen whole within the list, so above the card.
    EXPECT_EQ(cutFocusRings(*stage.window()), "");
    auto* row = itemProperty(list, "currentItem").value<QQuickItem*>();
    ASSERT_NE(row, nullptr);
    EXPECT_LE(row->mapToScene(QPointF(0, row->height())).y(), cardTop);
    EXPECT_TRUE(stage.focusWithin("episodeList"));
    // Once the list has settled.
    waitUntil([] { return false; }, std::chrono::milliseconds(600));
    stage.grab("season-not-whole");

    state->clearListNotice();
    EXPECT_FALSE(itemProperty(notice, "isShowing").toBool());
}

// The player takes the whole screen, so the page under it grows by the tab bar's height; when
// it closes after episodes that followed one another, the remote goes to the last one played,
// further down. Back on the page, that row is seen whole.
TEST_F(SeasonPageViewTest, TheEpisodePlayedLastIsSeenWholeAfterBack)
{
    ORVXMediaModel season = detailItem("se1", "Season");
    season.seriesId = "tv";
    QStringList ids;
    for (int i = 0; i < 12; ++i)
        ids.append(QStringLiteral("e%1").arg(i));
    facade->lists.insert("episodes:tv/se1", detailItems(ids));
    PageStage stage("SeasonPage.qml",
                    QVariantMap{{"args", QVariant::fromValue(SeasonPageArgs(season, detailItems(ids)))}},
                    &network);
    ASSERT_NE(stage.root(), nullptr);
    auto* list = stage.child<QQuickItem>("episodeList");
    ASSERT_TRUE(waitUntil([&] { return countOf(list) == 12; }));
    ASSERT_TRUE(stage.focusWithin("episodeList"));
    // The tab's stack below the tab bar, as in the app.
    const qreal height = 920;
    stage.root()->setHeight(height);
    for (int row = 0; row < 3; ++row)
        stage.key(Qt::Key_Down);
    ASSERT_EQ(cutFocusRings(*stage.window()), "");

    stage.root()->setHeight(height + 160);
    MobileVideoPlayerHelper::shared().announcePlayerClosed(QStringLiteral("e5"));
    ASSERT_TRUE(waitUntil([&] { return itemProperty(list, "currentIndex").toInt() == 5; }));
    EXPECT_EQ(cutFocusRings(*stage.window()), "") << "under the player";
    stage.root()->setHeight(height);
    EXPECT_EQ(cutFocusRings(*stage.window()), "") << "back on the page";
    stage.grab("season-back");
}

TEST_F(SeasonPageViewTest, EpisodeRowPlaysAndNeverAsksTheServer)
{
    ORVXMediaModel item = series();
    facade->lists.insert("seasons:tv", detailItems({"se1"}, "Season"));
    facade->lists.insert("episodes:tv/se1", detailItems({"e1", "e2"}));
    auto stage = open(item);
    ASSERT_TRUE(loaded(*stage));
    RecordingLauncher launcher;
    stage->root()->setProperty("launcher", QVariant::fromValue(static_cast<QObject*>(&launcher)));
    const QStringList asked = facade->calls;
    stateOf(*stage)->setTabIdx(1);
    EXPECT_TRUE(waitUntil([&] { return countOf(stage->child("seasonEpisodes")) == 2; }));
    stateOf(*stage)->setTabIdx(0);
    stateOf(*stage)->setTabIdx(1);

    // Down from the header passes the cast and the tabs to the episode row.
    for (int row = 0; row < 3; ++row)
        stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focusWithin("seasonEpisodes"));
    stage->key(Qt::Key_Right);
    stage->key(Qt::Key_Return);
    EXPECT_EQ(launcher.played, QStringList{"e2"});
    EXPECT_EQ(facade->calls, asked);
    stage->grab("series-episode-row");
}

} // namespace

#include "moc_RecordingLauncher.cpp"
