// The main window as the app shows it: the stage with the root tabs of the registered page
// modules in both tab styles, pages pushed through a tab's navigator, and the ways out.

#include "AppWindow.h"
#include "PageModules.h"
#include "support/ClipServer.h"
#include "support/QmlWarnings.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/ShownTexts.h"
#include "support/Wait.h"

#include "components/FocusManager.h"
#include "player/PlayerPageArgs.h"
#include "settings-pages/SettingPage.h"
#include "settings/AppearancesSettings.h"
#include "shell/AppPageProps.h"
#include "shell/MainWindowView.h"
#include "shell/RootTabs.h"
#include "shell/RouteArg.h"
#include "shell/RouteDestinations.h"
#include "shell/TabViewModel.h"
#include "shell/ViewStore.h"

#include <gtest/gtest.h>

#include <QJSValue>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

using namespace orvane;

namespace {

const QUrl stubPage = test::stubPage();

QVariant read(QObject* object, const char* property)
{
    return QQmlProperty::read(object, QString::fromLatin1(property));
}

// A page module of stub pages: one for every tab, and video addresses open a stub player.
void registerStubPages(RootTabs& tabs, RouteDestinations& routes)
{
    for (const RootTabs::Row& row : RootTabs::rows())
        tabs.registerPage(row.tab, stubPage);
    routes.add(QMetaType::fromType<QString>(), [](const QVariant& value) {
        return RoutePage{stubPage,
                         {{QStringLiteral("label"), QStringLiteral("player")},
                          {QStringLiteral("videoURL"), value.toString()}},
                         false};
    });
}

constexpr PageModule stubModules[] = {&registerStubPages};

// The app's window over the page modules a test chooses.
class MainWindow
{
public:
    explicit MainWindow(std::span<const PageModule> modules)
    {
        RootTabs::shared().clearPages();
        RouteDestinations::shared().clear();
        registerPageModules(modules, RootTabs::shared(), RouteDestinations::shared());
        app_ = std::make_unique<AppWindow>(AppWindow::Options{});
        window_ = app_->window();
        if (!window_) {
            ADD_FAILURE() << "no window";
            return;
        }
        // The stage at its own size, for the pictures.
        window_->resize(1920, 1080);
        stage_ = window_->findChild<QQuickItem*>(QStringLiteral("rootPage"));
        EXPECT_TRUE(stage_);
        // The remote starts on the tab bar, or on "Add a server" where the home page has no
        // server to show.
        EXPECT_TRUE(test::waitUntil([&] {
            return window_->isActive() &&
                   (focusedNow(QStringLiteral("tabBar")) || focusedNow(QStringLiteral("addServerButton")));
        }));
    }

    QQuickWindow* window() const { return window_; }
    QQuickItem* stage() const { return stage_; }
    QQmlEngine& engine() { return app_->engine(); }
    QQuickItem* item(const QString& name) const { return test::findItem(stage_, name); }
    QQuickItem* rootPage() const { return item(QStringLiteral("mobileRootPage")); }

    bool focused(const QString& name) const
    {
        return test::waitUntil([&] { return focusedNow(name); });
    }

    bool focusedNow(const QString& name) const
    {
        const auto items = test::findItems(stage_, name);
        return std::any_of(items.begin(), items.end(),
                           [](QQuickItem* item) { return item->hasActiveFocus(); });
    }

    // The page on top of the shown tab's stack once its transition ended.
    QQuickItem* top() const
    {
        QQuickItem* page = nullptr;
        test::waitUntil([&] {
            auto* stack = qvariant_cast<QQuickItem*>(read(rootPage(), "currentStack"));
            page = stack ? qvariant_cast<QQuickItem*>(read(stack, "currentItem")) : nullptr;
            return page && !read(stack, "busy").toBool();
        });
        return page;
    }

