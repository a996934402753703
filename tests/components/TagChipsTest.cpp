/*
 * Checks how tag chips get their colours and how a list of them is laid out and walked by keys.
 * The choice itself is tested first without a window: chooseColours gets a table, a style and a
 * draw function, and returns text, background and border colours with a border width. The stage
 * tests then compare drawn chips with the shared colour scheme while switching the shared
 * appearance setting, which the chips follow. That setting outlives a single test, so the fixture
 * sets it before and puts it back after each one.
 */
#include "QuickStage.h"
#include "components/ORVXColorScheme.h"
#include "components/SystemColor.h"
#include "components/TagChipInfo.h"
#include "components/TagColours.h"
#include "settings/AppearancesSettings.h"
#include "support/QuickItems.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace orvane;
using orvane::test::QuickStage;
using orvane::test::read;
using orvane::test::waitUntil;

namespace {

// Takes text, border and background in that order, while TagColours below lists the background
// before the border.
ORVXColorModel set(const char* color, const char* border, const char* background)
{
    return ORVXColorModel(QColor(color), QColor(border), QColor(background));
}

// QMap keeps its keys sorted, so a drawn index counts in the order blue, green, volcano: 0 is blue
// and 2 is volcano.
const QMap<QString, ORVXColorModel> kTable{
    {QStringLiteral("blue"), set("#1d39c4", "#adc6ff", "#f0f5ff")},
    {QStringLiteral("green"), set("#389e0d", "#b7eb8f", "#f6ffed")},
    {QStringLiteral("volcano"), set("#d4380d", "#ffbb96", "#fff2e8")},
};

} // namespace

TEST(TagColours, ChoiceByStyleAndTable)
{
    // Used when the table has no fitting entry. The colours are the same for both styles; only the
    // border width differs, 1 for pure and 0 for colorful.
    const TagColours fallbackPure{QColor(Qt::black), SystemColor::red(), SystemColor::blue(), 1};
    const TagColours fallbackColorful{QColor(Qt::black), SystemColor::red(), SystemColor::blue(), 0};
    QMap<QString, ORVXColorModel> noVolcano = kTable;
    noVolcano.remove(QStringLiteral("volcano"));

    struct Case
    {
        const char* name;
        QMap<QString, ORVXColorModel> table;
        TagColorStyle style;
        // The index that the draw function hands back; it has no effect in the cases that must not
        // draw.
        qsizetype drawn;
        TagColours expected;
    };
    const Case cases[] = {
        {"pure takes volcano",
         kTable,
         TagColorStyle::Pure,
         0,
         {QColor("#d4380d"), QColor("#fff2e8"), QColor("#ffbb96"), 1}},
        {"pure without volcano", noVolcano, TagColorStyle::Pure, 0, fallbackPure},
        {"colorful draws the first",
         kTable,
         TagColorStyle::Colorful,
         0,
         {QColor("#1d39c4"), QColor("#f0f5ff"), QColor("#adc6ff"), 0}},
        {"colorful draws the last",
         kTable,
         TagColorStyle::Colorful,
         2,
         {QColor("#d4380d"), QColor("#fff2e8"), QColor("#ffbb96"), 0}},
        {"colorful from an empty table", {}, TagColorStyle::Colorful, 0, fallbackColorful},
    };
    for (const Case& c : cases) {
        QList<qsizetype> asked;
        // The draw comes in as a function, so the test can fix its result and write down the count
        // it was asked for. Colorful with index 2 of 3 therefore has to give volcano.
        const TagColours chosen = chooseColours(c.table, c.style, [&](qsizetype count) {
            asked.append(count);
            return c.drawn;
        });
        EXPECT_EQ(chosen, c.expected) << c.name;
        // Only a colorful choice from a non-empty table draws, once, over the whole table.
        const bool draws = c.style == TagColorStyle::Colorful && !c.table.isEmpty();
        EXPECT_EQ(asked, draws ? QList<qsizetype>{c.table.size()} : QList<qsizetype>{}) << c.name;
    }
}

TEST(TagColours, AnUnknownSettingTextIsColorful)
{
    // The match is exact, including case: "Pure" is not "pure" and falls back to colorful. The
    // border width is enough to tell the styles apart.
    for (const QString& text : {QStringLiteral("sparkly"), QString(), QStringLiteral("Pure")})
        EXPECT_EQ(TagChipInfo::shared().colours(text).value(QStringLiteral("borderWidth")).toReal(), 0)
            << text.toStdString();
    EXPECT_EQ(
        TagChipInfo::shared().colours(QStringLiteral("pure")).value(QStringLiteral("borderWidth")).toReal(),
        1);
}

// The setting is shared by the whole process. TearDown runs even when an ASSERT ends the test
// early, so later tests do not inherit the pure style.
class TagChipTest : public testing::Test
{
protected:
    void SetUp() override { AppearancesSettings::shared().setTagColorStyle(TagColorStyle::Pure); }
    void TearDown() override { AppearancesSettings::shared().setTagColorStyle(TagColorStyle::Colorful); }
};

