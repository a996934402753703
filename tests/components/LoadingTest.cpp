// The loading mark, its view, the app-wide overlay and the game progress bar, offscreen.
#include "QuickStage.h"
#include "components/EaseInOut.h"
#include "components/ORVXLoadAnimation.h"
#include "components/ORVXRotateAnimationLayer.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlProperty>
#include <QTest>

using namespace orvane;

TEST(ORVXRotateAnimationLayer, TwoDotsTurningCounterClockwiseWhileShown)
{
    test::QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    ORVXLoadIndicator { objectName: "indicator"; x: 200; y: 200 }
    ORVXLoadIndicator { objectName: "wide"; x: 600; y: 200; width: 200; height: 100 }
})");
    auto* layer = stage.child("indicator")->findChild<ORVXRotateAnimationLayer*>("animationLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->size(), QSizeF(72, 72));
    EXPECT_EQ(layer->turn().duration(), 1500);
    // Positive rotation is clockwise in Qt Quick, so ending at -360 makes one full turn the other
    // way, in 1500 ms.
    EXPECT_EQ(layer->turn().endValue().toReal(), -360.0);
    EXPECT_EQ(layer->turn().easingCurve(), easeInOut());
    EXPECT_EQ(layer->turn().state(), QAbstractAnimation::Running);

    // Resized, the mark fills its view and turns about the view's centre.
    auto* wide = stage.child("wide")->findChild<ORVXRotateAnimationLayer*>("animationLayer");
    EXPECT_EQ(wide->size(), QSizeF(200, 100));
    // The origin is half of 200 by 100; with one left over from the default size the mark would
    // swing off centre.
    EXPECT_EQ(wide->transformOriginPoint(), QPointF(100, 50));

    stage.grab("loading-indicator");

    // Both functions are called by name, as QML code would reach them. The layer is the same
    // object throughout, so its animation can be watched across the stop and the restart.
    QMetaObject::invokeMethod(stage.child("indicator"), "stopAnimating");
    EXPECT_FALSE(stage.child("indicator")->isVisible());
    EXPECT_EQ(layer->turn().state(), QAbstractAnimation::Stopped) << "nothing turns out of sight";
    QMetaObject::invokeMethod(stage.child("indicator"), "startAnimating");
    EXPECT_TRUE(stage.child("indicator")->isVisible());
    EXPECT_EQ(layer->turn().state(), QAbstractAnimation::Running);
}

TEST(ORVXLoadAnimation, TheOverlayNeedsAFocusedWindow)
{
    ORVXLoadAnimation::stop();
    EXPECT_EQ(ORVXLoadAnimation::layer(), nullptr) << "a stop before any start does nothing";
    // A precondition of the next check: with a focused window the start would make the overlay and
    // prove nothing about the case without one.
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    ORVXLoadAnimation::start();
    EXPECT_EQ(ORVXLoadAnimation::layer(), nullptr) << "no focused window: nothing is made";

    test::QuickStage stage("Item { width: 1920; height: 1080 }");
    // Focus arrives through the event loop, so it has to be waited for; a start before that would
    // make nothing.
    ASSERT_TRUE(test::waitUntil([&] { return QGuiApplication::focusWindow() == stage.window(); }));
    ORVXLoadAnimation::start();
    ORVXRotateAnimationLayer* layer = ORVXLoadAnimation::layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parentItem(), stage.window()->contentItem());
    EXPECT_EQ(layer->position(), QPointF(0, 0));
    EXPECT_EQ(layer->size(), QSizeF(72, 72));
    stage.grab("loading-overlay");

    ORVXLoadAnimation::start();
    EXPECT_EQ(ORVXLoadAnimation::layer(), layer) << "one mark for the process";
    // Stopping takes the mark out of the window but does not delete it: layer() still returns the
    // same object, now without a parent.
    ORVXLoadAnimation::stop();
    EXPECT_EQ(layer->parentItem(), nullptr);
    EXPECT_EQ(ORVXLoadAnimation::layer(), layer);
}

TEST(GameProgressView, TheDefaultStyleIsRedOnYellowWithRoundedCorners)
{
    test::QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    GameProgressView { objectName: "bar"; x: 200; y: 300; width: 800; height: 24; value: 0.4 }
})");
    QQuickItem* bar = stage.child("bar");
    ASSERT_NE(bar, nullptr);
    // The style is applied by an explicit call, before the colours are read and the window is
    // grabbed.
    QMetaObject::invokeMethod(bar, "applyDefaultStyle");
    EXPECT_EQ(QQmlProperty::read(bar, "progressTintColor").value<QColor>(), QColor("red"));
    EXPECT_EQ(QQmlProperty::read(bar, "backgroundColor").value<QColor>(), QColor("yellow"));
    EXPECT_EQ(QQmlProperty::read(bar, "cornerRadius").toReal(), 5.0);
    // At value 0.4 the filled part is 0.4 * 800 = 320 wide, so x 100 lies inside it and x 700
    // beyond it. Both points are at half the height, clear of the rounded corners, so the colours
    // can be compared exactly.
    const QImage image = stage.window()->grabWindow();
    EXPECT_EQ(image.pixelColor(bar->mapToScene(QPointF(100, 12)).toPoint()), QColor("red"));
    EXPECT_EQ(image.pixelColor(bar->mapToScene(QPointF(700, 12)).toPoint()), QColor("yellow"));
    stage.grab("game-progress");
}
