import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Pages
import Orvane.Shell

// The favourites tab's page: favourite films, then series, then episodes, each as a grid of
// cards, all in one vertical list of rows so that only the rows on screen are made. It
// loads nothing when shown: it follows the favourites the store fills, and Refresh asks the
// store to load them again. Enter on a film or a series opens it with its card as the
// transition source; Enter on an episode opens the episode.
FocusScope {
    id: page

    objectName: "starPage"

    property QtObject navigator: null
    // The store's objects; a view never makes its own.
    property StarPageData starData: ViewStore.starPageData
    property AppTheme theme: ViewStore.theme
    // Refresh's action.
    property var reload: () => ListPageSupport.reloadStars()
    // Tells this page's transition sources apart from another page's with the same item.
    readonly property string ns: "star-" + Math.random().toString(36).slice(2)
    // The column the remote stands in; a shorter row shows its last card instead.
    property int column: 0
    // Room at the list's sides for a focused card's growth.
    readonly property int focusRoom: 24
    readonly property alias toolbar: toolbar
    readonly property alias list: list
    readonly property alias rows: rows

    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    function open(kind, item) {
        if (!page.navigator)
            return
        page.navigator.navigate(kind === "episode" ? item : HomePageSupport.mediaRoute(item, page.ns))
    }

    StarPageRows {
        id: rows

        pageData: page.starData
        width: list.width
    }

    PageBackgroundView {
        anchors.fill: parent
        background: page.theme ? page.theme.style : null
    }

    TVToolbarRow {
        id: toolbar

        objectName: "starToolbar"
        x: 80
        y: 60
        downTarget: list.count > 0 ? list : null

        RefreshButton {
            objectName: "refreshButton"
            loading: page.starData ? page.starData.isLoading : false
            task: page.reload
        }
    }

    ListView {
        id: list

        // The id of the focused card before the rows were cut again, so that the focus stays
        // on the same item after a reload.
        property string keptId: ""

        objectName: "starList"
        anchors.fill: parent
        // The rows keep their place; the list's clip leaves a focused card room to grow.
        anchors.topMargin: toolbar.y + toolbar.height + 24 - page.focusRoom
        anchors.leftMargin: 80 - page.focusRoom
        anchors.rightMargin: 80 - page.focusRoom
        topMargin: page.focusRoom
        bottomMargin: page.focusRoom
        anchors.bottomMargin: 60
        spacing: 8
        clip: true
        focus: true
        keyNavigationEnabled: true
        highlightMoveDuration: 200
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: 24
        preferredHighlightEnd: height - 24
        boundsBehavior: Flickable.StopAtBounds
        model: rows
        onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

        Connections {
            target: rows
            function onModelAboutToBeReset() {
                list.keptId = list.currentItem ? list.currentItem.currentId : ""
            }
            function onModelReset() {
                const place = rows.locate(list.keptId)
                if (place.row !== undefined) {
                    list.currentIndex = place.row
                    page.column = place.column
                } else {
                    list.currentIndex = Math.min(Math.max(list.currentIndex, 0), rows.rowCount() - 1)
                }
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {
            objectName: "starScrollIndicator"
        }

        // Back from the player, the page shrinks by the tab bar's height: the row the remote is
        // on stays in view.
        HighlightKeptInRange {
            view: list
        }

        Keys.onUpPressed: event => {
            event.accepted = currentIndex > 0
            if (event.accepted)
                decrementCurrentIndex()
            else
                event.accepted = toolbar.enter()
        }
        Keys.onLeftPressed: event => {
            const shown = currentItem ? currentItem.shownColumn : 0
            event.accepted = shown > 0
            if (event.accepted)
                page.column = shown - 1
        }
        Keys.onRightPressed: event => {
            const shown = currentItem ? currentItem.shownColumn : 0
            event.accepted = currentItem !== null && shown + 1 < currentItem.cards
            if (event.accepted)
                page.column = shown + 1
        }

        delegate: FocusScope {
            id: row

            required property string kind
            required property var items
            required property bool sectionStart
            readonly property bool episodes: kind === "episode"
            // A row being released after a reload has lost its items.
            readonly property int cards: items ? items.length : 0
            readonly property int columns: episodes ? rows.episodeColumns : rows.posterColumns
            readonly property int shownColumn: Math.min(page.column, cards - 1)
            readonly property string currentId: cards > 0 ? items[shownColumn].id : ""
            readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
            readonly property real spacing: episodes ? 12 : 16
            // The series and episode grids keep a gap from the grid above.
            readonly property real topPadding: sectionStart && kind !== "movie" ? 24 : 0

            objectName: "starRow"
            x: page.focusRoom
            width: ListView.view.width - 2 * page.focusRoom
            height: topPadding + cardRow.height
            focus: ListView.isCurrentItem

            Row {
                id: cardRow

                y: row.topPadding
                spacing: row.spacing
                MediaItemTemplate.style: row.episodes ? episodeStyle : posterStyle

                Repeater {
                    model: row.items

                    Item {
                        id: cell

                        required property var modelData
                        required property int index

                        width: row.cellWidth
                        height: card.height

                        MediaItemTemplateView {
                            id: card

                            objectName: row.kind + "Card"
                            anchors.horizontalCenter: parent.horizontalCenter
                            focus: cell.index === row.shownColumn
                            item: cell.modelData
                            onActivated: page.open(row.kind, cell.modelData)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: posterStyle

        MediaItemCardStyle {}
    }

    Component {
        id: episodeStyle

        MediaItemCardStyle {
            size: Qt.size(320, 180)
        }
    }

    // An empty page leaves nothing to focus below the toolbar; the remote then stands on it.
    onActiveFocusChanged: {
        if (activeFocus && list.count === 0)
            Qt.callLater(() => {
                if (page.Window.activeFocusItem === list)
                    toolbar.enter()
            })
    }

    // A reload that takes the row under the remote puts it on the row now current, or, with
    // the list emptied, on the toolbar beside the hint that says why.
    FocusKeptInView {
        scope: page
        land: () => {
            if (list.count === 0) {
                toolbar.enter()
                return
            }
            // The view may not have moved its current row back within a shorter list yet.
            list.currentIndex = Math.min(Math.max(list.currentIndex, 0), list.count - 1)
            ;(list.currentItem ?? list).forceActiveFocus()
        }
        explanation: emptyHint
    }

    EmptyListHint {
        id: emptyHint

        objectName: "emptyHint"
        y: list.y + 24
        visible: list.count === 0 && !(page.starData && page.starData.isLoading)
        emptyText: qsTr("No favourites yet: the heart on an item's page adds it here.")
    }

    PageLoadingOverlay {
        loading: page.starData ? page.starData.isLoading : false
    }
}
