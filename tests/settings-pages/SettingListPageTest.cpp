// The settings list page offscreen inside the root tab page: the keyboard walk over the
// categories and support rows, each category page opened with the keys, the root tab bar
// over the page's events, and what Enter pushes.

#include "support/QmlWarnings.h"
#include "SampleProductLinks.h"
#include "SettingsStage.h"

#include "settings-pages/ProductInfo.h"

#include "shell/Navigator.h"
#include "shell/RouterHolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvane;
using test::readProperty;
using test::SettingsStage;

namespace {

bool tabBarShown()
{
    return TabViewModel::shared().ui()->visible();
}

bool near(QVariant value, double expected)
{
    return std::abs(value.toDouble() - expected) < 0.005;
}

// The page's rows once their springs have settled: only `focused` (a catalogue position, or
// -1) drawn larger and with the glow.
bool onlyFocusedRowGrown(const SettingsStage& stage, int focused)
{
    return test::waitUntil([&] {
        for (int i = 0; i < 8; ++i) {
            QQuickItem* row = stage.item(QStringLiteral("categoryRow%1").arg(i));
            if (!row)
                return false;
            const bool grown = i == focused;
            if (!near(row->scale(), grown ? 1.05 : 1.0) ||
                !near(readProperty(row, "glowRadius"), grown ? 10 : 0))
                return false;
        }
        return true;
    });
}

// The support rows show only with an address to open: these tests run with every one set.
struct SampleLinks
{
    SampleLinks() { ProductInfo::shared().setLinks(test::sampleProductLinks()); }
    ~SampleLinks() { ProductInfo::shared().setLinks(ProductLinks::built()); }
};

} // namespace

TEST(SettingListPage, KeyboardWalkOverCategoriesAndSupportRows)
{
    const SampleLinks links;
    auto stage = SettingsStage::rootPage();
    QQuickItem* page = stage->waitForItem(QStringLiteral("mobileSettingPage"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(stage->focused(QStringLiteral("tabBar")));
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("categoryRow0")));

    // The eight categories, then the support rows with an address ("推荐给朋友" has none).
    const QStringList order{"categoryRow0", "categoryRow1", "categoryRow2", "categoryRow3",
                            "categoryRow4", "categoryRow5", "categoryRow6", "categoryRow7",
                            "supportRow1",  "supportRow2",  "supportRow3"};
    for (int i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i].toStdString());
        if (i > 0)
            stage->key(Qt::Key_Down);
        ASSERT_TRUE(stage->focused(order[i]));
        const int category = i < 8 ? i : -1;
        EXPECT_EQ(readProperty(page, "focusedIndex").toInt(), category);
        EXPECT_TRUE(onlyFocusedRowGrown(*stage, category));
        if (i == 0)
            stage->grab("list");
    }
    // The last row keeps the focus; the glow is blue at half opacity while it shows.
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focused(QStringLiteral("supportRow3")));
    EXPECT_EQ(stage->item(QStringLiteral("supportRow0")), nullptr);
    stage->keys(Qt::Key_Up, 10);
    ASSERT_TRUE(stage->focused(QStringLiteral("categoryRow0")));
    const QColor glow =
        readProperty(stage->item(QStringLiteral("categoryRow0")), "glowColor").value<QColor>();
    EXPECT_TRUE(glow.blueF() > 0.99 && glow.redF() < 0.01 && std::abs(glow.alphaF() - 0.5) < 0.01);
    EXPECT_EQ(readProperty(stage->item(QStringLiteral("versionLine")), "text").toString(),
              SettingPage::shared().versionLine());
}

