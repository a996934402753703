// The stage of the main window: what it writes and logs when made, with and without a window.

#include "shell/MainWindowView.h"
#include "core/platform/Log.h"
#include "shell/AppPageProps.h"
#include "shell/AppTheme.h"
#include "shell/RootPageArgs.h"
#include "shell/ViewStore.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>

#include <memory>

using namespace orvane;

namespace {

// Small QML scenes are built by the fixture's make(), in an engine that knows the fixture's own
// theme as testTheme, and the view's effects are then read from three places: the theme's
// viewport, the metrics in AppPageProps::shared() and the captured log. The metrics are shared by
// the whole program, so the fixture tests set them to nonzero values before making a view;
// otherwise a reset to 0 would not show. The last two tests need no QML and construct their
// objects directly.
const QString safeAreaLine = QStringLiteral("tvOS safe area: top=0.0, bottom=0.0, left=0.0, right=0.0");

// Views made from QML over a theme of the test's own.
class MainWindowViews : public ::testing::Test
{
protected:
    MainWindowViews() { engine.rootContext()->setContextProperty(QStringLiteral("testTheme"), &theme); }

    // Returns null when the QML does not load, after recording the component's errors. A function
    // with a result cannot use ASSERT, so callers assert on what they get before using it.
    std::unique_ptr<QObject> make(const QByteArray& qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Window\nimport Orvane.Shell\n" + qml,
                          QUrl("view.qml"));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    int safeAreaLines() const { return int(log.entries().filter(safeAreaLine).size()); }

    // Declared before the engine and so destroyed after it: the root context holds only a pointer
    // to the theme.
    AppTheme theme;
    QQmlEngine engine;
    log::CaptureSink log;
};

TEST_F(MainWindowViews, InAWindowTheStageBecomesTheViewportOnce)
{
    AppPageProps::shared().statusBarHeight = 20;
    AppPageProps::shared().homeIndicatorHeight = 5;
    // The spy must exist before the window is made, since the viewport is written during creation.
    QSignalSpy viewport(&theme, &AppTheme::viewportChanged);
    // The window is half the stage's size, so a viewport of 1920×1080 can only come from the item,
    // not from the window.
    const QByteArray window =
        "Window { width: 960; height: 540\n"
        "  MainWindowView { objectName: 'stage'; width: 1920; height: 1080; theme: testTheme }\n}\n";

    const auto first = make(window);
    ASSERT_TRUE(first);
    auto* stage = first->findChild<MainWindowView*>(QStringLiteral("stage"));
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->flags() & QQuickItem::ItemIsFocusScope);
    EXPECT_EQ(stage->titleBarHeight(), 0);
    EXPECT_EQ(theme.viewport(), QSizeF(1920, 1080));
    EXPECT_EQ(viewport.count(), 1);
    EXPECT_EQ(AppPageProps::shared().statusBarHeight, 0);
    EXPECT_EQ(AppPageProps::shared().homeIndicatorHeight, 0);
    ASSERT_EQ(safeAreaLines(), 1) << log.entries().join('\n').toStdString();
    EXPECT_TRUE(log.entries().filter(safeAreaLine).first().endsWith(safeAreaLine));

    // Made again at the same size: logged again, but the theme hears of no change.
    const auto second = make(window);
    EXPECT_EQ(safeAreaLines(), 2);
    EXPECT_EQ(viewport.count(), 1);
}

TEST_F(MainWindowViews, WithoutAWindowOnlyTheMetricsAreReset)
{
    // Differs from the view's 1920×1080, so a viewport written without a window would be noticed.
    theme.setViewport(QSizeF(640, 480));
    AppPageProps::shared().statusBarHeight = 20;
    QSignalSpy viewport(&theme, &AppTheme::viewportChanged);

    const auto view = make("MainWindowView { width: 1920; height: 1080; theme: testTheme }\n");
    ASSERT_TRUE(view);
    EXPECT_EQ(safeAreaLines(), 0);
    EXPECT_EQ(viewport.count(), 0);
    EXPECT_EQ(theme.viewport(), QSizeF(640, 480));
    EXPECT_EQ(view->property("titleBarHeight").toDouble(), 0);
    EXPECT_EQ(AppPageProps::shared().statusBarHeight, 0);
}

TEST(MainWindowView, WritesTheSharedThemeUnlessGivenAnother)
{
    MainWindowView view;
    EXPECT_EQ(view.theme(), ViewStore::shared().theme());
}

TEST(RootPageArgs, EveryValueMadeIsANewPageAndACopyIsTheSame)
{
    const RootPageArgs first;
    const RootPageArgs second;
    // Neither value was given anything, yet they differ: equality follows the making, not the
    // content.
    EXPECT_FALSE(first == second);
    const RootPageArgs copy = first;
    EXPECT_EQ(copy, first);
    EXPECT_EQ(qHash(copy), qHash(first));
    EXPECT_FALSE(MainWindowView().rootPageArgs() == MainWindowView().rootPageArgs());
}

} // namespace
