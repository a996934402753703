/*
 * Runs one picture change of a ThemeChangeView in a QML scene and reads the view's properties at
 * chosen moments of the animation. Time advances through driver.run, whose steps add up to 50, 450
 * and 1650 after the change. The first picture appears without animation, the second sets off the
 * shrink, the flip and the particles, and an empty address afterwards sets off nothing.
 */
#include "QuickStage.h"
#include "support/ManualAnimationDriver.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::test::ManualAnimationDriver;
using orvane::test::QuickStage;
using orvane::test::read;

TEST(ThemeChangeView, OneChangeRunsTheWholeShowAndEndsAtRest)
{
    // Declared before the stage, so it exists before the scene's animations do and is destroyed
    // after them.
    ManualAnimationDriver driver;
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    ThemeChangeView { objectName: "view"; anchors.fill: parent; targetImage: "qrc:/first.png" }
}
)");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* view = stage.child("view");
    // Shown: the first picture at once, without any show.
    EXPECT_EQ(read(view, "currentDisplayImage").toUrl(), QUrl("qrc:/first.png"));
    EXPECT_FALSE(read(view, "showParticles").toBool());
    EXPECT_FALSE(read(view, "animated3d").toBool());

    view->setProperty("targetImage", QUrl("qrc:/second.png"));
    driver.run(50);
    EXPECT_LT(read(view, "imageScale").toReal(), 1.0) << "the old picture starts to shrink";
    EXPECT_EQ(read(view, "currentDisplayImage").toUrl(), QUrl("qrc:/first.png"));
    driver.run(400);
    EXPECT_TRUE(read(view, "animated3d").toBool());
    EXPECT_EQ(read(view, "currentDisplayImage").toUrl(), QUrl("qrc:/second.png"));
    EXPECT_TRUE(read(view, "showParticles").toBool());
    // A missing item counts as 0 particles, so the check fails instead of reading through a null
    // pointer.
    EXPECT_EQ(stage.child("particles") ? read(stage.child("particles"), "count").toInt() : 0, 20);
    stage.grab("theme-change");

    driver.run(1200);
    EXPECT_DOUBLE_EQ(read(view, "imageScale").toReal(), 1.0);
    EXPECT_DOUBLE_EQ(read(view, "imageRotation").toReal(), 0.0);
    EXPECT_DOUBLE_EQ(read(view, "offsetX").toReal(), 0.0);
    EXPECT_DOUBLE_EQ(read(view, "offsetY").toReal(), 0.0);
    EXPECT_FALSE(read(view, "showParticles").toBool());
    EXPECT_EQ(read(stage.child("particleEffect"), "item").value<QObject*>(), nullptr)
        << "the particles are gone with the glow";
    EXPECT_TRUE(read(view, "animated3d").toBool()) << "flipped once";
    EXPECT_DOUBLE_EQ(read(view, "flipAngle").toReal(), 180.0);

    // A change to no picture leaves everything as it is.
    view->setProperty("targetImage", QUrl());
    // Longer than the 450 by which the earlier change had swapped the picture, so a show started
    // by mistake would be seen.
    driver.run(500);
    EXPECT_EQ(read(view, "currentDisplayImage").toUrl(), QUrl("qrc:/second.png"));
    EXPECT_TRUE(read(view, "animated3d").toBool());
    EXPECT_DOUBLE_EQ(read(view, "imageScale").toReal(), 1.0);
}
