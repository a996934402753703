import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Pages
import Orvane.Shell

// The history tab's page: the items the server reports as started, one inline card a row in
// the server's order; Enter plays the item. It loads nothing when shown: it follows the
// history data the store fills, and Refresh asks the store to load it again.
FocusScope {
    id: page

    objectName: "historyPage"

    property QtObject navigator: null
    // The store's objects; a view never makes its own.
    property HistoryPageData historyData: ViewStore.historyPageData
    property AppTheme theme: ViewStore.theme
    // What plays an item (its openVideo(item)): the shared media launcher unless a host
    // hands in another.
    property var launcher: null
    // Refresh's action.
    property var reload: () => ListPageSupport.reloadHistory()
    readonly property alias toolbar: toolbar
    readonly property alias list: list

    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    function play(item) {
        if (page.launcher)
            page.launcher.openVideo(item)
        else
            ListPageSupport.play(item)
    }

    PageBackgroundView {
        anchors.fill: parent
        background: page.theme ? page.theme.style : null
    }

    TVToolbarRow {
        id: toolbar

        objectName: "historyToolbar"
        x: 80
        y: 60
        downTarget: list.count > 0 ? list : null

        RefreshButton {
            objectName: "refreshButton"
            loading: page.historyData ? page.historyData.isLoading : false
            task: page.reload
        }
    }

    ListView {
        id: list

        objectName: "historyList"
        anchors.fill: parent
        // The clip reaches past the first and last rows by the room a focused row's growth and
        // ring take; the rows themselves start and end where they did.
        anchors.topMargin: toolbar.y + toolbar.height + 24 - topMargin
        anchors.leftMargin: 80
        anchors.rightMargin: 80
        anchors.bottomMargin: 60 - bottomMargin
        topMargin: 24
        bottomMargin: 24
        spacing: 16
        clip: true
        focus: true
        keyNavigationEnabled: true
        highlightMoveDuration: 200
        preferredHighlightBegin: 24
        preferredHighlightEnd: height - 24
        highlightRangeMode: ListView.ApplyRange
        boundsBehavior: Flickable.StopAtBounds
        model: page.historyData ? page.historyData.medias : null
        EpisodeInlineTemplate.style: EpisodeInlineCardStyle {}
        // A list filled after it was made has no current row; the remote needs one.
        onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

        // The focus stays on the same item after a reload, and goes to the episode a player
        // page played last (one that followed the row chosen here, too).
        KeptCurrentItem {
            view: list
        }

        // Back from the player, the page shrinks by the tab bar's height: the row the remote is
        // on stays in view.
        HighlightKeptInRange {
            view: list
        }

        ScrollBar.vertical: ScrollBar {
            objectName: "historyScrollBar"
            visible: !AppearancesSettings.hideListScrollBar
        }

        Keys.onUpPressed: event => {
            event.accepted = currentIndex > 0
            if (event.accepted)
                decrementCurrentIndex()
            else
                event.accepted = toolbar.enter()
        }

        delegate: EpisodeInlineTemplateView {
            required property var model

            objectName: "historyRow"
            // The card spans the list but for the room its focus growth takes at either end:
            // the title and overview take what the picture leaves.
            width: ListView.view.width / 1.09
            x: (ListView.view.width - width) / 2
            media: model.item
            onActivated: page.play(model.item)
        }
    }

    // An empty list leaves nothing to focus below the toolbar; the remote then stands on it.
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
        visible: list.count === 0 && !(page.historyData && page.historyData.isLoading)
        emptyText: qsTr("Nothing watched yet: what you start playing shows here.")
    }

    PageLoadingOverlay {
        loading: page.historyData ? page.historyData.isLoading : false
    }
}