    int tabCount() const
    {
        QVariant rows = read(rootPage(), "tabs");
        if (rows.canConvert<QJSValue>())
            rows = rows.value<QJSValue>().toVariant();
        return int(rows.toList().size());
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window_, key, modifiers); }
    void grab(const char* name)
    {
        test::grabScreen(*window_, QStringLiteral("app-") + QString::fromLatin1(name));
    }

private:
    std::unique_ptr<AppWindow> app_;
    QQuickWindow* window_ = nullptr;
    QQuickItem* stage_ = nullptr;
};

TEST(MainWindow, TheStageShowsTheTabsInsideTheOverscanMarginsInBothStyles)
{
    MainWindow main(stubModules);
    ASSERT_TRUE(main.stage());
    EXPECT_TRUE(qobject_cast<MainWindowView*>(main.stage()));
    EXPECT_EQ(ViewStore::shared().theme()->viewport(), QSizeF(1920, 1080));
    ASSERT_TRUE(main.rootPage());
    EXPECT_EQ(main.tabCount(), 9);
    EXPECT_EQ(read(main.rootPage(), "args").value<RootPageArgs>(),
              qobject_cast<MainWindowView*>(main.stage())->rootPageArgs());
    ASSERT_TRUE(main.top());

    struct Case
    {
        HomeTabPosition position;
        bool sidebar;
        const char* grab;
    };
    const Case cases[] = {
        {HomeTabPosition::Left, true, "root-sidebar"},
        {HomeTabPosition::Top, false, "root-top-bar"},
    };
    // Television sets may hide 80 px on the sides and 60 px at the top and bottom.
    const QRectF safe(80, 60, 1920 - 2 * 80, 1080 - 2 * 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grab);
        AppearancesSettings::shared().setHomeTabPosition(c.position);
        EXPECT_EQ(read(main.rootPage(), "sidebar").toBool(), c.sidebar);
        // The bar lays its buttons out again before the next frame.
        const auto outside = [&] {
            QStringList buttons;
            for (const RootTabs::Row& row : RootTabs::rows()) {
                const QString name = roottab::rawValue(row.tab);
                QQuickItem* button = main.item(QStringLiteral("tab_") + name);
                const QRectF rect =
                    button ? button->mapRectToItem(main.stage(), button->boundingRect()) : QRectF();
                if (!safe.contains(rect))
                    buttons.append(QStringLiteral("%1 at %2,%3 %4x%5")
                                       .arg(name)
                                       .arg(rect.x())
                                       .arg(rect.y())
                                       .arg(rect.width())
                                       .arg(rect.height()));
            }
            return buttons;
        };
        EXPECT_TRUE(test::waitUntil([&] { return outside().isEmpty(); }))
            << outside().join(", ").toStdString();
        EXPECT_TRUE(main.focused(QStringLiteral("tabBar")));
        main.grab(c.grab);
    }
}

TEST(MainWindow, PushedPagesFindTheSharedObjectsAndEscapeWalksBackOut)
{
    MainWindow main(stubModules);
    ASSERT_TRUE(main.rootPage());
    QSignalSpy quit(&main.engine(), &QQmlEngine::quit);

    main.key(Qt::Key_Down);
    ASSERT_TRUE(main.focused(QStringLiteral("page_row0")));
    main.key(Qt::Key_Right);
    ASSERT_TRUE(main.focused(QStringLiteral("page_row1")));
    main.key(Qt::Key_Return);
    QQuickItem* player = main.top();
    ASSERT_TRUE(player);
    EXPECT_EQ(read(player, "videoURL").toString(), u"http://127.0.0.1/v1.mkv");
    ASSERT_TRUE(main.focused(QStringLiteral("player_row0")));
    main.grab("pushed-page");

    // What the window's pages share, also above a tab's root page.
    EXPECT_EQ(qvariant_cast<QObject*>(read(player, "tabModel")), &TabViewModel::shared());
    EXPECT_EQ(qvariant_cast<QObject*>(read(player, "tabState")), TabViewModel::shared().tab());
    EXPECT_EQ(qvariant_cast<QObject*>(read(player, "uiState")), TabViewModel::shared().ui());
    EXPECT_EQ(qvariant_cast<QObject*>(read(player, "pageProps")), &AppPageProps::shared());
    EXPECT_EQ(qvariant_cast<QObject*>(read(player, "focusManager")), &FocusManager::shared());

    // Escape pops to the row that pushed; at the tab's root it minimises the window.
    main.key(Qt::Key_Escape);
    ASSERT_TRUE(main.focused(QStringLiteral("page_row1")));
    EXPECT_FALSE(main.window()->windowStates() & Qt::WindowMinimized);
    main.key(Qt::Key_Escape);
    EXPECT_TRUE(main.window()->windowStates() & Qt::WindowMinimized);
    EXPECT_EQ(quit.count(), 0);
}

