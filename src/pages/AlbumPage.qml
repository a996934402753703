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
    // On screen: the top of its stack, or shown outside a stack.
    readonly property bool onScreen: visible && (StackView.view ? StackView.status === StackView.Active : true)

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

    PageBackgroundView {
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

    GridView {
        id: grid

        // The column count the cards' minimum width allows; the columns share the rest.
        readonly property real minimumCell: 220 + 16
        readonly property int columns: Math.max(1, Math.floor((width + 16) / minimumCell))
        // The item the remote is on, kept across a replaced list.
        property string keptId: ""

        objectName: "albumGrid"
        anchors.fill: parent
        anchors.topMargin: 136
        anchors.leftMargin: 72
        anchors.rightMargin: 72
        // Room for the focused card's ring and growth in the first row.
        topMargin: 22
        bottomMargin: 60
        cellWidth: Math.floor(width / columns)
        // The poster, its title below it, the focus padding and the gap between rows.
        cellHeight: 332 + 44 + 16 + 28
        clip: true
        focus: true
        keyNavigationEnabled: true
        // The view follows the (invisible) highlight, which follows the current card: the
        // card the remote is on stays in view, clear of the edges.
        highlightMoveDuration: 200
        highlightRangeMode: GridView.ApplyRange
        preferredHighlightBegin: 24
        preferredHighlightEnd: height - 24
        boundsBehavior: Flickable.StopAtBounds
        model: pageState.items
        MediaItemTemplate.style: MediaItemCardStyle {}
        // Set while the page parked the remote on the toolbar because the grid had nothing.
        property bool parkedOnToolbar: false

        // A grid filled after it was made has no current card; the remote needs one. An empty
        // grid shows no focus, so the remote waits on the toolbar and comes back with the items
        // unless the viewer moved it meanwhile.
        onCountChanged: {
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

        Keys.onUpPressed: event => {
            if (currentIndex >= columns) {
                moveCurrentIndexUp()
                event.accepted = true
            } else {
                event.accepted = toolbar.enter()
            }
        }

        Connections {
            target: pageState.items

            function onModelAboutToBeReset() {
                grid.keptId = grid.currentItem ? grid.currentItem.item.id : ""
            }
            function onModelReset() {
                const row = grid.keptId !== "" ? pageState.rowOf(grid.keptId) : -1
                grid.currentIndex = row >= 0 ? row : (grid.count > 0 ? 0 : -1)
                if (grid.currentIndex >= 0)
                    grid.positionViewAtIndex(grid.currentIndex, GridView.Contain)
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {
            objectName: "albumScrollIndicator"
            visible: pageState.showsScrollBar
        }

        delegate: FocusScope {
            required property var model
            required property int index

            width: grid.cellWidth
            height: grid.cellHeight
            // What the focus logic reads to find the card again after a reload.
            readonly property var item: model.item

            MediaItemTemplateView {
                objectName: "albumCard"
                anchors.horizontalCenter: parent.horizontalCenter
                focus: true
                item: parent.item
                onActivated: pageState.open(parent.index)
            }
        }
    }

    PageLoadingOverlay {
        loading: pageState.isLoading
    }
}