TEST(SettingListPage, EachCategoryOpensItsPageWithTheKeysAndBackReturns)
{
    auto stage = SettingsStage::rootPage();
    ASSERT_TRUE(stage->focused(QStringLiteral("tabBar")));
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("categoryRow0")));

    const char* pages[] = {"appearancesSettingsView", "videoSettingsView", "audioSettingsView",
                           "cloudSyncSettingsView",   "otherSettingsView", "cacheSettingsView",
                           "languageSettingsView",    "aboutSettingsView"};
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(pages[n]);
        if (n > 0)
            stage->key(Qt::Key_Down);
        ASSERT_TRUE(stage->focused(QStringLiteral("categoryRow%1").arg(n)));
        stage->key(Qt::Key_Return);
        QQuickItem* opened = stage->top();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->objectName(), QString::fromLatin1(pages[n]));
        EXPECT_NE(readProperty(opened, "navigator").value<QObject*>(), nullptr);
        EXPECT_TRUE(test::waitUntil([&] { return opened->hasActiveFocus(); }));
        EXPECT_FALSE(tabBarShown());

        stage->key(Qt::Key_Escape);
        QQuickItem* back = stage->top();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->objectName(), "mobileSettingPage");
        EXPECT_FALSE(tabBarShown());
        EXPECT_FALSE(readProperty(back, "enterSubRouter").toBool());
    }
}

TEST(SettingListPage, TabBarFollowsThePageAndTakesTheRemoteAtItsEdge)
{
    auto stage = SettingsStage::rootPage();
    ASSERT_TRUE(stage->focused(QStringLiteral("tabBar")));
    // On screen with the remote still on the bar: the bar stays.
    EXPECT_TRUE(tabBarShown());

    // Coming down into the page hides it.
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("categoryRow0")));
    EXPECT_FALSE(tabBarShown());

    // Opening a category and coming back: hidden throughout.
    stage->key(Qt::Key_Return);
    ASSERT_EQ(stage->top()->objectName(), "appearancesSettingsView");
    EXPECT_FALSE(tabBarShown());
    stage->key(Qt::Key_Escape);
    ASSERT_EQ(stage->top()->objectName(), "mobileSettingPage");
    EXPECT_FALSE(tabBarShown());

    // Up from the first row, and Back, hand the remote to the bar and show it.
    struct Case
    {
        Qt::Key key;
    };
    for (const Case c : {Case{Qt::Key_Up}, Case{Qt::Key_Escape}}) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(stage->focused(QStringLiteral("categoryRow0")));
        stage->key(c.key);
        EXPECT_TRUE(stage->focused(QStringLiteral("tabBar")));
        EXPECT_TRUE(tabBarShown());
        if (c.key == Qt::Key_Up) {
            EXPECT_TRUE(onlyFocusedRowGrown(*stage, -1));
            stage->grab("list-tab-bar");
        }
        stage->key(Qt::Key_Down);
        EXPECT_TRUE(stage->focused(QStringLiteral("categoryRow0")));
        EXPECT_FALSE(tabBarShown());
    }

    // Leaving for another tab shows the bar; coming back leaves it shown while it holds the
    // remote.
    stage->key(Qt::Key_Up);
    ASSERT_TRUE(stage->focused(QStringLiteral("tabBar")));
    stage->key(Qt::Key_Left);
    EXPECT_TRUE(
        test::waitUntil([] { return TabViewModel::shared().tab()->selectedTabIndex() == RootTab::home; }));
    EXPECT_TRUE(tabBarShown());
    stage->key(Qt::Key_Right);
    EXPECT_TRUE(
        test::waitUntil([] { return TabViewModel::shared().tab()->selectedTabIndex() == RootTab::setting; }));
    EXPECT_TRUE(tabBarShown());
    EXPECT_TRUE(stage->focused(QStringLiteral("tabBar")));
}

