// The root tab page offscreen: the tab table per device class and position, each tab's stack
// following its router, and a walk with the remote's keys over tabs, into a page and back.

#include "player/INavigator.h"
#include "player/TabBarVisibility.h"
#include "server/ServerReachability.h"
#include "shell/AppTheme.h"
#include "shell/Navigator.h"
#include "shell/PageBackground.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"
#include "shell/RouterHolder.h"
#include "support/BackStage.h"
#include "support/ManualAnimationDriver.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

struct RootAlbumArgs
{
    QString id;
    friend bool operator==(const RootAlbumArgs&, const RootAlbumArgs&) = default;
};

} // namespace

Q_DECLARE_METATYPE(RootAlbumArgs)

using namespace orvane;

namespace {

const QUrl stubPage = test::stubPage();

QVariant read(QObject* object, const char* property)
{
    return QQmlProperty::read(object, QString::fromLatin1(property));
}

// The root page on a 1920×1080 stage, with stub pages registered for the tabs and routes.
class RootPage
{
public:
    // Unless `shown` is false, the window is shown and active when made.
    explicit RootPage(const QByteArray& rootProperties = {}, bool shown = true)
    {
        RootTabs& tabs = RootTabs::shared();
        tabs.clearPages();
        for (RootTab tab : {RootTab::home, RootTab::star, RootTab::account, RootTab::history, RootTab::drive,
                            RootTab::live, RootTab::download, RootTab::setting, RootTab::search})
            tabs.registerPage(tab, stubPage);
        RouteDestinations& routes = RouteDestinations::shared();
        routes.clear();
        routes.add(QMetaType::fromType<RootAlbumArgs>(), [](const QVariant& value) {
            return RoutePage{stubPage,
                             {{QStringLiteral("label"), QStringLiteral("album")},
                              {QStringLiteral("albumId"), value.value<RootAlbumArgs>().id}},
                             true};
        });
        routes.add(QMetaType::fromType<QString>(), [](const QVariant& value) {
            return RoutePage{stubPage,
                             {{QStringLiteral("label"), QStringLiteral("player")},
                              {QStringLiteral("videoURL"), value.toString()}},
                             false};
        });

        const QByteArray body =
            "  MobileRootPage { objectName: 'root'; focus: true; " + rootProperties + " }";
        root_ = shown ? test::showOnBackStage(engine_, window_, {}, body)
                      : test::makeOnBackStage(engine_, window_, {}, body);
    }

    QQuickItem* page() const { return child("root"); }
    QQmlEngine& engine() { return engine_; }
    QQuickWindow& window() { return window_; }

    QQuickItem* child(const QString& name) const { return test::findItem(root_.get(), name); }
    QList<QQuickItem*> all(const QString& name) const { return test::findItems(root_.get(), name); }

    RouterHolder* router(const QString& tab) const
    {
        QQuickItem* slot = child(QStringLiteral("tabSlot_") + tab);
        return slot ? qobject_cast<RouterHolder*>(read(slot, "router").value<QObject*>()) : nullptr;
    }

    // The page on top of a tab's stack once its transition ended.
    QQuickItem* top(const QString& tab) const
    {
        QQuickItem* stack = nullptr;
        QQuickItem* item = nullptr;
        test::waitUntil([&] {
            stack = child(QStringLiteral("stack_") + tab);
            item = stack ? qvariant_cast<QQuickItem*>(read(stack, "currentItem")) : nullptr;
            return item && !read(stack, "busy").toBool();
        });
        return item;
    }

    void key(int key) { QTest::keyClick(&window_, static_cast<Qt::Key>(key)); }
    // Whether the tab's stack is in the middle of a push or a pop.
    bool fading(const QString& tab) const
    {
        QQuickItem* stack = child(QStringLiteral("stack_") + tab);
        return stack && read(stack, "busy").toBool();
    }
    // Whether an item of that name is on the screen.
    bool shown(const QString& name) const
    {
        const auto items = all(name);
        return std::any_of(items.begin(), items.end(), [](QQuickItem* item) { return item->isVisible(); });
    }
    // Lets slides and fades end.
    void settle()
    {
        test::waitUntil([] { return false; }, std::chrono::milliseconds(700));
    }

