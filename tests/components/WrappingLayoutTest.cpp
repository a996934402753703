/*
 * Checks a layout that fills rows from left to right and starts a new row when the next child no
 * longer fits. The first tests call WrappingLayout directly: measure gives the size taken and
 * place the child positions, and both must wrap at the same children. The WrappingHStack tests
 * then check the same arithmetic in a QML scene, where the item reports its height to the Column
 * around it. There the tests wait for a layout result before reading the other positions.
 */
#include "components/WrappingLayout.h"
#include "QuickStage.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvane;

namespace {

// One row of every child: what a row without a width of its own measures.
constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();

} // namespace

TEST(WrappingLayout, MeasuresTheSizeItThenPlacesBy)
{
    // In the first case 40 + 8 + 40 = 88 fits into 100, but a third child would need 136. It goes
    // to a second row at y = 20 + 8 = 28, which makes the whole 88 by 48.
    const struct
    {
        const char* what;
        QList<QSizeF> sizes;
        // Used between neighbours in a row and also between rows.
        qreal spacing;
        // The limit a row may reach, inclusive: 46 + 8 + 46 = 100 stays on one row.
        qreal width;
        // The width is that of the widest row, not the limit. It can be less, as 88 of 100, or
        // more when a single child is wider, as 120 of 100.
        QSizeF size;
        QList<QPointF> origins;
    } cases[] = {
        {"three chips, the third wraps",
         {{40, 20}, {40, 20}, {40, 20}},
         8,
         100,
         {88, 48},
         {{0, 0}, {48, 0}, {0, 28}}},
        {"a child wider than the row sits alone, no empty row above it",
         {{120, 20}},
         8,
         100,
         {120, 20},
         {{0, 0}}},
        {"a wide child after another starts its own row",
         {{40, 20}, {120, 20}, {30, 10}},
         8,
         100,
         {120, 66},
         {{0, 0}, {0, 28}, {0, 56}}},
        {"a row is as tall as its tallest child",
         {{30, 10}, {30, 40}, {30, 10}, {50, 5}},
         10,
         110,
         {110, 55},
         {{0, 0}, {40, 0}, {80, 0}, {0, 50}}},
        {"equal to the width still fits", {{46, 20}, {46, 20}}, 8, 100, {100, 20}, {{0, 0}, {54, 0}}},
        {"one pixel more wraps", {{46, 20}, {47, 20}}, 8, 100, {47, 48}, {{0, 0}, {0, 28}}},
        {"no children", {}, 8, 100, {0, 0}, {}},
        {"no width: everything on one row",
         {{40, 20}, {40, 30}, {40, 20}},
         8,
         unbounded,
         {136, 30},
         {{0, 0}, {48, 0}, {96, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrappingLayout::measure(c.sizes, c.spacing, c.width), c.size);
        // The bounds carry the row limit c.width, not the measured width, so that place wraps
        // where measure did. In the unbounded case the rectangle is infinitely wide.
        EXPECT_EQ(WrappingLayout::place(c.sizes, c.spacing, QRectF(0, 0, c.width, c.size.height())),
                  c.origins);
    }
}

TEST(WrappingLayout, PlacesFromTheCornerOfItsBounds)
{
    const QList<QSizeF> sizes{{40, 20}, {40, 20}, {40, 20}};
    // The origin shifts the positions and not the wrapping: the second child is at 10 + 40 + 8 =
    // 58, the third at y = 5 + 20 + 8 = 33.
    const QList<QPointF> expected{{10, 5}, {58, 5}, {10, 33}};
    EXPECT_EQ(WrappingLayout::place(sizes, 8, QRectF(10, 5, 100, 48)), expected);
}

TEST(WrappingHStack, ReportsTheHeightItsChildrenTakeAndFollowsTheirChanges)
{
    test::QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    Column {
        x: 80; y: 60
        WrappingHStack {
            objectName: "stack"
            width: 100
            spacing: 8
            Rectangle { objectName: "a"; implicitWidth: 40; implicitHeight: 20 }
            Rectangle { objectName: "b"; implicitWidth: 40; implicitHeight: 20 }
            Rectangle { objectName: "c"; implicitWidth: 40; implicitHeight: 20 }
        }
        Rectangle { objectName: "below"; width: 10; height: 10 }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* stack = stage.child("stack");
    QQuickItem* c = stage.child("c");
    // The children may be placed after loading has returned, so the test waits for the height and
    // reads positions only then.
    ASSERT_TRUE(test::waitUntil([&] { return stack->implicitHeight() == 48; }));
    EXPECT_EQ(stage.child("b")->position(), QPointF(48, 0));
    EXPECT_EQ(c->position(), QPointF(0, 28));
    EXPECT_EQ(stage.child("below")->y(), 48) << "what follows starts below the last row";

    // A chip that grows wraps the row again; a hidden one leaves its place to the others.
    QQuickItem* b = stage.child("b");
    // Now 70 + 8 + 40 = 118 exceeds 100, so "b" moves down and "c" follows it at x = 48. The
    // height is 48 before and after, so the wait has to watch a position.
    stage.child("a")->setImplicitWidth(70);
    ASSERT_TRUE(test::waitUntil([&] { return b->position() == QPointF(0, 28); }));
    EXPECT_EQ(c->position(), QPointF(48, 28));
    EXPECT_EQ(stack->implicitHeight(), 48);
    // "c" still does not fit beside the 70 wide "a", so it takes the start of the second row and
    // the height stays at 48.
    b->setVisible(false);
    ASSERT_TRUE(test::waitUntil([&] { return c->position() == QPointF(0, 28); }));
    EXPECT_EQ(stack->implicitHeight(), 48);
    // At 200 the visible two need 70 + 8 + 40 = 118 and share one row; "c" lands at x = 70 + 8 =
    // 78.
    stack->setWidth(200);
    ASSERT_TRUE(test::waitUntil([&] { return stack->implicitHeight() == 20; }));
    EXPECT_EQ(c->position(), QPointF(78, 0));
}

TEST(WrappingHStack, ChipsWrapInsideTheirWidthAndPushWhatFollowsDown)
{
    test::QuickStage stage(R"(
Rectangle {
    width: 1920; height: 1080
    color: "#10141c"
    Column {
        x: 120; y: 80
        spacing: 32
        Text { text: "Suggested searches"; color: "white"; font.family: ThemeFont.family; font.pixelSize: 40 }
        WrappingHStack {
            objectName: "chips"
            width: 1000
            spacing: 8
            Repeater {
                model: ["Science fiction", "Drama", "Documentary", "Animation", "Crime", "Family",
                        "Mystery", "Adventure", "Comedy", "War", "Music", "History", "Romance"]
                TVFocusEffect {
                    objectName: "chip" + index
                    Rectangle {
                        width: label.implicitWidth + 48; height: 64; radius: 32
                        color: Qt.rgba(1, 1, 1, 0.12)
                        Text { id: label; anchors.centerIn: parent; text: modelData; color: "white"
                               font.family: ThemeFont.family; font.pixelSize: FontSize.title }
                    }
                }
            }
        }
        Text { objectName: "after"; text: "Recent"; color: "#9aa3b5"; font.family: ThemeFont.family; font.pixelSize: 40 }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* chips = stage.child("chips");
    // The chips' rectangles are 64 high, so one row stays below 80 while two take 64 + 8 + 64 =
    // 136.
    ASSERT_TRUE(test::waitUntil([&] { return chips->implicitHeight() > 80; })) << "more than one row";
    // The repeater's chips are the row's child items, in order after the repeater itself.
    QList<QQuickItem*> chipItems;
    for (QQuickItem* item : chips->childItems()) {
        // The name filter leaves out the repeater, which is a child item of the row too.
        if (item->objectName().startsWith(QLatin1String("chip")))
            chipItems.append(item);
    }
    // One chip for each entry of the model. This must be an ASSERT, as the loop below indexes the
    // list up to 12.
    ASSERT_EQ(chipItems.size(), 13);
    QList<QRectF> placed;
    for (int i = 0; i < 13; ++i) {
        QQuickItem* chip = chipItems[i];
        const QRectF box(chip->position(), chip->size());
        EXPECT_LE(box.right(), 1000) << i;
        EXPECT_LE(box.bottom(), chips->height()) << i;
        // Comparing a box with those placed before it covers each pair once. Boxes that merely
        // touch do not count as intersecting.
        for (const QRectF& other : placed)
            EXPECT_FALSE(box.intersects(other)) << i;
        placed.append(box);
    }
    EXPECT_EQ(chips->height(), chips->implicitHeight());
    EXPECT_GE(stage.child("after")->y(), chips->y() + chips->height());
    // Gives the saved picture one focused chip; focus may arrive later, so it is waited for.
    chipItems[5]->forceActiveFocus();
    ASSERT_TRUE(test::waitUntil([&] { return chipItems[5]->hasActiveFocus(); }));
    stage.grab("wrapping-chips");
}
