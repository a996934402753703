// The closure-driven list and table models and the full-width row rule.
#include "components/ORVXListViewModel.h"
#include "components/ORVXTableFlowLayout.h"
#include "components/ORVXTableViewModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace orvane;

namespace {

// Views know roles by name, so the name is looked up backwards in roleNames. A name the model
// lacks would give role 0, the display role, and not an error.
QVariant roleOf(const QAbstractItemModel& model, int row, const char* role)
{
    return model.data(model.index(row, 0), model.roleNames().key(role));
}

} // namespace

TEST(ORVXListViewModel, CountsSectionsAndItemsFromClosuresOrTheArray)
{
    // An untouched model has one section with no items, so it has no rows.
    ORVXListViewModel empty;
    EXPECT_EQ(empty.numberOfSections(), 1);
    EXPECT_EQ(empty.numberOfItems(0), 0);
    EXPECT_EQ(empty.rowCount(), 0);

    ORVXListViewModel list;
    list.items = {"a", "b"};
    list.sectionCountBlock = [] { return 3; };
    EXPECT_EQ(list.numberOfItems(2), 2) << "the array's count in every section";
    EXPECT_EQ(list.rowCount(), 6);
    // Sections now hold 1, 2 and 3 items, again 6 rows in all. Rows run through the sections in
    // order: row 0 is section 0, rows 1 and 2 are section 1, rows 3 to 5 are section 2. Row 4 is
    // therefore item 1 of section 2, and the preferred index path {2, 1} must map back to the same
    // row.
    list.numberCountBlock = [](int section) { return section + 1; };
    list.preferredFocusedIndexPath = ORVXIndexPath{2, 1};
    ASSERT_EQ(list.rowCount(), 6);
    EXPECT_EQ(roleOf(list, 4, "section"), 2);
    EXPECT_EQ(roleOf(list, 4, "item"), 1);
    EXPECT_EQ(list.preferredFocusedRow(), 4);
}

TEST(ORVXListViewModel, ModelsComeFromTheirClosureElseTheArrayElseNothing)
{
    ORVXListViewModel list;
    list.items = {"cell 0", "cell 1"};
    list.headerItems = {"header 0"};
    list.footerItems = {"footer 0", "footer 1"};
    // Counts that disagree with the arrays give no model rather than a read past the end.
    list.numberCountBlock = [](int) { return 3; };
    list.sectionCountBlock = [] { return 2; };

    struct Case
    {
        const char* name;
        QVariant model;
        QVariant expected;
    };
    // The models are fetched while this list is being built, so it has to come before the closures
    // are set below. Cells are looked up by item alone, the same array serving both sections,
    // while headers and footers are looked up by section.
    const QList<Case> fromArrays{
        {"cell", list.itemModel(1, 1), "cell 1"},
        {"cell past the array", list.itemModel(0, 2), {}},
        {"header", list.headerModel(0), "header 0"},
        {"header past the array", list.headerModel(1), {}},
        {"footer by section", list.footerModel(1), "footer 1"},
        {"footer past the array", list.footerModel(2), {}},
        {"row role past the array", roleOf(list, 2, "itemModel"), {}},
    };
    for (const Case& c : fromArrays)
        EXPECT_EQ(c.model, c.expected) << c.name;

    // Once set, a closure wins over the array and is not bound by its length: item 2 lies past the
    // two cells but gets a model. The + 10 in the header and footer closures keeps their answers
    // apart from the array's, "footer 10" against "footer 0".
    list.itemModelBlock = [](ORVXIndexPath p) {
        return QVariant(QString("cell %1/%2").arg(p.section).arg(p.item));
    };
    list.headerItemModelBlock = [](ORVXIndexPath p) {
        return QVariant(QString("header %1").arg(p.section + 10));
    };
    list.footerItemModelBlock = [](ORVXIndexPath p) {
        return QVariant(QString("footer %1").arg(p.section + 10));
    };
    // With 3 items per section, row 5 is section 1, item 2, so the row role must give the same
    // model as the direct call.
    const QList<Case> fromClosures{
        {"cell", list.itemModel(1, 2), "cell 1/2"},
        {"header", list.headerModel(1), "header 11"},
        {"footer", list.footerModel(0), "footer 10"},
        {"row role", roleOf(list, 5, "itemModel"), "cell 1/2"},
    };
    for (const Case& c : fromClosures)
        EXPECT_EQ(c.model, c.expected) << c.name;
}