    bool focused(const QString& name) const
    {
        // Every tab's root page has rows of the same names: any of them will do.
        return test::waitUntil([&] {
            const auto items = all(name);
            return std::any_of(items.begin(), items.end(),
                               [](QQuickItem* item) { return item->hasActiveFocus(); });
        });
    }

    QStringList tabNames() const
    {
        QStringList names;
        QVariant rows = read(page(), "tabs");
        if (rows.canConvert<QJSValue>())
            rows = rows.value<QJSValue>().toVariant();
        for (const QVariant& row : rows.toList())
            names.append(row.toMap().value(QStringLiteral("tab")).toString());
        return names;
    }

    void grab(const char* name)
    {
        test::grabScreen(window_, QStringLiteral("shell-") + QString::fromLatin1(name));
    }

private:
    QQuickWindow window_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> root_;
};

TEST(RootTabTable, TabsFollowTheDeviceClassInTableOrder)
{
    RootTabs& tabs = RootTabs::shared();
    tabs.clearPages();
    for (const RootTabs::Row& row : RootTabs::rows())
        tabs.registerPage(row.tab, stubPage);
    struct Case
    {
        qint64 device;
        QStringList shown;
    };
    const Case cases[] = {
        {RootTabs::tv,
         {"home", "star", "account", "history", "drive", "live", "download", "setting", "search"}},
        {RootTabs::phone, {"home", "star", "account", "setting"}},
        {RootTabs::pad, {"home", "star", "account", "history", "drive", "live", "setting", "search"}},
        {RootTabs::mac, {"home", "star", "account", "history", "drive", "live", "setting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        QStringList shown;
        for (const QVariant& row : tabs.tabs(c.device))
            shown.append(row.toMap().value(QStringLiteral("tab")).toString());
        EXPECT_EQ(shown, c.shown);
    }
    // A tab whose page no module registered is left out.
    tabs.clearPages();
    tabs.registerPage(RootTab::home, stubPage);
    EXPECT_EQ(tabs.tabs(RootTabs::tv).size(), 1);
}

TEST(RootPageView, EachStackShowsItsRootPageAndTheRoutedPages)
{
    RootPage stage;
    ASSERT_TRUE(stage.page());
    EXPECT_EQ(stage.tabNames().size(), 9);
    RouterHolder* home = stage.router(QStringLiteral("home"));
    ASSERT_TRUE(home);
    // The stack shown is the current navigator.
    EXPECT_EQ(currentNavigator().get(), home->navigator());
    ASSERT_TRUE(stage.top(QStringLiteral("home")));
    stage.grab("root-top-bar");

    home->navigate(QVariant::fromValue(RootAlbumArgs{QStringLiteral("a7")}));
    QQuickItem* album = stage.top(QStringLiteral("home"));
    ASSERT_TRUE(album);
    EXPECT_EQ(read(album, "label").toString(), u"album");
    EXPECT_EQ(read(album, "albumId").toString(), u"a7");
    EXPECT_EQ(qvariant_cast<QObject*>(read(album, "navigator")), home->navigator());
    EXPECT_TRUE(album->findChild<QQuickItem*>(QStringLiteral("materialBackground")));
    stage.grab("pushed-album");

    home->navigate(QStringLiteral("http://127.0.0.1/v.mkv"));
    QQuickItem* player = stage.top(QStringLiteral("home"));
    ASSERT_TRUE(player);
    EXPECT_EQ(read(player, "videoURL").toString(), u"http://127.0.0.1/v.mkv");
    EXPECT_FALSE(player->findChild<QQuickItem*>(QStringLiteral("materialBackground")));
}

// The window's first frame waits for no stack: before it the root page holds its tab bar
// alone. A tab's stack comes when the tab first shows after that frame, or at once with a page
// routed to the tab.
TEST(RootPageView, AStackComesWithItsTabAfterTheFirstFrameOrWithARoutedPage)
{
    RootPage stage({}, false);
    ASSERT_TRUE(stage.page());
    EXPECT_TRUE(stage.child(QStringLiteral("tabBar")));
    EXPECT_TRUE(stage.all(QStringLiteral("stack_home")).isEmpty());
    EXPECT_EQ(qvariant_cast<QQuickItem*>(read(stage.page(), "currentStack")), nullptr);

    // The home tab is shown: its router is the current navigator already.
    RouterHolder* home = stage.router(QStringLiteral("home"));
    ASSERT_TRUE(home);
    EXPECT_EQ(currentNavigator().get(), home->navigator());
    home->navigate(QVariant::fromValue(RootAlbumArgs{QStringLiteral("a3")}));
    QQuickItem* stack = stage.child(QStringLiteral("stack_home"));
    ASSERT_TRUE(stack);
    EXPECT_EQ(read(stack, "depth").toInt(), 2);
    EXPECT_EQ(read(qvariant_cast<QQuickItem*>(read(stack, "currentItem")), "label").toString(), u"album");
    EXPECT_EQ(qvariant_cast<QQuickItem*>(read(stage.page(), "currentStack")), stack);

    stage.window().show();
    QQuickItem* album = stage.top(QStringLiteral("home"));
    ASSERT_TRUE(album);
    EXPECT_EQ(read(album, "label").toString(), u"album");
    EXPECT_EQ(read(stack, "depth").toInt(), 2);
    EXPECT_TRUE(stage.all(QStringLiteral("stack_star")).isEmpty());

    QMetaObject::invokeMethod(stage.page(), "selectTab", Q_ARG(QVariant, 1));
    QQuickItem* star = stage.top(QStringLiteral("star"));
    ASSERT_TRUE(star);
    EXPECT_EQ(read(stage.child(QStringLiteral("stack_star")), "depth").toInt(), 1);
    EXPECT_EQ(qvariant_cast<QObject*>(read(star, "navigator")),
              stage.router(QStringLiteral("star"))->navigator());
    // The tab state is shared: the next stage starts at home again.
    QMetaObject::invokeMethod(stage.page(), "selectTab", Q_ARG(QVariant, 0));
}

TEST(RootPageView, TheMaterialUnderARoutedPageIsLeftOutWhileThePageHidesIt)
{
    RootPage stage;
    ASSERT_TRUE(stage.page());
    RouterHolder* home = stage.router(QStringLiteral("home"));
    ASSERT_TRUE(home);
    home->navigate(QVariant::fromValue(RootAlbumArgs{QStringLiteral("a7")}));
    QQuickItem* album = stage.top(QStringLiteral("home"));
    ASSERT_TRUE(album);
    auto* material = album->findChild<QQuickItem*>(QStringLiteral("materialBackground"));
    ASSERT_TRUE(material);
    // While the page fades in or out, the material shows through it as before.
    const struct
    {
        bool opaque;
        qreal opacity;
        bool shown;
    } cases[] = {{false, 1, true}, {true, 1, false}, {true, 0.5, true}, {false, 0.5, true}, {true, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "opaque " << c.opaque << ", opacity " << c.opacity);
        album->setProperty("backgroundOpaque", c.opaque);
        album->setOpacity(c.opacity);
        EXPECT_EQ(material->isVisible(), c.shown);
    }
}

TEST(RootPageView, ARemoteWalkOverTabsIntoAPageAndBack)
{
    RootPage stage;
    ASSERT_TRUE(stage.page());
    ASSERT_TRUE(stage.focused(QStringLiteral("tabBar")));

    stage.key(Qt::Key_Right);
    EXPECT_EQ(read(stage.page(), "currentIndex").toInt(), 1);
    EXPECT_EQ(currentNavigator().get(), stage.router(QStringLiteral("star"))->navigator());
    stage.key(Qt::Key_Left);
    EXPECT_EQ(read(stage.page(), "currentIndex").toInt(), 0);
    EXPECT_EQ(currentNavigator().get(), stage.router(QStringLiteral("home"))->navigator());

    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focused(QStringLiteral("page_row0")));
    stage.key(Qt::Key_Right);
    ASSERT_TRUE(stage.focused(QStringLiteral("page_row1")));
    stage.grab("page-focused");

    // Enter pushes the player through the page's navigator; Escape pops back to the row.
    stage.key(Qt::Key_Return);
    QQuickItem* player = stage.top(QStringLiteral("home"));
    ASSERT_TRUE(player);
    EXPECT_EQ(read(player, "videoURL").toString(), u"http://127.0.0.1/v1.mkv");
    ASSERT_TRUE(stage.focused(QStringLiteral("player_row0")));
    // The player hides the bar: Up stays with the page, so no Left or Right switches tabs
    // unseen.
    TabBarVisibility::shared()->setVisible(false);
    stage.key(Qt::Key_Up);
    EXPECT_TRUE(stage.focused(QStringLiteral("player_row0")));
    EXPECT_FALSE(stage.child(QStringLiteral("tabBar"))->hasActiveFocus());
    EXPECT_EQ(read(stage.page(), "currentIndex").toInt(), 0);
    TabBarVisibility::shared()->setVisible(true);
    stage.key(Qt::Key_Escape);
    ASSERT_TRUE(stage.top(QStringLiteral("home")));
    EXPECT_EQ(stage.router(QStringLiteral("home"))->depth(), 0);
    ASSERT_TRUE(stage.focused(QStringLiteral("page_row1")));

    // Up from the page's top row returns to the bar.
    stage.key(Qt::Key_Up);
    EXPECT_TRUE(stage.focused(QStringLiteral("tabBar")));
}

// While a page is on top (the player), the remote stays with it: a page under it that takes
// the focus (a list read again refocusing its card, a page restoring its own focus) gives it
// back, and the page that comes back after Escape has it where it was when it was covered.
TEST(RootPageView, ThePageOnTopKeepsTheRemoteAndThePageBelowGetsItBackWhereItWas)
{
    for (const char* thief : {"page_row0", "page_page"}) {
        SCOPED_TRACE(thief);
        RootPage stage;
        ASSERT_TRUE(stage.page());
        ASSERT_TRUE(stage.focused(QStringLiteral("tabBar")));
        stage.key(Qt::Key_Down);
        ASSERT_TRUE(stage.focused(QStringLiteral("page_row0")));
        stage.key(Qt::Key_Right);
        ASSERT_TRUE(stage.focused(QStringLiteral("page_row1")));
        stage.key(Qt::Key_Return);
        ASSERT_TRUE(stage.focused(QStringLiteral("player_row0")));
        TabBarVisibility::shared()->setVisible(false);

        QQuickItem* below = stage.child(QString::fromLatin1(thief));
        ASSERT_NE(below, nullptr);
        below->forceActiveFocus();
        EXPECT_TRUE(stage.focused(QStringLiteral("player_row0")));
        EXPECT_FALSE(below->hasActiveFocus());
        // Keys reach the player, not the page under it.
        stage.key(Qt::Key_Right);
        EXPECT_TRUE(stage.focused(QStringLiteral("player_row1")));

        stage.key(Qt::Key_Escape);
        TabBarVisibility::shared()->setVisible(true);
        ASSERT_TRUE(test::waitUntil([&] { return stage.router(QStringLiteral("home"))->depth() == 0; }));
        EXPECT_TRUE(stage.focused(QStringLiteral("page_row1")));
    }
}

// Keys pressed while the router's fade runs belong to the page coming in, from a tab's own
// page and from a page over it: Back leaves it at once, an arrow moves its focus. The fades
// run by hand here, so each key lands a third of the way in whatever the machine's load.
TEST(RootPageView, KeysPressedWhileAPageFadesInReachIt)
{
    struct Case
    {
        const char* from;
        bool deeper;
        const char* page;
        const char* row;
    };
    const Case cases[] = {
        {"the tab's page", false, "page_page", "page_row1"},
        {"a page over it", true, "page_album", "album_row1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        test::ManualAnimationDriver fade;
        RootPage stage;
        ASSERT_TRUE(stage.page());
        ASSERT_TRUE(stage.focused(QStringLiteral("tabBar")));
        RouterHolder* home = stage.router(QStringLiteral("home"));
        ASSERT_TRUE(home);
        stage.key(Qt::Key_Down);
        ASSERT_TRUE(stage.focused(QStringLiteral("page_row0")));
        if (c.deeper) {
            home->navigate(QVariant::fromValue(RootAlbumArgs{QStringLiteral("a3")}));
            fade.run(600);
            ASSERT_TRUE(stage.focused(QStringLiteral("album_row0")));
        }
        stage.key(Qt::Key_Right);
        ASSERT_TRUE(stage.focused(QString::fromLatin1(c.row)));
        const int depth = home->depth();

        // Enter opens the player; Back a third of the way into its fade closes it.
        stage.key(Qt::Key_Return);
        fade.run(160);
        QQuickItem* player = stage.child(QStringLiteral("page_player"));
        ASSERT_TRUE(player);
        ASSERT_TRUE(stage.fading(QStringLiteral("home")));
        EXPECT_GT(player->opacity(), 0.0);
        EXPECT_LT(player->opacity(), 1.0);
        stage.key(Qt::Key_Escape);
        EXPECT_EQ(home->depth(), depth);
        EXPECT_TRUE(stage.focused(QString::fromLatin1(c.row)));
        fade.run(600);
        QQuickItem* back = stage.top(QStringLiteral("home"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->objectName(), QString::fromLatin1(c.page));
        EXPECT_TRUE(back->isVisible());
        EXPECT_EQ(back->opacity(), 1.0);
        EXPECT_FALSE(stage.shown(QStringLiteral("page_player")));
        EXPECT_TRUE(stage.focused(QString::fromLatin1(c.row)));

        // Again; now Right a third of the way in moves the focus on the player.
        stage.key(Qt::Key_Return);
        fade.run(160);
        ASSERT_TRUE(stage.fading(QStringLiteral("home")));
        ASSERT_TRUE(stage.focused(QStringLiteral("player_row0")));
        stage.key(Qt::Key_Right);
        EXPECT_TRUE(stage.focused(QStringLiteral("player_row1")));
        fade.run(600);
        EXPECT_EQ(stage.top(QStringLiteral("home")), stage.child(QStringLiteral("page_player")));
        EXPECT_TRUE(stage.focused(QStringLiteral("player_row1")));
        EXPECT_EQ(home->depth(), depth + 1);
    }
}

// Back pressed again while the page it left fades out goes back once more, to the row that
// opened the first page.
TEST(RootPageView, BackWhileAPageFadesOutGoesBackAgain)
{
    test::ManualAnimationDriver fade;
    RootPage stage;
    ASSERT_TRUE(stage.page());
    ASSERT_TRUE(stage.focused(QStringLiteral("tabBar")));
    RouterHolder* home = stage.router(QStringLiteral("home"));
    ASSERT_TRUE(home);
    stage.key(Qt::Key_Down);
    stage.key(Qt::Key_Right);
    ASSERT_TRUE(stage.focused(QStringLiteral("page_row1")));
    home->navigate(QVariant::fromValue(RootAlbumArgs{QStringLiteral("a4")}));
    fade.run(600);
    ASSERT_TRUE(stage.focused(QStringLiteral("album_row0")));
    stage.key(Qt::Key_Return);
    fade.run(600);
    ASSERT_TRUE(stage.focused(QStringLiteral("player_row0")));
    ASSERT_EQ(home->depth(), 2);

    stage.key(Qt::Key_Escape);
    fade.run(160);
    ASSERT_TRUE(stage.fading(QStringLiteral("home")));
    EXPECT_TRUE(stage.focused(QStringLiteral("album_row0")));
    stage.key(Qt::Key_Escape);
    EXPECT_EQ(home->depth(), 0);
    fade.run(600);
    QQuickItem* back = stage.top(QStringLiteral("home"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->objectName(), u"page_page");
    EXPECT_EQ(back->opacity(), 1.0);
    EXPECT_FALSE(stage.shown(QStringLiteral("page_player")));
    EXPECT_FALSE(stage.shown(QStringLiteral("page_album")));
    EXPECT_TRUE(stage.focused(QStringLiteral("page_row1")));
    // The remote works on from there.
    stage.key(Qt::Key_Left);
    EXPECT_TRUE(stage.focused(QStringLiteral("page_row0")));
}

// A tab's page is made the first time the tab shows and kept from then on; a page routed to a
// tab not shown yet goes over the tab's own page.
TEST(RootPageView, EachTabsPageIsMadeOnItsFirstShowAndKept)
{
    RootPage stage;
    ASSERT_TRUE(stage.page());
    ASSERT_TRUE(stage.focused(QStringLiteral("tabBar")));
    const auto depth = [&](const char* tab) {
        return read(stage.child(QStringLiteral("stack_") + QLatin1String(tab)), "depth").toInt();
    };
    ASSERT_TRUE(stage.top(QStringLiteral("home")));
    for (const char* tab : {"star", "account", "history", "live", "setting", "search"})
        EXPECT_EQ(depth(tab), 0) << tab;

    stage.key(Qt::Key_Right);
    QQuickItem* star = stage.top(QStringLiteral("star"));
    ASSERT_TRUE(star);
    EXPECT_EQ(depth("star"), 1);
    EXPECT_EQ(qvariant_cast<QObject*>(read(star, "navigator")),
              stage.router(QStringLiteral("star"))->navigator());
    stage.key(Qt::Key_Left);
    stage.key(Qt::Key_Right);
    EXPECT_EQ(stage.top(QStringLiteral("star")), star);
    EXPECT_EQ(depth("star"), 1);

    RouterHolder* search = stage.router(QStringLiteral("search"));
    ASSERT_TRUE(search);
    search->navigate(QVariant::fromValue(RootAlbumArgs{QStringLiteral("a9")}));
    QQuickItem* album = stage.top(QStringLiteral("search"));
    ASSERT_TRUE(album);
    EXPECT_EQ(read(album, "label").toString(), u"album");
    EXPECT_EQ(depth("search"), 2);
    // The current tab and the remote stay where they were.
    EXPECT_EQ(read(stage.page(), "currentIndex").toInt(), 1);
    EXPECT_TRUE(stage.focused(QStringLiteral("tabBar")));
    // The tab state is shared: the next stage starts at home again.
    stage.key(Qt::Key_Left);
}

// Back with nothing left to pop: a window goes to the desktop and the app keeps running; full
// screen, where nothing might bring a minimised window back, the viewer is asked first.
TEST(RootPageView, BackAtTheRootMinimisesAWindowAndAsksBeforeQuittingFullScreen)
{
    RootPage stage;
    ASSERT_TRUE(stage.page());
    ASSERT_TRUE(stage.focused(QStringLiteral("tabBar")));
    QSignalSpy quits(&stage.engine(), &QQmlEngine::quit);

    stage.key(Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return stage.window().visibility() == QWindow::Minimized; }));
    EXPECT_FALSE(stage.child(QStringLiteral("quitConfirmDialog")));

    stage.window().showFullScreen();
    stage.window().requestActivate();
    ASSERT_TRUE(test::waitUntil([&] { return stage.window().visibility() == QWindow::FullScreen; }));
    ASSERT_TRUE(stage.focused(QStringLiteral("tabBar")));

    // From the bar: the question holds the remote with "Stay" first; Back closes it and gives
    // the remote back to the bar.
    stage.key(Qt::Key_Escape);
    ASSERT_TRUE(stage.focused(QStringLiteral("stayButton")));
    stage.key(Qt::Key_Down);
    EXPECT_TRUE(stage.focused(QStringLiteral("stayButton")));
    stage.key(Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return !stage.child(QStringLiteral("quitConfirmDialog")); }));
    EXPECT_TRUE(stage.focused(QStringLiteral("tabBar")));

    // From a tab's root page: Enter on "Stay" returns to the same row.
    stage.key(Qt::Key_Down);
    stage.key(Qt::Key_Right);
    ASSERT_TRUE(stage.focused(QStringLiteral("page_row1")));
    stage.key(Qt::Key_Escape);
    ASSERT_TRUE(stage.focused(QStringLiteral("stayButton")));
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(stage.focused(QStringLiteral("page_row1")));
    EXPECT_EQ(quits.count(), 0);
    EXPECT_EQ(stage.window().visibility(), QWindow::FullScreen);

    // Right, then Enter on "Quit" quits.
    stage.key(Qt::Key_Escape);
    ASSERT_TRUE(stage.focused(QStringLiteral("stayButton")));
    stage.key(Qt::Key_Right);
    ASSERT_TRUE(stage.focused(QStringLiteral("quitButton")));
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([&] { return quits.count() == 1; }));

