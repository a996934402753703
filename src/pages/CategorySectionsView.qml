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
    // it are left out of the frames, and only the rows within about a row of it have their
    // cards made.
    property real drawnTop: -Infinity
    property real drawnBottom: Infinity
    // Whether the host has placed the view, so that the part drawn is known; until then no
    // row makes its cards (a view made inside a layout that has not placed it yet would see
    // every row near the top of the screen).
    property bool placed: true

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

    // The next row takes the remote before it becomes the current one: the other way round,
    // the list itself holds the remote for a moment between the rows, and the page would
    // scroll to it (making every row on the way).
    function move(step) {
        const next = rows.currentIndex + step
        const row = next >= 0 ? rows.itemAtIndex(next) : null
        if (!row)
            return false
        row.enter()
        rows.currentIndex = next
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
            required property int index
            // Where the row is: every row has the same height, so its place follows from its
            // index from the moment it is made, before the list has placed it.
            readonly property real rowPitch: height + rows.spacing
            readonly property real rowTop: index * rowPitch
            // Set once the row is complete: a row made far away never makes its strip.
            property bool complete: false

            objectName: "categorySection"
            width: rows.width
            focus: ListView.isCurrentItem
            opacity: y + height > sections.drawnTop && y < sections.drawnBottom ? 1 : 0
            // As `opacity`, from where the row's index puts it: a row just made is not yet
            // where the list will place it.
            drawn: sections.placed && complete && rowTop + height > sections.drawnTop
                   && rowTop < sections.drawnBottom
            near: sections.placed && complete && rowTop + height + rowPitch > sections.drawnTop
                  && rowTop - rowPitch < sections.drawnBottom
            Component.onCompleted: complete = true
            navigator: sections.navigator
            // Up from the strip reaches the row's own header button first.
            Keys.onUpPressed: event => event.accepted = sections.move(-1)
            Keys.onDownPressed: event => event.accepted = sections.move(1)
        }
    }
}
