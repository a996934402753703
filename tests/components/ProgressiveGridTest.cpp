// The progressive grid: the batch rule over a plain list model, then the grid itself
// scrolled from the keyboard.
#include "QuickStage.h"
#include "components/ProgressiveItemsModel.h"
#include "core/platform/Log.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace orvane;

// The next batch of 20 comes once the position reaches 80 % of what is loaded: with 20 loaded that
// is 16, so 15 does nothing. The batch is cut at the total, so 40 of 45 grows to 45 and not 60.
// Positions outside the list change nothing.
TEST(ProgressiveItemsModel, AnItemNearTheEndOfWhatIsShownBringsTheNextBatch)
{
    struct Case
    {
        const char* name;
        int total;
        int loaded;
        int position;
        int expected;
        const char* logged; // empty: nothing logged
    };
    const QList<Case> cases{
        {"at the threshold", 100, 20, 16, 40, "Progressive loading: loaded 40/100 items"},
        {"just before it", 100, 20, 15, 20, ""},
        {"the rest of a short list", 45, 40, 32, 45, "Progressive loading: loaded 45/45 items"},
        {"all shown", 45, 45, 44, 45, ""},
        {"past the end", 100, 20, 100, 20, ""},
        {"before the start", 100, 20, -1, 20, ""},
    };
    for (const Case& c : cases) {
        QStandardItemModel items(c.total, 1);
        ProgressiveItemsModel shown;
        shown.setSourceModel(&items);
        shown.setLoadedItemsCount(c.loaded);
        ASSERT_EQ(shown.rowCount(), std::min(c.loaded, c.total)) << c.name;
        // The spies and the log capture start only after the setup, so the rows and messages of
        // setSourceModel() and setLoadedItemsCount() are not counted.
        QSignalSpy inserted(&shown, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&shown, &QAbstractItemModel::modelReset);
        log::CaptureSink log;

        shown.loadMoreIfNeeded(c.position);
        EXPECT_EQ(shown.loadedItemsCount(), c.expected) << c.name;
        EXPECT_EQ(shown.rowCount(), c.expected) << c.name;
        // New rows arrive as insertions, so a view keeps its place.
        EXPECT_EQ(reset.count(), 0) << c.name;
        // Insertions must be seen exactly when the count grew; a call that loads nothing must not
        // disturb the view either.
        EXPECT_EQ(inserted.isEmpty(), c.expected == c.loaded) << c.name;
        if (*c.logged) {
            ASSERT_EQ(log.entries().size(), 1) << c.name;
            // Only the start and the end of the entry are compared, which leaves the text between
            // them free to vary.
            EXPECT_TRUE(log.entries().first().startsWith("Service/TVPerformanceManager[")) << c.name;
            EXPECT_TRUE(log.entries().first().endsWith(QString::fromLatin1(c.logged))) << c.name;
        } else {
            EXPECT_TRUE(log.entries().isEmpty()) << c.name;
        }
    }
}

// Follows the same batch rule through a real grid, where creating delegates asks for more rows.
// Five columns and cells 240 high put 880 / 240, so four rows or 20 items, in view. No cache
// buffer is set, so rows further down are not created early and the batches stay predictable.
TEST(ProgressiveGrid, RevealsTheListInBatchesAsTheViewerMovesDown)
{
    test::QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    Text { x: 120; y: 60; text: "All titles"; color: "white"; font.pixelSize: 40 }
    ListModel {
        id: titles
        Component.onCompleted: {
            for (let i = 0; i < 100; ++i)
                append({ title: "Title " + (i + 1), hue: (i * 37 % 100) / 100 })
        }
    }
    TVProgressiveGrid {
        id: grid
        objectName: "grid"
        x: 120; y: 140; width: 1680; height: 880
        clip: true
        cacheBuffer: 0
        columns: 5
        itemHeight: 200
        items: titles
        content: Rectangle {
            property int index
            property var model
            readonly property bool current: grid.currentIndex === index
            width: 300; height: 200; radius: 12
            color: Qt.hsla(model.hue, 0.45, 0.35, 1)
            border.color: "#34C759"
            border.width: current ? 6 : 0
            Text {
                anchors.centerIn: parent
                text: model.title
                color: "white"
                font.pixelSize: 28
            }
        }
    }
})");
    QQuickItem* grid = stage.child("grid");
    ASSERT_NE(grid, nullptr);
    const auto loaded = [&] { return QQmlProperty::read(grid, "loadedItemsCount").toInt(); };
    const auto count = [&] { return QQmlProperty::read(grid, "count").toInt(); };
    // The current item must lie wholly between the view's top and bottom; the extra pixel absorbs
    // rounding in the scroll position. Without a current item this is false, so the wait goes on.
    const auto currentInView = [&] {
        const auto* current = QQmlProperty::read(grid, "currentItem").value<QQuickItem*>();
        const qreal top = QQmlProperty::read(grid, "contentY").toReal();
        return current && current->y() >= top && current->y() + current->height() <= top + grid->height() + 1;
    };

    // Four rows are in view at the start; the first item past 80 % of the twenty brings
    // twenty more at once.
    ASSERT_TRUE(test::waitUntil([&] { return loaded() == 40; }));
    EXPECT_EQ(count(), 40);
    EXPECT_EQ(QQmlProperty::read(grid, "cellHeight").toReal(), 240.0) << "rows 40 apart";
    grid->forceActiveFocus();
    ASSERT_TRUE(stage.focused("grid"));
    stage.grab("progressive-grid-half-loaded");

    // Moving down one row at a time creates the rows below, and each batch follows.
    QList<int> batches{loaded()};
    // A hundred items in five columns make 20 rows, so this bound is enough to reach the end and
    // stops the loop if loading stalls.
    for (int row = 0; row < 20 && loaded() < 100; ++row) {
        QTest::keyClick(stage.window(), Qt::Key_Down);
        // Waits for the scroll to catch up before the next key, since it is the rows coming into
        // view that trigger loading.
        ASSERT_TRUE(test::waitUntil([&] { return currentInView(); })) << row;
        if (loaded() != batches.last())
            batches.append(loaded());
    }
    // The list begins with the 40 loaded before the first key press, and the exact steps show that
    // no batch was skipped or loaded twice.
    EXPECT_EQ(batches, QList<int>({40, 60, 80, 100}));
    EXPECT_EQ(count(), 100);
    // A model reset during loading would lose the current item and the scroll position, so both
    // are checked after the last batch.
    EXPECT_GT(QQmlProperty::read(grid, "currentIndex").toInt(), 40) << "the grid kept its place";
    EXPECT_GT(QQmlProperty::read(grid, "contentY").toReal(), 0) << "and scrolled with it";
    stage.grab("progressive-grid-all-loaded");
}