TEST(ORVXListViewModel, SizesInsetsSelectionMenusAndScrolling)
{
    ORVXListViewModel list;
    list.items = {"a"};
    // The size falls through three levels: the closure, then the size passed in, then 100 by 100.
    // The closure gives item 1 a width of 10 * 2 = 20 although a size is passed.
    EXPECT_EQ(list.sizeForItem(0, 0), QSizeF(100, 100));
    EXPECT_EQ(list.sizeForItem(0, 0, QSizeF(300, 450)), QSizeF(300, 450)) << "the grid's own item size";
    list.cellSizeBlock = [](ORVXIndexPath p) { return QSizeF(10 * (p.item + 1), 20); };
    EXPECT_EQ(list.sizeForItem(0, 1, QSizeF(300, 450)), QSizeF(20, 20));

    EXPECT_EQ(list.insets(3), QMarginsF());
    // Starts at an index path the model would not ask for, so the check below proves that the
    // closure was called.
    ORVXIndexPath asked{-1, -1};
    list.cellEdgeInsetsBlock = [&](ORVXIndexPath p) {
        asked = p;
        // QMarginsF takes left, top, right, bottom, which makes the top 2.
        return QMarginsF(1, 2, 3, 4);
    };
    EXPECT_EQ(list.insetsForSection(3).value("top"), 2.0);
    EXPECT_EQ(asked, (ORVXIndexPath{0, 3})) << "the section number goes in as the item of section 0";

    // No selection closure: the row says nothing of its selected look.
    EXPECT_FALSE(roleOf(list, 0, "isSelected").isValid());
    // With a closure the role carries a real bool; without one it is an invalid QVariant, which a
    // delegate can tell from false.
    list.isSelectedItem = [](const QVariant& model) { return model == "a"; };
    EXPECT_EQ(roleOf(list, 0, "isSelected"), true);
    QVariantList selected;
    list.onSelectItem = [&](const QVariant& model) { selected.append(model); };
    list.selectItem(0, 0);
    // Item 5 is outside the array. The callback still runs, with an invalid model, so owners must
    // be ready for one.
    list.selectItem(0, 5);
    EXPECT_EQ(selected, QVariantList({"a", QVariant()})) << "also called without a model";

    // The menu closure alone is not enough: the model asks it only once enableContextMenu is on.
    list.onMakeMenu = [](ORVXIndexPath) { return QVariant("menu"); };
    EXPECT_FALSE(list.contextMenu(0, 0).isValid()) << "context menus are off by default";
    list.enableContextMenu = true;
    EXPECT_EQ(list.contextMenu(0, 0), "menu");

    double offset = -1;
    // No callback is set yet, so this call must simply do nothing.
    list.scrollEnded(12);
    list.onScrollEnd = [&](double y) { offset = y; };
    list.scrollEnded(240.5);
    EXPECT_EQ(offset, 240.5);
}

TEST(ORVXTableViewModel, RowsHeightsAndHeaderGaps)
{
    ORVXTableViewModel table;
    table.items = {"a", "b", "c"};
    table.cellSize = QSizeF(1920, 88);
    EXPECT_EQ(table.rowCount(), 3);
    // The gap separates sections, so the first has none and later ones get 5, whether or not such
    // a section exists.
    EXPECT_EQ(table.headerHeight(0), 0);
    EXPECT_EQ(table.headerHeight(1), 5);
    EXPECT_EQ(table.headerHeight(7), 5);
    EXPECT_EQ(table.rowHeight(0, 0), 88);
    // Passing a third argument switches the closure-less height from cellSize's 88 to
    // automaticDimension. The closure beats both: item 2 gives 60 + 2 = 62.
    EXPECT_EQ(table.rowHeight(0, 0, 44), ORVXTableViewModel::automaticDimension);
    table.cellSizeBlock = [](ORVXIndexPath p) { return QSizeF(1, 60 + p.item); };
    EXPECT_EQ(table.rowHeight(0, 2, 44), 62);
    EXPECT_TRUE(table.shouldHighLight);
    EXPECT_FALSE(table.enableEdit);
}

