/*
 * Checks the arithmetic of a page indicator as plain functions, then the same numbers on a live
 * QML PageIndicator, and last a row of text buttons worked by synthetic key presses. The indicator
 * rounds a scroll offset to the dot that is widened, while the capsule moves with the unrounded
 * offset. The button tests share a fixture whose load() has to run first, because it builds the
 * stage and looks up the row that the helpers and assertions use.
 */
#include "CarouselFixtures.h"
#include "QuickStage.h"
#include "components/PageIndicatorLayout.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <limits>

using namespace orvane;
using orvane::test::QuickStage;
using orvane::test::read;

// The dot is the offset rounded to the nearest page, halves away from zero, and -1 when that page
// does not exist: 2.5 of 4 gives 3, but 2.6 of 3 rounds to 3, past the last index 2. The capsule
// sits at 12 times the offset, unclamped, so -0.4 gives -4.8.
TEST(PageIndicatorLayout, CurrentDotAndCapsule)
{
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    const struct
    {
        qreal offset;
        int count;
        int dot;
        qreal capsule;
    } rows[] = {
        {1.4, 3, 1, 16.8}, {1.5, 3, 2, 18}, {2.5, 4, 3, 30},    {0, 3, 0, 0},  {-0.4, 3, 0, -4.8},
        {-0.5, 3, -1, -6}, {3, 3, -1, 36},  {2.6, 3, -1, 31.2}, {0, 0, -1, 0}, {0, -2, -1, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PageIndicatorLayout::currentDot(row.offset, row.count), row.dot) << row.offset;
        EXPECT_NEAR(PageIndicatorLayout::capsuleX(row.offset), row.capsule, 1e-9) << row.offset;
        EXPECT_TRUE(PageIndicatorLayout::capsuleShown(row.offset));
    }
    // NaN fails ordinary comparisons and an infinity has no nearest page, so both have to end as
    // no dot and a hidden capsule.
    for (qreal bad : {nan, inf, -inf}) {
        EXPECT_EQ(PageIndicatorLayout::currentDot(bad, 3), -1);
        EXPECT_FALSE(PageIndicatorLayout::capsuleShown(bad));
    }
    EXPECT_EQ(PageIndicatorLayout::dotCount(-2), 0);
}

TEST(PageIndicatorView, DotsFollowTheOffset)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    PageIndicator { objectName: "indicator"; x: 400; y: 100; width: 600; height: 300; count: 4; offsetX: 1.4 }
}
)");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* dots = stage.child("dots");
    ASSERT_EQ(dots->childItems().size(), 5) << "four dots and the repeater";
    const auto widths = [&] {
        QList<qreal> list;
        for (QQuickItem* dot : dots->childItems())
            if (dot->objectName() != "dotRepeater")
                list.append(dot->width());
        return list;
    };
    EXPECT_EQ(widths(), (QList<qreal>{6, 20, 6, 6}));
    QQuickItem* capsule = stage.child("capsule");
    // Both positions are taken relative to the dots' own left edge, since the row is centred: 1.4
    // × 12 = 16.8.
    EXPECT_NEAR(capsule->x() - dots->x(), 16.8, 1e-9);
    EXPECT_EQ(dots->y() + dots->height(), 300) << "at the very bottom";
    EXPECT_EQ(dots->x() + dots->width() / 2, 300) << "centred";

    QQuickItem* indicator = stage.child("indicator");
    indicator->setProperty("offsetX", 1.5);
    EXPECT_EQ(widths(), (QList<qreal>{6, 6, 20, 6}));
    // 4.2 rounds to page 4, past the last index 3, while the capsule goes on to 4.2 × 12 = 50.4.
    indicator->setProperty("offsetX", 4.2);
    EXPECT_EQ(widths(), (QList<qreal>{6, 6, 6, 6})) << "beyond the last page no dot is current";
    EXPECT_NEAR(capsule->x() - dots->x(), 50.4, 1e-9) << "the capsule still moves";
    stage.grab("page-indicator");
}

class TextListTest : public testing::Test
{
protected:
    // `names` is pasted in as a QML expression, so it must be a valid array literal. A second call
    // replaces the stage, which leaves earlier item pointers dangling; that is why `row` is looked
    // up again.
    void load(const char* names, int tabIdx)
    {
        stage = std::make_unique<QuickStage>(QByteArray(R"(
Item {
    width: 1920; height: 1080
    TextListView { objectName: "row"; x: 80; y: 100; width: 1200; focus: true; names: )") +
                                             names + "; tabIdx: " + QByteArray::number(tabIdx) + " }\n}\n");
        row = stage->child("row");
    }

    // Index 0 is the leading entry, so the name at position i in the list belongs to button i + 1.
    QQuickItem* button(int index) const
    {
        return test::findItem(stage->root(), QStringLiteral("tab%1").arg(index));
    }
    // Looks the button up again on each try, so one that is created late is still found.
    bool focused(int index) const
    {
        return test::waitUntil([&] { return button(index) && button(index)->hasActiveFocus(); });
    }
    // Which buttons show the primary (fully opaque) colour.
    QList<int> highlighted(int count) const
    {
        // `count` includes the leading entry: two names make three buttons.
        QList<int> list;
        for (int i = 0; i < count; ++i) {
            auto* label = read(button(i), "contentItem").value<QQuickItem*>();
            if (read(label, "color").value<QColor>().alphaF() == 1.0f)
                list.append(i);
        }
        return list;
    }

    std::unique_ptr<QuickStage> stage;
    QQuickItem* row = nullptr;
};

TEST_F(TextListTest, LeadingEntryAloneAndOutOfRangeIndex)
{
    load("[]", 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->property("count").toInt(), 1);
    EXPECT_EQ(read(read(button(0), "contentItem").value<QQuickItem*>(), "text").toString(), "All seasons")
        << "the leading entry's text comes from the string table";
    EXPECT_EQ(highlighted(1), QList<int>{0});

    // Two names allow the indices 0 to 2, so 5 lies past the end and -1 before the start; neither
    // may light a button.
    for (int outside : {5, -1}) {
        load(R"(["Season 1", "Season 2"])", outside);
        EXPECT_EQ(highlighted(3), QList<int>{}) << outside;
    }
    // Pressing any button brings the index back into range.
    ASSERT_TRUE(focused(0));
    QTest::keyClick(stage->window(), Qt::Key_Right);
    QTest::keyClick(stage->window(), Qt::Key_Return);
    EXPECT_EQ(row->property("tabIdx").toInt(), 1);
    EXPECT_EQ(highlighted(3), QList<int>{1});
}

TEST_F(TextListTest, EqualNamesAreSeparateButtons)
{
    load(R"(["Specials", "Season 1", "Season 1"])", 0);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(focused(0));
    // Three steps from the leading entry reach the second "Season 1". Selecting by name instead of
    // position would stop at button 2 or light both.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(stage->window(), Qt::Key_Right);
    ASSERT_TRUE(focused(3));
    QTest::keyClick(stage->window(), Qt::Key_Return);
    EXPECT_EQ(row->property("tabIdx").toInt(), 3) << "its own position + 1";
    EXPECT_EQ(highlighted(4), QList<int>{3});
    EXPECT_EQ(read(read(button(3), "contentItem").value<QQuickItem*>(), "text").toString(), "Season 1");
    stage->grab("text-list");

    // The caller's index moves the highlight at once.
    row->setProperty("tabIdx", 0);
    EXPECT_EQ(highlighted(4), QList<int>{0});
}