    // The question as a 1920×1080 window shows it (a full-screen window here is the test
    // screen's size).
    RouterHolder* home = stage.router(QStringLiteral("home"));
    ASSERT_TRUE(home);
    if (!stage.child(QStringLiteral("quitConfirmDialog")))
        Q_EMIT home->quitAsked();
    stage.window().showNormal();
    stage.window().resize(1920, 1080);
    ASSERT_TRUE(stage.focused(QStringLiteral("quitButton")) || stage.focused(QStringLiteral("stayButton")));
    stage.settle();
    stage.grab("quit-confirm");
}

// The server stopping is told over whatever page is shown, once, and goes when dismissed.
TEST(RootPageView, AServerGoneIsToldOverThePage)
{
    RootPage stage;
    ASSERT_TRUE(stage.page());
    QQuickItem* notice = stage.child(QStringLiteral("serverNotice"));
    ASSERT_TRUE(notice);
    EXPECT_FALSE(read(notice, "isShowing").toBool());
    ServerReachability& reachability = ServerReachability::shared();
    reachability.report(false);
    reachability.report(false);
    EXPECT_TRUE(read(notice, "isShowing").toBool());
    EXPECT_EQ(read(notice, "message").toString(), u"The server is not reachable");
    stage.settle();
    stage.grab("server-not-reachable");
    reachability.clearNotice();
    EXPECT_FALSE(read(notice, "isShowing").toBool());
    reachability.report(true);
}