TEST(MainWindow, CtrlQQuits)
{
    MainWindow main(stubModules);
    ASSERT_TRUE(main.window());
    QSignalSpy quit(&main.engine(), &QQmlEngine::quit);
    main.key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
}

TEST(MainWindow, TheAppsOwnModulesGiveEveryTabAPage)
{
    MainWindow main(appPageModules());
    ASSERT_TRUE(main.rootPage());
    // Every tab of the TV bar now has a page of its own; a tab that led only to "coming soon"
    // would not be shown.
    EXPECT_EQ(main.tabCount(), 9);
    bool downloads = false;
    bool drives = false;
    bool live = false;
    for (const QVariant& shown : RootTabs::shared().tabs(RootTabs::tv)) {
        const QVariantMap row = shown.toMap();
        const QString tab = row.value(QStringLiteral("tab")).toString();
        downloads = downloads || tab == u"download";
        live = live || tab == u"live";
        if (tab == u"drive") {
            drives = true;
            EXPECT_EQ(row.value(QStringLiteral("page")).toUrl(),
                      QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Drives/DrivePage.qml")));
        }
    }
    EXPECT_TRUE(downloads);
    EXPECT_TRUE(drives);
    EXPECT_TRUE(live);
    QQuickItem* home = main.top();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->objectName(), u"homePage");
    // The settings pages, registered after the placeholders, root their own tab.
    for (const QVariant& shown : RootTabs::shared().tabs(RootTabs::tv)) {
        const QVariantMap row = shown.toMap();
        const bool settings = row.value(QStringLiteral("tab")).toString() == u"setting";
        EXPECT_EQ(row.value(QStringLiteral("page")).toUrl() == SettingPage::listPage(), settings)
            << row.value(QStringLiteral("tab")).toString().toStdString();
    }
    // A first start, without a server: the remote starts on the home page's "Add a server",
    // and Down leaves it there.
    EXPECT_TRUE(waitUntil([&] { return main.focused(QStringLiteral("addServerButton")); }));
    main.grab("home-tab");
    main.key(Qt::Key_Down);
    EXPECT_TRUE(main.focused(QStringLiteral("addServerButton")));
}

// The items outside `page` that the scene graph draws: shown (with every parent), not fully
// transparent, with content of their own.
QList<QQuickItem*> drawnOutside(QQuickItem* item, QQuickItem* page)
{
    QList<QQuickItem*> drawn;
    if (item == page || !item->isVisible() || item->opacity() <= 0)
        return drawn;
    if (item->flags() & QQuickItem::ItemHasContents)
        drawn.append(item);
    for (QQuickItem* child : item->childItems())
        drawn += drawnOutside(child, page);
    return drawn;
}

// The timers and animations of the items under `item` that run now, by class and owner.
// Pages pushed on a stack need not be their stack's QObject children: the walk follows the
// items, and each item's own objects (its timers, its behaviours and their animations).
QStringList running(QQuickItem* item)
{
    QStringList found;
    for (QObject* object : item->findChildren<QObject*>()) {
        const bool clock = object->inherits("QQmlTimer") || object->inherits("QQuickAbstractAnimation");
        if (clock && object->property("running").toBool()) {
            const QObject* owner = object->parent();
            found.append(QString::fromLatin1(object->metaObject()->className()) + QStringLiteral(" in ") +
                         owner->objectName() + u' ' + QString::fromLatin1(owner->metaObject()->className()));
        }
    }
    for (QQuickItem* child : item->childItems()) {
        for (const QString& clock : running(child)) {
            if (!found.contains(clock))
                found.append(clock);
        }
    }
    return found;
}