TEST_F(TagChipTest, PureChipsShowVolcanoWithABorderAndFollowTheSetting)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    Column {
        x: 100; y: 100; spacing: 20
        TagView { objectName: "drama"; text: "Drama"; focus: true }
        TagView { objectName: "long"; text: "A genre name far too long to fit on any chip at all, repeated, repeated, repeated" }
        TagView { objectName: "empty"; text: "" }
        TagView { objectName: "markup"; text: "<b>Bold</b><img src='http://127.0.0.1:1/x.png'>" }
    }
}
)");
    ASSERT_NE(stage.root(), nullptr);
    // Points into the shared scheme instead of spelling out colours, so the test still holds if
    // the built-in values change.
    const ORVXColorModel* volcano = nullptr;
    const auto& table = ORVXColorScheme::shared().scheme();
    if (table.contains(QStringLiteral("volcano")))
        volcano = &*table.constFind(QStringLiteral("volcano"));
    ASSERT_NE(volcano, nullptr) << "the built-in table has the pure set";

    QQuickItem* box = test::find(stage.child("drama"), "chipBox");
    auto border = [](QQuickItem* chipBox) { return read(chipBox, "border").value<QObject*>(); };
    EXPECT_EQ(read(box, "color").value<QColor>(), volcano->background());
    EXPECT_EQ(read(border(box), "color").value<QColor>(), volcano->border());
    EXPECT_EQ(read(border(box), "width").toReal(), 1);
    EXPECT_EQ(read(test::find(stage.child("drama"), "label"), "color").value<QColor>(), volcano->color());
    EXPECT_EQ(read(box, "radius").toReal(), 5);

    // A chip stops growing at 480, and its text is then cut on a single line instead of wrapping.
    EXPECT_EQ(test::find(stage.child("long"), "chipBox")->width(), 480);
    EXPECT_EQ(read(test::find(stage.child("long"), "label"), "lineCount").toInt(), 1);
    EXPECT_TRUE(read(test::find(stage.child("long"), "label"), "truncated").toBool());
    EXPECT_EQ(test::find(stage.child("empty"), "chipBox")->width(), 10) << "only the padding";
    // The focus ring adds 16 to the width outside the box even when the chip has no focus: 10 + 16
    // = 26.
    EXPECT_EQ(stage.child("empty")->width(), 10 + 16) << "and the ring's";
    QQuickItem* markup = test::find(stage.child("markup"), "label");
    // With PlainText the tags are shown as written: nothing turns bold and the img address is not
    // loaded. Automatic detection would treat this text as markup.
    EXPECT_EQ(read(markup, "textFormat").toInt(), int(Qt::PlainText));

    ASSERT_TRUE(stage.focused("drama"));
    EXPECT_EQ(read(test::find(stage.child("drama"), "focusRing"), "border")
                  .value<QObject*>()
                  ->property("color")
                  .value<QColor>(),
              QColor("#34C759"));
    stage.grab("tag-chips-pure");

    // The setting is observed: colorful chips lose their border at once.
    AppearancesSettings::shared().setTagColorStyle(TagColorStyle::Colorful);
    // Read without waiting, so the chip has to update within the setter call itself.
    EXPECT_EQ(read(border(box), "width").toReal(), 0);
    stage.grab("tag-chips-colorful");
}

TEST_F(TagChipTest, ListWrapsInOrderAndArrowsWalkTheChips)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    TagViewList { objectName: "list"; x: 100; y: 100; width: 400; tags: ["Drama", "Drama", "Science Fiction", "War"] }
    TagViewList { objectName: "none"; x: 100; y: 600; tags: [] }
}
)");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* list = stage.child("list");
    // Chips are named by position, tag0 onwards, which is how the two equal "Drama" chips can be
    // told apart.
    QQuickItem* first = test::findItem(stage.root(), "tag0");
    QQuickItem* second = test::findItem(stage.root(), "tag1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(read(second, "text").toString(), "Drama") << "equal texts give two chips";
    // Wrapping is finished by a later layout pass, so it is waited for. A list taller than its
    // first chip has at least two rows.
    ASSERT_TRUE(waitUntil([&] { return list->height() > first->height(); })) << "wraps within 400";
    EXPECT_LT(first->x(), second->x());
    // The gap between neighbours is measured from the right edge of one chip to the left edge of
    // the next, focus ring space included.
    EXPECT_EQ(second->x() - (first->x() + first->width()), 8);

    QQuickItem* none = stage.child("none");
    // An empty list takes up no room at all, so it leaves no gap in a page.
    EXPECT_EQ(none->width(), 0);
    EXPECT_EQ(none->height(), 0);

    first->forceActiveFocus();
    QTest::keyClick(stage.window(), Qt::Key_Left);
    EXPECT_TRUE(first->hasActiveFocus()) << "the first chip keeps focus (the key goes on)";
    // Right follows the order of the tags and not the position on screen, so it also steps from
    // the end of one row to the start of the next.
    for (int index = 1; index < 4; ++index) {
        QTest::keyClick(stage.window(), Qt::Key_Right);
        EXPECT_TRUE(test::findItem(stage.root(), QStringLiteral("tag%1").arg(index))->hasActiveFocus())
            << index;
    }
    // At the last chip Right finds no next one and the focus stays; it does not jump back to the
    // first.
    QTest::keyClick(stage.window(), Qt::Key_Right);
    EXPECT_TRUE(test::findItem(stage.root(), "tag3")->hasActiveFocus());
    QTest::keyClick(stage.window(), Qt::Key_Left);
    EXPECT_TRUE(test::findItem(stage.root(), "tag2")->hasActiveFocus());
    stage.grab("tag-list");
}
