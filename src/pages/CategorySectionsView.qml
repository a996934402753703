import QtQuick
import Orvane.Pages

// The library rows of the home page, one per library that has latest items, stacked
// vertically. Up and Down move between the rows (and, inside a row, between its header
// button and its strip); at the first or last row they are left to the page.
FocusScope {
    id: sections

    // The home data whose libraries and latest items the rows show.
    property var homeData: null
    property QtObject navigator: null
    readonly property alias rows: rows
    readonly property alias model: sectionsModel
    // The part of the view its host draws, in the view's own coordinates; the rows outside
    // it are left out of the frames.
    property real drawnTop: -Infinity
    property real drawnBottom: Infinity

    implicitWidth: parent ? parent.width : 1920
    implicitHeight: rows.contentHeight

    // Takes the focus from the page: the first row from above, the last from below.
    function enter(fromAbove) {
        if (rows.count === 0)
            return false
        rows.currentIndex = fromAbove ? 0 : rows.count - 1
        rows.forceActiveFocus()
        return true
    }

    function move(step) {
        const next = rows.currentIndex + step
        if (next < 0 || next >= rows.count)
            return false
        rows.currentIndex = next
        if (rows.currentItem)
            rows.currentItem.enter()
        return true
    }

    CategorySectionsModel {
        id: sectionsModel

        source: sections.homeData
    }

    ListView {
        id: rows

        objectName: "categoryRows"
        width: sections.width
        // The page scrolls; this list shows all its rows, whose strips build only the
        // cards on screen.
        height: contentHeight
        interactive: false
        keyNavigationEnabled: false
        spacing: 32
        focus: true
        model: sectionsModel

        delegate: CategorySection {
            objectName: "categorySection"
            width: rows.width
            focus: ListView.isCurrentItem
            opacity: y + height > sections.drawnTop && y < sections.drawnBottom ? 1 : 0
            navigator: sections.navigator
            // Up from the strip reaches the row's own header button first.
            Keys.onUpPressed: event => event.accepted = sections.move(-1)
            Keys.onDownPressed: event => event.accepted = sections.move(1)
        }
    }
}