TEST(RootPageView, TheSidebarStyleMovesWithUpAndDown)
{
    RootPage stage("position: 'left'");
    ASSERT_TRUE(stage.page());
    EXPECT_TRUE(read(stage.page(), "sidebar").toBool());
    ASSERT_TRUE(stage.focused(QStringLiteral("tabBar")));
    stage.key(Qt::Key_Down);
    stage.key(Qt::Key_Down);
    EXPECT_EQ(read(stage.page(), "currentIndex").toInt(), 2);
    ASSERT_TRUE(stage.top(QStringLiteral("account")));
    stage.grab("root-sidebar");
    stage.key(Qt::Key_Right);
    EXPECT_TRUE(stage.focused(QStringLiteral("page_row0")));
    stage.key(Qt::Key_Left);
    EXPECT_TRUE(stage.focused(QStringLiteral("tabBar")));
}

TEST(LiveBackgroundView, FollowsTheThemesBackground)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppTheme theme;
    QQmlComponent component(&engine);
    component.setData("import Orvane.Shell\nLiveBackgroundView { width: 1920; height: 1080 }\n",
                      QUrl(QStringLiteral("background.qml")));
    const std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{QStringLiteral("theme"), QVariant::fromValue(&theme)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    QQuickItem* image =
        test::findItem(qobject_cast<QQuickItem*>(view.get()), QStringLiteral("backgroundImage"));
    ASSERT_TRUE(image);
    EXPECT_EQ(read(image, "source").toUrl(), PageBackground::defaultImage());

    // The theme is given a new background, not a changed one.
    auto* next = new PageBackground;
    next->setBgImage(QUrl(QStringLiteral("qrc:/assets/AppIcon.svg")));
    theme.setStyle(next);
    EXPECT_EQ(read(image, "source").toUrl(), QUrl(QStringLiteral("qrc:/assets/AppIcon.svg")));
}

} // namespace