QString names(const QList<QQuickItem*>& items)
{
    QStringList named;
    for (const QQuickItem* item : items)
        named.append(item->objectName() + u' ' + QString::fromLatin1(item->metaObject()->className()));
    return named.join(u", ");
}

// While a video plays, the pages under the player are hidden, not merely covered: nothing
// outside the player page is drawn under the video. Once the controls hide nothing runs
// unseen, on the player page or under it (checked paused: the test clip is short, and a
// closed page would run nothing either). Back on the home page, it draws again.
TEST(MainWindow, NothingIsDrawnOrRunsUnderThePlayingVideo)
{
    MainWindow main(appPageModules());
    QQuickItem* home = main.top();
    ASSERT_TRUE(home);
    ASSERT_FALSE(drawnOutside(main.window()->contentItem(), nullptr).isEmpty());

    auto* navigator = qvariant_cast<QObject*>(read(home, "navigator"));
    ASSERT_TRUE(navigator);
    ASSERT_TRUE(QMetaObject::invokeMethod(navigator, "navigate",
                                          Q_ARG(QVariant, test::ClipServer::shared().multiTrackVideo())));
    QQuickItem* player = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        player = main.top();
        return player && player->objectName() == u"playerPage";
    }));
    auto* viewModel = qvariant_cast<QObject*>(read(player, "viewModel"));
    auto* callbacks = qvariant_cast<QObject*>(read(player, "callbacks"));
    ASSERT_TRUE(viewModel && callbacks);
    auto* playback = qvariant_cast<QObject*>(read(viewModel, "playbackState"));
    auto* ui = qvariant_cast<QObject*>(read(viewModel, "uiState"));
    ASSERT_TRUE(playback && ui);
    ASSERT_TRUE(
        test::waitUntil([&] { return read(playback, "isPlaying").toBool(); }, std::chrono::seconds(60)));

    EXPECT_EQ(names(drawnOutside(main.window()->contentItem(), player)).toStdString(), "");
    EXPECT_FALSE(home->isVisible());

    ASSERT_TRUE(QMetaObject::invokeMethod(callbacks, "pause"));
    ASSERT_TRUE(test::waitUntil([&] { return !read(playback, "isPlaying").toBool(); }));
    ui->setProperty("controlsVisible", false);
    EXPECT_TRUE(test::waitUntil([&] { return running(main.window()->contentItem()).isEmpty(); }))
        << running(main.window()->contentItem()).join(u"; ").toStdString();
    EXPECT_EQ(main.top(), player);
    EXPECT_EQ(names(drawnOutside(main.window()->contentItem(), player)).toStdString(), "");
    main.grab("paused-under");

    main.key(Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return main.top() == home && home->isVisible(); }));
}

TEST(PageModules, ALaterModuleReplacesTheRowsOfAnEarlierOne)
{
    RootTabs& tabs = RootTabs::shared();
    RouteDestinations routes;
    tabs.clearPages();
    const std::vector<PageModule> modules{&registerPlaceholderPages, &registerStubPages};
    registerPageModules(modules, tabs, routes);
    const QVariantList shown = tabs.tabs(RootTabs::tv);
    ASSERT_EQ(shown.size(), 9) << "the later module registers the tabs the placeholders left out too";
    for (const QVariant& row : shown)
        EXPECT_EQ(row.toMap().value(QStringLiteral("page")).toUrl(), stubPage);
    const auto player = routes.page(QStringLiteral("http://127.0.0.1/v.mkv"));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->properties.value(QStringLiteral("videoURL")).toString(), u"http://127.0.0.1/v.mkv");
}

