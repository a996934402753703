import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Pages
import Orvane.Shell

// The items of one library or collection, or the films and series of one person, as a grid
// of poster cards in the order the viewer chose. The toolbar row above holds Refresh and the
// sort menu, whose rows each choose an order and, chosen again, its reverse.
//
// Keys: arrows move in the grid; Up from its top row reaches the toolbar; Enter opens the
// item's page. When the list is replaced the focus stays on the same item.
FocusScope {
    id: page

    // Its own background hides the material the tab's stack puts under it.
    readonly property bool backgroundOpaque: pageBackground.opaque

    // Guarded: it reads null once the tab's stack is gone.
    property QtObject navigator: null
    // An AlbumPageArgs.
    property var args
    // The page-data store; null is the shared one.
    property var store: null
    property AppTheme theme: ViewStore.theme
    readonly property alias pageState: pageState
    readonly property alias grid: grid
    readonly property alias sortMenu: sortMenu
    // On screen or coming onto it: the top of its stack from the start of the push (the list's
    // read runs under the page's fade-in), or shown outside a stack.
    readonly property bool onScreen: visible && (StackView.view ? StackView.status === StackView.Active
                                                                  || StackView.status === StackView.Activating
                                                                : true)

    objectName: "albumPage"
    // The tab's stack below the tab bar, not the whole stage: a page of the stage's height
    // would reach below the screen.
    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    onOnScreenChanged: if (onScreen) pageState.appeared()
    Component.onCompleted: if (onScreen) pageState.appeared()

    AlbumPageState {
        id: pageState

        objectName: "albumPageState"
        args: page.args
        navigator: page.navigator
        store: page.store
    }

    // A held Down brings a row of new pictures at every press: their buffers reuse each
    // other's memory while the page shows (not under another page or the player). Its own
    // visibility, not onScreen: bound here, onScreen left the grid empty in the page's tests
    // (the page state never loaded).
    CardBufferReuse {
        active: page.visible && TabViewModel.ui.visible
    }

    PageBackgroundView {
        id: pageBackground

        anchors.fill: parent
        background: page.theme ? page.theme.style : null
    }

    TVToolbarRow {
        id: toolbar

        objectName: "toolbar"
        x: 80
        y: 60
        downTarget: grid.count > 0 ? grid : null

        RefreshButton {
            id: refreshButton

            objectName: "refreshButton"
            loading: pageState.isLoading
            task: () => pageState.refreshPressed()
        }

        TVToolbarButton {
            id: sortButton

            objectName: "sortButton"
            symbol: "line.3.horizontal.decrease"
            Accessible.name: qsTr("sort")
            onClicked: {
                sortMenu.popup(sortButton, 0, sortButton.height + 8)
                sortMenu.currentIndex = Math.max(0, pageState.sortRows.findIndex(row => row.arrow !== ""))
            }
        }
    }

    Text {
        objectName: "title"
        anchors.left: toolbar.right
        anchors.leftMargin: 32
        anchors.right: parent.right
        anchors.rightMargin: 80
        anchors.verticalCenter: toolbar.verticalCenter
        text: pageState.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: ThemeFont.family
        font.pixelSize: FontSize.largeTitle
        font.bold: true
        color: "white"
    }

    Menu {
        id: sortMenu

        objectName: "sortMenu"
        BackKey.onPressed: sortMenu.close()
        // Closing, by a choice or by Back, hands the remote back to the button that opened it.
        onClosed: sortButton.forceActiveFocus()
        background: Rectangle {
            implicitWidth: 448
            radius: 12
            color: "#1f2633"
        }

        AlbumSortMenuItem { row: 0; pageState: pageState }
        AlbumSortMenuItem { row: 1; pageState: pageState }
        AlbumSortMenuItem { row: 2; pageState: pageState }
    }

    // The grid is a list of rows of cards: Qt's list view hands a row scrolled out to the row
    // scrolling in (its grid view makes every row anew), so holding Down makes no cards once
    // the screen's rows exist, and a replaced list with the same items leaves every card as
    // it is. The keys walk the cards as a grid's would.
    FocusScope {
        id: grid

        // The column count the cards' minimum width allows; the columns share the rest.
        readonly property real minimumCell: 220 + 16
        readonly property int columns: Math.max(1, Math.floor((width + 16) / minimumCell))
        readonly property real cellWidth: Math.floor(width / columns)
        // The poster, its title below it, the focus padding and the gap between rows.
        readonly property real cellHeight: 332 + 44 + 16 + 28
        readonly property int count: pageState.items.count
        // The card the remote is on, by its place in the list; -1 while there is none.
        property int currentIndex: -1
        // The cell of the card the remote is on.
        readonly property Item currentItem: rows.currentItem && currentIndex >= 0
                                            ? rows.currentItem.cellAt(currentIndex - rows.currentItem.first)
                                            : null
        // Counts the list's changes: every cell reads its record again.
        property int revision: 0
        readonly property alias contentY: rows.contentY
        readonly property alias moving: rows.moving
        // The item the remote is on, kept across a replaced list.
        property string keptId: ""
        // Set while the page parked the remote on the toolbar because the grid had nothing.
        property bool parkedOnToolbar: false

        function positionViewAtIndex(index, mode) {
            rows.positionViewAtIndex(Math.floor(index / columns), mode)
        }
        // The row view follows the card's row; the row gives the card's cell the focus.
        function showCurrentRow() {
            rows.currentIndex = currentIndex < 0 ? -1 : Math.floor(currentIndex / columns)
        }

        objectName: "albumGrid"
        anchors.fill: parent
        anchors.topMargin: 136
        // A notice stays while the list shows: the grid ends above it.
        anchors.bottomMargin: listNotice.lowBand > 0 ? listNotice.lowBand + 16 : 0
        anchors.leftMargin: 72
        anchors.rightMargin: 72
        focus: true

        onCurrentIndexChanged: showCurrentRow()
        onColumnsChanged: showCurrentRow()

        // A grid filled after it was made has no current card; the remote needs one. An empty
        // grid shows no focus, so the remote waits on the toolbar and comes back with the items
        // unless the viewer moved it meanwhile.
        onCountChanged: {
            if (currentIndex >= count)
                currentIndex = count - 1
            if (currentIndex < 0 && count > 0)
                currentIndex = 0
            if (count === 0 && activeFocus)
                parkedOnToolbar = toolbar.enter()
            else if (count > 0 && parkedOnToolbar && refreshButton.activeFocus)
                forceActiveFocus()
            if (count > 0)
                parkedOnToolbar = false
        }
        onActiveFocusChanged: if (activeFocus && count === 0) parkedOnToolbar = toolbar.enter()

        // As a grid view's keys: a key that moves nothing is left to the page.
        Keys.onUpPressed: event => {
            if (currentIndex >= columns)
                currentIndex -= columns
            else
                event.accepted = toolbar.enter()
        }
        Keys.onDownPressed: event => {
            if (currentIndex >= 0 && currentIndex < count - columns)
                currentIndex += columns
            else
                event.accepted = false
        }
        Keys.onLeftPressed: event => {
            if (currentIndex > 0)
                currentIndex -= 1
            else
                event.accepted = false
        }
        Keys.onRightPressed: event => {
            if (currentIndex >= 0 && currentIndex < count - 1)
                currentIndex += 1
            else
                event.accepted = false
        }

        Connections {
            target: pageState.items

            function onModelAboutToBeReset() {
                grid.keptId = grid.currentItem ? grid.currentItem.item.id : ""
            }
            function onModelReset() {
                ++grid.revision
                const row = grid.keptId !== "" ? pageState.rowOf(grid.keptId) : -1
                grid.currentIndex = row >= 0 ? row : (grid.count > 0 ? 0 : -1)
                if (grid.currentIndex >= 0)
                    grid.positionViewAtIndex(grid.currentIndex, ListView.Contain)
            }
            function onDataChanged() {
                ++grid.revision
            }
        }

        ListView {
            id: rows

            objectName: "albumRows"
            anchors.fill: parent
            // Room for the focused card's ring and growth in the first row.
            topMargin: 22
            bottomMargin: 60
            clip: true
            focus: true
            reuseItems: true
            keyNavigationEnabled: false
            model: Math.ceil(grid.count / grid.columns)
            // The view follows the (invisible) highlight, which follows the current row: the
            // card the remote is on stays in view, clear of the edges. The highlight finds the
            // row by its number: a row just handed over from another place may not be laid out
            // yet when it becomes current, and the view would follow it to where it was.
            highlightFollowsCurrentItem: false
            highlight: Item {
                y: Math.max(0, rows.currentIndex) * grid.cellHeight
                width: rows.width
                height: grid.cellHeight

                Behavior on y {
                    SmoothedAnimation {
                        duration: 200
                        velocity: -1
                    }
                }
            }
            highlightRangeMode: ListView.ApplyRange
            preferredHighlightBegin: 24
            preferredHighlightEnd: height - 24
            boundsBehavior: Flickable.StopAtBounds
            MediaItemTemplate.style: MediaItemCardStyle {}
            // A changed row count resets the view's own current row.
            onCountChanged: grid.showCurrentRow()

            // Back from the player, the page shrinks by the tab bar's height: the card the remote
            // is on stays in view.
            HighlightKeptInRange {
                view: rows
            }

            ScrollIndicator.vertical: ScrollIndicator {
                objectName: "albumScrollIndicator"
                visible: pageState.showsScrollBar
            }

            delegate: FocusScope {
                id: row

                required property int index
                // The place in the list of the row's first card.
                readonly property int first: index * grid.columns

                function cellAt(column) {
                    return cells.itemAt(column)
                }

                width: rows.width
                height: grid.cellHeight

                Repeater {
                    id: cells

                    model: grid.columns

                    FocusScope {
                        required property int index
                        readonly property int position: row.first + index
                        // What the focus logic reads to find the card again after a reload.
                        readonly property var item: {
                            grid.revision
                            return pageState.items.get(position)
                        }

                        x: index * grid.cellWidth
                        width: grid.cellWidth
                        height: grid.cellHeight
                        visible: position < grid.count
                        focus: position === grid.currentIndex

                        MediaItemTemplateView {
                            objectName: "albumCard"
                            anchors.horizontalCenter: parent.horizontalCenter
                            focus: true
                            item: parent.item
                            onActivated: pageState.open(parent.position)
                        }
                    }
                }
            }
        }
    }

    PageLoadingOverlay {
        loading: pageState.isLoading
    }

    // A library the server would not give whole says so, low on the page, for as long as the
    // list shows.
    ErrorHUD {
        id: listNotice

        objectName: "listNotice"
        anchors.fill: parent
        low: true
        stays: true
        isShowing: pageState.listNotice !== ""
        message: pageState.listNotice
    }
}
