import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Pages
import Orvane.Player
import Orvane.Shell

// The detail page of one item: the large backdrop with its picker, the overview, the play
// button and the genres side by side; below them the cast, the season tabs, the season (or
// episode) row and similar items. The toolbar row above holds Refresh and the heart.
//
// Keys: Up and Down walk the header, cast, season tabs, the season row and the similar row;
// Up from the header reaches the toolbar row. Left and Right move within a row.
FocusScope {
    id: page

    // Its own background hides the material the tab's stack puts under it.
    readonly property bool backgroundOpaque: pageBackground.opaque

    // Guarded: it reads null once the tab's stack is gone.
    property QtObject navigator: null
    // A MediaItem.
    property var item
    // What plays an episode of the row: openVideo(item).
    property var launcher: MobileVideoPlayerHelper
    readonly property alias pageState: pageState
    // On screen or coming onto it: the top of its stack from the start of the push, or shown
    // outside a stack. The rows load under the fade-in, so that the remote's keys pressed
    // while it runs have rows to move to.
    readonly property bool onScreen: visible && (StackView.view ? StackView.status === StackView.Active
                                                                  || StackView.status === StackView.Activating
                                                                : true)
    // On screen with its fade-in over.
    readonly property bool settled: onScreen && (StackView.view ? StackView.status === StackView.Active : true)

    objectName: "mediaPage"
    // The tab's stack below the tab bar, not the whole stage: a page of the stage's height
    // would reach below the screen.
    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    onOnScreenChanged: if (onScreen) pageState.appeared()
    onSettledChanged: if (settled) pageState.settled()
    Component.onCompleted: {
        if (onScreen)
            pageState.appeared()
        if (settled)
            pageState.settled()
    }

    MediaPageState {
        id: pageState

        objectName: "mediaPageState"
        item: page.item
        navigator: page.navigator
    }

    PageBackgroundView {
        id: pageBackground

        objectName: "pageBackground"
        anchors.fill: parent
        background: pageState.style
    }

    TVToolbarRow {
        id: toolbar

        objectName: "toolbar"
        x: 80
        y: 60
        downTarget: header

        RefreshButton {
            objectName: "refreshButton"
            loading: pageState.isLoading || pageState.isStarting
            task: () => pageState.refreshPressed()
        }

        TVToolbarButton {
            objectName: "favoriteButton"
            symbol: pageState.isFavorite ? "heart.fill" : "heart"
            symbolColor: pageState.isFavorite ? "red" : "white"
            Accessible.name: qsTr("favourite")
            onClicked: pageState.favoritePressed()
        }
    }

    Flickable {
        id: scroll

        objectName: "scroll"
        anchors.fill: parent
        // Below the toolbar row; the sides leave room for a focused card's ring and growth.
        anchors.topMargin: 150
        anchors.leftMargin: 56
        anchors.rightMargin: 56
        // A notice stays while the series shows: the rows end above it.
        anchors.bottomMargin: listNotice.lowBand > 0 ? listNotice.lowBand + 16 : 60
        contentWidth: width
        // Room for the last section to rise to the top, so that every section can stand
        // whole at the edge under the toolbar row, none of it cut there.
        contentHeight: Math.max(content.height + 60, page.lastSectionTop() + height)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            visible: pageState.showsScrollBar
        }

        FocusScope {
            id: body

            width: scroll.width
            height: content.height
            focus: true

            Keys.onUpPressed: event => event.accepted = page.step(-1) || toolbar.enter()
            Keys.onDownPressed: event => event.accepted = page.step(1)

            // Each row's height follows its own condition, not `visible`: covered by another
            // page, the page is hidden, and rows of no height would take the scroll back to the
            // top, away from the row that holds the remote when the page comes back.
            Column {
                id: content

                x: 32
                width: parent.width - 64
                // Room for a focused card's growth below each section title.
                spacing: 20

                MediaDetailHeader {
                    id: header

                    objectName: "header"
                    width: content.width
                    pageState: pageState
                    focus: true
                }

                DetailSectionTitle {
                    id: castTitle

                    objectName: "castTitle"
                    key: QT_TRANSLATE_NOOP("Orvane", "参演人员")
                    visible: pageState.hasActors
                }

                ActorListView {
                    id: actorRow

                    objectName: "actorRow"
                    width: content.width
                    visible: pageState.hasActors
                    height: pageState.hasActors ? implicitHeight : 0
                    actors: ActorRowInfo.actorsOf(pageState.item)
                    navigator: page.navigator
                }

                DetailSectionTitle {
                    id: seasonsTitle

                    objectName: "seasonsTitle"
                    key: QT_TRANSLATE_NOOP("Orvane", "剧集信息")
                    visible: pageState.seasons.count > 0
                }

                TextListView {
                    id: seasonTabs

                    objectName: "seasonTabs"
                    // The first tab in line with the title above it.
                    x: -seasonTabs.focusRoom
                    width: content.width + 2 * seasonTabs.focusRoom
                    visible: pageState.seasons.count > 0
                    height: pageState.seasons.count > 0 ? implicitHeight : 0
                    names: pageState.seasonTitles
                    tabIdx: pageState.tabIdx
                    onTabIdxChanged: pageState.tabIdx = tabIdx
                }

                ListView {
                    id: seasonRow

                    objectName: "seasonRow"
                    width: content.width
                    visible: pageState.tabIdx === 0
                    height: pageState.tabIdx === 0 ? 332 + 3 * 8 + 40 : 0
                    orientation: ListView.Horizontal
                    spacing: 12
                    keyNavigationEnabled: true
                    highlightMoveDuration: 200
                    highlightRangeMode: ListView.ApplyRange
                    preferredHighlightBegin: 24
                    preferredHighlightEnd: width - 24
                    model: pageState.seasons
                    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

                    MediaItemTemplate.style: MediaItemCardStyle {}

                    delegate: MediaItemTemplateView {
                        required property var model
                        required property int index

                        objectName: "seasonCard"
                        item: model.item
                        onActivated: pageState.openSeason(index)
                    }
                }

                SeasonEpisodesView {
                    id: episodeRow

                    width: content.width
                    visible: pageState.tabIdx !== 0
                    height: pageState.tabIdx !== 0 ? implicitHeight : 0
                    medias: pageState.seasonEpisodes
                    launcher: page.launcher
                }

                DetailSectionTitle {
                    id: similarTitle

                    objectName: "similarTitle"
                    key: QT_TRANSLATE_NOOP("Orvane", "类似剧集")
                    visible: pageState.similarMedias.count > 0
                }

                ListView {
                    id: similarRow

                    objectName: "similarRow"
                    width: content.width
                    visible: pageState.similarMedias.count > 0
                    height: pageState.similarMedias.count > 0 ? 332 + 3 * 8 + 40 : 0
                    orientation: ListView.Horizontal
                    spacing: 12
                    keyNavigationEnabled: true
                    highlightMoveDuration: 200
                    highlightRangeMode: ListView.ApplyRange
                    preferredHighlightBegin: 24
                    preferredHighlightEnd: width - 24
                    model: pageState.similarMedias
                    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

                    MediaItemTemplate.style: MediaItemCardStyle {}

                    delegate: MediaItemTemplateView {
                        required property var model

                        objectName: "similarCard"
                        item: model.item
                        onActivated: pageState.openMedia(model.item)
                    }
                }
            }
        }
    }

    // What the page shows of a series the server would not give whole says so, low on the page,
    // for as long as it shows.
    ErrorHUD {
        id: listNotice

        objectName: "listNotice"
        anchors.fill: parent
        low: true
        stays: true
        isShowing: pageState.listNotice !== ""
        message: pageState.listNotice
    }

    // A play waiting for the server shows the page's loading; Back gives it up.
    PageLoadingOverlay {
        loading: pageState.isStarting
    }

    BackKey.enabled: pageState.isStarting
    BackKey.onPressed: pageState.cancelPlay()

    // A play that could not start says why; its Back returns to where the remote was.
    PlayerFailureCard {
        id: failureCard

        property Item returnTo: null

        objectName: "playFailureCard"
        anchors.fill: parent
        visible: pageState.playFailure.length > 0
        message: pageState.playFailure
        onVisibleChanged: {
            if (visible) {
                returnTo = Window.activeFocusItem
                forceActiveFocus()
            } else if (returnTo) {
                returnTo.forceActiveFocus()
                returnTo = null
            }
        }
        onBackRequested: pageState.dismissPlayFailure()
    }

    // The rows Up and Down stop at, top to bottom; a row without a card is passed over.
    function stops() {
        const rows = [header, actorRow, seasonTabs, pageState.tabIdx === 0 ? seasonRow : episodeRow, similarRow]
        return rows.filter(row => row === header || (row.visible && row.count > 0))
    }

    function step(direction) {
        const rows = stops()
        const index = rows.findIndex(row => row.activeFocus)
        const next = index + direction
        if (index < 0 || next < 0 || next >= rows.length)
            return false
        rows[next].forceActiveFocus()
        reveal(rows[next])
        return true
    }

    // Where the section a row belongs to starts in the column: its title, or the header's top.
    // The season row and the episodes go with the season tabs above them, which name what
    // they show. Read from each title's own condition, not `visible`: the page hidden under
    // another keeps its scroll.
    function sectionTop(row) {
        if (row === header)
            return 0
        let title = null
        if (row === actorRow)
            title = pageState.hasActors ? castTitle : null
        else if (row === similarRow)
            title = pageState.similarMedias.count > 0 ? similarTitle : null
        else
            title = pageState.seasons.count > 0 ? seasonsTitle : null
        return (title ?? row).y
    }

    function lastSectionTop() {
        const rows = [similarRow, pageState.tabIdx === 0 ? seasonRow : episodeRow, seasonTabs, actorRow]
        const last = rows.find(row => row.height > 0 && row.count > 0)
        return last ? sectionTop(last) : 0
    }

    // Scrolls the focused row into view by whole sections: the view's top edge, under the
    // toolbar row, always lies between two sections, so no row passes it cut in half. A row
    // whose list came since the last frame is not placed yet: the rows are placed first.
    function reveal(row) {
        content.forceLayout()
        const top = sectionTop(row)
        const bottom = row.y + row.height
        if (top < scroll.contentY || bottom > scroll.contentY + scroll.height)
            scroll.contentY = Math.max(0, Math.min(scroll.contentHeight - scroll.height, top))
    }
}