TEST(PageModules, TypedAddressesAndLauncherArgumentsOpenThePlayerPage)
{
    RootTabs& tabs = RootTabs::shared();
    RouteDestinations routes;
    registerPageModules(appPageModules(), tabs, routes);
    const QUrl playerPage(QStringLiteral("qrc:/qt/qml/Orvane/Player/PlayerPageView.qml"));
    const QVariant typed(QStringLiteral("http://127.0.0.1/v.mkv"));
    const QVariant launched = QVariant::fromValue(PlayerPageArgs(QStringLiteral("http://127.0.0.1/w.mkv")));
    const QVariant wrapped = QVariant::fromValue(RouteArg(launched, QString(), QString()));
    for (const QVariant& value : {typed, launched, wrapped}) {
        SCOPED_TRACE(value.typeName());
        const auto page = routes.page(value);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->component, playerPage);
        EXPECT_FALSE(page->material);
        EXPECT_EQ(page->properties.value(QStringLiteral("route")).metaType(),
                  value.metaType() == QMetaType::fromType<RouteArg>() ? launched.metaType()
                                                                      : value.metaType());
    }
}

} // namespace

// Every screen the app's own modules show, in English: no item a viewer can see (its text or
// its accessible name) holds a Chinese character. Each tab, each settings page opened from the
// list, and the sign-in form reached from the account tab; each is grabbed.
TEST(MainWindow, EveryScreenSpeaksEnglishOnAnEnglishDesktop)
{
    const test::QmlWarnings warnings;
    MainWindow main(appPageModules());
    ASSERT_TRUE(main.rootPage());
    const auto check = [&](const QString& screen) {
        SCOPED_TRACE(screen.toStdString());
        // The frame after the screen changed.
        test::waitUntil([] { return false; }, std::chrono::milliseconds(50));
        const QStringList chinese = test::chineseShownTexts(main.stage());
        EXPECT_TRUE(chinese.isEmpty()) << chinese.join(u" | ").toStdString();
        main.grab(("walk-" + screen).toLatin1().constData());
    };
    // The remote on the tab bar, as when the viewer changes tabs, once the start placed it.
    ASSERT_TRUE(test::waitUntil([&] { return read(main.rootPage(), "startFocusPlaced").toBool(); }));
    for (int i = 0; i < 4 && !main.focusedNow(QStringLiteral("tabBar")); ++i)
        main.key(Qt::Key_Up);
    ASSERT_TRUE(main.focused(QStringLiteral("tabBar")));
    QStringList tabs;
    for (const QVariant& shown : RootTabs::shared().tabs(RootTabs::tv))
        tabs.append(shown.toMap().value(QStringLiteral("tab")).toString());
    ASSERT_FALSE(tabs.isEmpty());
    for (const RootTabs::Row& row : RootTabs::rows()) {
        const QString name = roottab::rawValue(row.tab);
        if (!tabs.contains(name))
            continue;
        TabViewModel::shared().tab()->setSelectedTabIndex(row.tab);
        ASSERT_TRUE(main.top()) << name.toStdString();
        check(name);
    }

    // The settings pages, each opened from the list with the remote and left with Back.
    TabViewModel::shared().tab()->setSelectedTabIndex(RootTab::setting);
    ASSERT_TRUE(main.top());
    main.key(Qt::Key_Down);
    ASSERT_TRUE(main.focused(QStringLiteral("categoryRow0")));
    for (int category = 0; category < 8; ++category) {
        const QString row = QStringLiteral("categoryRow%1").arg(category);
        ASSERT_TRUE(main.focused(row));
        main.key(Qt::Key_Return);
        QQuickItem* page = main.top();
        ASSERT_TRUE(page) << row.toStdString();
        check(QStringLiteral("setting-") + page->objectName());
        main.key(Qt::Key_Escape);
        ASSERT_TRUE(main.focused(row));
        main.key(Qt::Key_Down);
    }
    // Nor did any of them report a binding loop.
    const QStringList loops = warnings.all().filter(QStringLiteral("Binding loop"));
    EXPECT_TRUE(loops.isEmpty()) << loops.join('\n').toStdString();
}
