import QtQuick
import QtQuick.Controls
import Orvane.Components

// A vertical grid over a long list model that shows only its first `loadedItemsCount`
// items and reveals up to twenty more whenever an item near the end of those comes into
// view. `content` draws one item, centred in its cell; like a delegate, its root declares
// the properties `index` and `model`, which the grid sets.
GridView {
    id: grid

    // The list model of all items.
    property alias items: shown.sourceModel
    property alias loadedItemsCount: shown.loadedItemsCount
    property int columns: 4
    // Kept with the grid for its callers; the grid itself does not read it.
    property int visibleItemsCount: 0
    property Component content
    // The height of one item; rows are `rowSpacing` apart.
    property real itemHeight: 300
    readonly property real rowSpacing: 40

    cellWidth: width / Math.max(1, columns)
    cellHeight: itemHeight + rowSpacing
    focus: true
    // An empty highlight makes the view follow the current item as it moves.
    highlight: Item {}
    highlightMoveDuration: 200

    model: ProgressiveItemsModel {
        id: shown
    }

    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: cell

        required property int index
        required property var model

        width: grid.cellWidth
        height: grid.cellHeight

        Component.onCompleted: {
            if (grid.content) {
                const item = grid.content.createObject(cell, { index: cell.index, model: cell.model })
                if (item)
                    item.anchors.horizontalCenter = cell.horizontalCenter
            }
            shown.loadMoreIfNeeded(cell.index)
        }
    }
}
