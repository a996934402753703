// The root pieces no page places: the sidebar of navigation items and the older tab bar
// controller.

#include "components/QuickStage.h"
#include "core/registry/BeanContainer.h"
#include "shell/ORVXTabBarController.h"
#include "shell/Router.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>

using namespace orvane;

namespace {

// A sidebar on a stage of its own, focused.
class Sidebar
{
public:
    // The chosen value is pasted into the QML between single quotes, so it must hold no quote or
    // backslash. Waiting for active focus lets a test send keys straight away. A failure here does
    // not end the test, which is why each one asserts on view() first.
    explicit Sidebar(const QString& selected)
        : stage_("import Orvane.Shell\n"
                 "RootSidebarView { x: 80; y: 60; width: 280; height: 600; focus: true; selectedNavItem: '" +
                 selected.toUtf8() + "' }\n")
    {
        EXPECT_TRUE(view() && test::waitUntil([&] { return view()->hasActiveFocus(); }));
    }

    QQuickItem* view() const { return stage_.root(); }
    QQuickItem* row(const QString& rawValue) const
    {
        return test::findItem(view(), QStringLiteral("navItem_") + rawValue);
    }
    // Asks every row instead of stopping at the first match, so a second highlighted row makes the
    // list longer and fails the comparison. A row that is not found is skipped here without a
    // failure.
    QStringList selectedRows() const
    {
        QStringList rows;
        for (const QString& rawValue : rawValues())
            if (QQuickItem* item = row(rawValue); item && item->property("selected").toBool())
                rows.append(rawValue);
        return rows;
    }
    // Every navigation item, in declaration order.
    static QStringList rawValues()
    {
        // The order is relied on twice: the rows' y must grow along it, and two Down presses from
        // "favorites" at index 2 must land on index 4.
        return {QString::fromUtf8("\u4e3b\u9875"),
                "search",
                "favorites",
                "history",
                QString::fromUtf8("\u76f4\u64ad"),
                "cloud_drive",
                "web",
                "account",
                "settings",
                "downloads"};
    }
    QString selected() const { return view()->property("selectedNavItem").toString(); }
    // Sent to the window, so the key goes to whichever item has the focus, not to a row named by
    // the test.
    void key(Qt::Key key) { QTest::keyClick(stage_.window(), key); }
    QQuickWindow& window() { return *stage_.window(); }

private:
    test::QuickStage stage_;
};

TEST(RootSidebarView, HighlightsTheChosenItemOnly)
{
    Sidebar sidebar(QStringLiteral("favorites"));
    ASSERT_TRUE(sidebar.view());
    EXPECT_EQ(sidebar.selectedRows(), QStringList{QStringLiteral("favorites")});
    QQuickItem* favorites = sidebar.row(QStringLiteral("favorites"));
    ASSERT_TRUE(favorites);
    EXPECT_EQ(favorites->property("title").toString(), QCoreApplication::translate("Orvane", "favorites"));
    // The line above would also hold without a translation, as translate() then returns
    // "favorites" itself; the fixed text proves that one was found.
    EXPECT_EQ(favorites->property("title").toString(), u"Favourites");
    // One row per item, in declaration order.
    qreal previousY = -1;
    for (const QString& rawValue : Sidebar::rawValues()) {
        QQuickItem* row = sidebar.row(rawValue);
        ASSERT_TRUE(row) << rawValue.toStdString();
        // Strictly greater, so two rows at the same height fail. Starting from -1 lets the first
        // row sit at y 0.
        EXPECT_GT(row->y(), previousY) << rawValue.toStdString();
        previousY = row->y();
    }
    test::grabScreen(sidebar.window(), QStringLiteral("shell-root-sidebar-view"));
}

TEST(RootSidebarView, EnterChoosesTheFocusedRowAndAClickTheClickedOne)
{
    Sidebar sidebar(QStringLiteral("favorites"));
    ASSERT_TRUE(sidebar.view());
    const QString liveTV = QString::fromUtf8("\u76f4\u64ad");
    // The focus starts on the chosen row and moves without choosing.
    sidebar.key(Qt::Key_Down);
    // From "favorites" the focus passes "history" and reaches the live row, while the chosen item
    // stays as it was until Return.
    sidebar.key(Qt::Key_Down);
    EXPECT_EQ(sidebar.selected(), u"favorites");
    sidebar.key(Qt::Key_Return);
    EXPECT_EQ(sidebar.selected(), liveTV);
    EXPECT_EQ(sidebar.selectedRows(), QStringList{liveTV});
    EXPECT_EQ(sidebar.row(liveTV)->property("title").toString(), u"Live TV");

    QQuickItem* account = sidebar.row(QStringLiteral("account"));
    ASSERT_TRUE(account);
    // The click is given in window coordinates, and the sidebar itself sits at (80, 60), so the
    // row's own centre has to be mapped first.
    const QPointF centre = account->mapToScene(QPointF(account->width() / 2, account->height() / 2));
    QTest::mouseClick(&sidebar.window(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(sidebar.selected(), u"account");
}

// A router whose top page answers as it was told.
class FixedRouter : public Router
{
public:
    explicit FixedRouter(std::optional<int> answer)
        : answer_(answer)
    {}
    std::optional<int> topSupportedInterfaceOrientations() const override { return answer_; }

private:
    std::optional<int> answer_;
};

TEST(ORVXTabBarController, OrientationsComeFromTheRegisteredRouter)
{
    ORVXTabBarController controller;
    EXPECT_TRUE(controller.shouldAutorotate());
    // With no router registered the answer is the fallback, so no other test may leave one in the
    // shared container.
    EXPECT_EQ(controller.supportedInterfaceOrientations(), ORVXTabBarController::portraitOnly);
    EXPECT_EQ(ORVXTabBarController::portraitOnly, 2);

    struct Case
    {
        std::optional<int> topPage;
        int expected;
    };
    // No answer from the top page gives the fallback 2; a value such as 24 comes through
    // unchanged.
    const Case cases[] = {{std::nullopt, 2}, {24, 24}, {30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto router = std::make_shared<FixedRouter>(c.topPage);
        BeanContainer::shared().setBean<Router>(router);
        // The same controller serves every case, so it has to ask for the router on each call; one
        // remembered from an earlier case would give the wrong number.
        EXPECT_EQ(controller.supportedInterfaceOrientations(), c.expected);
        BeanContainer::shared().removeBean<Router>(router.get());
    }
    // A router that went away answers nothing any more.
    {
        // There is no removeBean here: the test's only shared_ptr ends with the block, and the
        // fallback returns because the container did not keep the router alive.
        auto router = std::make_shared<FixedRouter>(24);
        BeanContainer::shared().setBean<Router>(router);
    }
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 2);
}

TEST(ORVXTabBarController, ALongPressReachesTheBlockOnlyWhenSet)
{
    ORVXTabBarController controller;
    QObject recognizer;
    // With no block set, the press must pass without effect.
    controller.onLongPress(&recognizer);

    QList<QObject*> pressed;
    controller.setOnLongPressBlock([&](QObject* seen) { pressed.append(seen); });
    controller.onLongPress(&recognizer);
    EXPECT_EQ(pressed, QList<QObject*>{&recognizer});

    // An empty block switches the callback off again, so the next press leaves the list at one
    // entry.
    controller.setOnLongPressBlock({});
    controller.onLongPress(&recognizer);
    EXPECT_EQ(pressed.size(), 1);
}

} // namespace