TEST(ORVXTableViewModel, SingleSelectionShowsOnlyTheChosenRow)
{
    ORVXTableViewModel table;
    table.items = {"a", "b", "c"};
    // Says no for "b" alone, the row chosen below, so the choice and the closure give opposite
    // looks and it is plain which one a row follows.
    table.isSelectedItem = [](const QVariant& model) { return model != "b"; };
    const auto shown = [&] {
        QList<bool> looks;
        for (int row = 0; row < table.rowCount(); ++row)
            looks.append(roleOf(table, row, "isSelected").toBool());
        return looks;
    };
    EXPECT_EQ(shown(), QList<bool>({true, false, true})) << "before any choice, the closure's answer";

    QVariantList chosen;
    table.onSelectItem = [&](const QVariant& model) { chosen.append(model); };
    table.onDeselectItem = [&](const QVariant& model) { chosen.append("-" + model.toString()); };
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    // After a choice the closure no longer counts: "b" looks selected and the others do not.
    // dataChanged must be sent so that views redraw the rows.
    table.selectRow(0, 1);
    EXPECT_EQ(shown(), QList<bool>({false, true, false}));
    EXPECT_FALSE(changed.isEmpty());
    // Deselecting leaves no row selected; it does not bring back the closure's answer from before
    // the first choice.
    table.deselectRow(0, 1);
    EXPECT_EQ(shown(), QList<bool>({false, false, false}));
    EXPECT_EQ(chosen, QVariantList({"b", "-b"}));

    // With several allowed, every row shows what the closure says.
    table.allowsMultipleSelection = true;
    // Here selecting and deselecting leave the looks alone. An owner that wants them to change has
    // to change what its closure answers.
    table.selectRow(0, 1);
    EXPECT_EQ(shown(), QList<bool>({true, false, true}));
    table.deselectRow(0, 0);
    EXPECT_EQ(shown(), QList<bool>({true, false, true}));
    table.reloadData();
    EXPECT_EQ(shown(), QList<bool>({true, false, true}));
}

TEST(ORVXTableViewModel, EditingAndMovingAskTheClosures)
{
    ORVXTableViewModel table;
    table.items = {"a", "b"};
    QVariantList asked;
    // Records the models it is asked about. The first canEditRow call must leave no entry, because
    // with editing off the closure is not consulted.
    table.canEditItem = [&](const QVariant& model) {
        asked.append(model);
        return true;
    };
    EXPECT_FALSE(table.canEditRow(0)) << "editing is off by default";
    table.enableEdit = true;
    EXPECT_TRUE(table.canEditRow(0));
    EXPECT_TRUE(table.canEditRow(9));
    EXPECT_EQ(asked, QVariantList({"a", QVariant()})) << "a row outside the items is asked with no model";

    // Moving has no switch of its own in this test: without a closure no row moves, and with one
    // the answer follows the row's model.
    EXPECT_FALSE(table.canMoveRow(0));
    table.isMoveableItem = [](const QVariant& model) { return model == "b"; };
    EXPECT_FALSE(table.canMoveRow(0));
    EXPECT_TRUE(table.canMoveRow(1));

    table.moveRow({0, 0}, {0, 1}); // no callback: nothing happens
    QList<ORVXListMoveModel> moves;
    table.onMoveItem = [&](const ORVXListMoveModel& move) { moves.append(move); };
    table.moveRow({0, 1}, {0, 0});
    // Row 5 has no item, yet the move is still reported, with an invalid model. The model only
    // passes moves on; the items array keeps its order until the owner changes it.
    table.moveRow({0, 5}, {0, 0});
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[0].from, (ORVXIndexPath{0, 1}));
    EXPECT_EQ(moves[0].to, (ORVXIndexPath{0, 0}));
    EXPECT_EQ(moves[0].model, "b");
    EXPECT_FALSE(moves[1].model.isValid());
    EXPECT_EQ(table.items, QVariantList({"a", "b"})) << "the owner reorders";
}

TEST(ORVXTableFlowLayout, CellsSpanTheViewAndKeepTheirRows)
{
    using Category = ORVXTableFlowLayout::Category;
    const QList<ORVXTableFlowLayout::Attributes> flow{
        {Category::supplementaryView, QRectF(0, 0, 1920, 60)},
        {Category::cell, QRectF(40, 60, 300, 120)},
        {Category::cell, QRectF(380, 200, 300, 140)},
        {Category::decorationView, QRectF(10, 10, 5, 5)},
    };
    // Only cells are stretched: x becomes 0 and the width becomes the view's, while y and height
    // stay as the flow placed them. The header and the decoration keep their frames.
    const auto wide = ORVXTableFlowLayout::layoutAttributes(flow, 1920);
    EXPECT_EQ(wide[0].frame, QRectF(0, 0, 1920, 60));
    EXPECT_EQ(wide[1].frame, QRectF(0, 60, 1920, 120));
    EXPECT_EQ(wide[2].frame, QRectF(0, 200, 1920, 140));
    EXPECT_EQ(wide[3].frame, QRectF(10, 10, 5, 5));
    // Without a view width the cells still move to x 0 but get width 0, keeping their y and
    // height.
    EXPECT_EQ(ORVXTableFlowLayout::layoutAttributes(flow, std::nullopt)[1].frame, QRectF(0, 60, 0, 120));
}