// The account page's gear pushes the list onto its own tab's stack (here another tab's page
// stands in for it): Back returns to that page rather than to the tab bar, and the bar shows
// again.
TEST(SettingListPage, OpenedOverAnotherPageBackReturnsThere)
{
    auto stage = SettingsStage::rootPage();
    TabViewModel::shared().tab()->setSelectedTabIndex(RootTab::home);
    ASSERT_TRUE(stage->focused(QStringLiteral("tabBar")));
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("page_row0")));
    QQuickItem* stack = stage->waitForItem(QStringLiteral("stack_home"));
    ASSERT_TRUE(stack);
    auto* router = qobject_cast<RouterHolder*>(readProperty(stack, "router").value<QObject*>());
    ASSERT_TRUE(router);

    router->navigate(QVariant::fromValue(SettingPageArgs(QStringLiteral("setting"))));
    QQuickItem* list = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        list = qvariant_cast<QQuickItem*>(readProperty(stack, "currentItem"));
        return list && list->objectName() == u"mobileSettingPage" && list->hasActiveFocus() &&
               !readProperty(stack, "busy").toBool();
    }));
    EXPECT_FALSE(tabBarShown());
    stage->keys(Qt::Key_Down, 2);
    stage->key(Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return router->depth() == 0; }));
    EXPECT_TRUE(stage->focused(QStringLiteral("page_row0")));
    EXPECT_TRUE(tabBarShown());
    EXPECT_EQ(TabViewModel::shared().tab()->selectedTabIndex(), RootTab::home);
}

TEST(SettingListPage, EnterPushesTheRowsPathAndAGoneNavigatorPushesNothing)
{
    const SampleLinks links;
    test::QmlWarnings warnings;
    SettingsStage stage("MobileSettingPage { objectName: 'list'; focus: true\n"
                        "  navigator: QtObject { property int count: 0; property string lastPath\n"
                        "    function navigate(value) { count += 1; lastPath = value.path } } }");
    QQuickItem* page = stage.item(QStringLiteral("list"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(stage.focused(QStringLiteral("categoryRow0")));
    QObject* navigator = readProperty(page, "navigator").value<QObject*>();

    struct Case
    {
        int downs;
        QString path;
    };
    const Case cases[] = {{0, "setting.appearance"}, {2, "setting.audio"}, {3, "setting.cache"}};
    int pushes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        stage.keys(Qt::Key_Down, c.downs);
        stage.key(Qt::Key_Return);
        EXPECT_TRUE(readProperty(page, "enterSubRouter").toBool());
        EXPECT_EQ(readProperty(navigator, "count").toInt(), ++pushes);
        EXPECT_EQ(readProperty(navigator, "lastPath").toString(), c.path);
    }
    // Enter on a support row pushes nothing.
    stage.keys(Qt::Key_Down, 4);
    ASSERT_TRUE(stage.focused(QStringLiteral("supportRow2")));
    stage.key(Qt::Key_Return);
    EXPECT_EQ(readProperty(navigator, "count").toInt(), pushes);

    // The tab's stack is gone, and with it its navigator.
    auto router = std::make_unique<RouterHolder>();
    QQmlProperty::write(page, QStringLiteral("navigator"),
                        QVariant::fromValue<QObject*>(router->navigator()));
    QQmlProperty::write(page, QStringLiteral("enterSubRouter"), false);
    router.reset();
    stage.keys(Qt::Key_Up, 12);
    ASSERT_TRUE(stage.focused(QStringLiteral("categoryRow0")));
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(readProperty(page, "enterSubRouter").toBool());
    for (const QString& warning : warnings.all())
        EXPECT_FALSE(warning.contains(u"Error")) << warning.toStdString();
}

// A build without an address for a support row does not show it: here none has one.
TEST(SettingListPage, SupportRowsWithoutAnAddressAreLeftOut)
{
    ProductInfo::shared().setLinks(ProductLinks{});
    auto stage = SettingsStage::rootPage();
    ASSERT_TRUE(stage->waitForItem(QStringLiteral("categoryRow7")));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(stage->item(QStringLiteral("supportRow%1").arg(row)), nullptr) << row;
    ProductInfo::shared().setLinks(ProductLinks::built());
}
