import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Pages
import Orvane.Shell

// The episodes of one season, one inline card a row; Enter plays the episode. The page
// keeps its title bar: the season's name and Refresh. It shows the episodes the detail
// page handed over at once and the server's list when it comes.
FocusScope {
    id: page

    // Its own background hides the material the tab's stack puts under it.
    readonly property bool backgroundOpaque: pageBackground.opaque

    property QtObject navigator: null
    // A SeasonPageArgs.
    property var args
    readonly property alias pageState: pageState
    // On screen or coming onto it: the top of its stack from the start of the push, or shown
    // outside a stack. The episodes show from the fade-in's first frame, so that Down
    // pressed while it runs has a row to move to.
    readonly property bool onScreen: visible && (StackView.view ? StackView.status === StackView.Active
                                                                  || StackView.status === StackView.Activating
                                                                : true)

    objectName: "seasonPage"
    // The tab's stack below the tab bar, not the whole stage: a page of the stage's height
    // would reach below the screen.
    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    onOnScreenChanged: if (onScreen) pageState.appeared()
    Component.onCompleted: if (onScreen) pageState.appeared()

    SeasonPageState {
        id: pageState

        objectName: "seasonPageState"
        args: page.args
    }

    PageBackgroundView {
        id: pageBackground

        anchors.fill: parent
        background: ViewStore.theme.style
    }

    // The title bar: the title, and Refresh reached with Up from the list.
    TVToolbarRow {
        id: toolbar

        objectName: "toolbar"
        x: 80
        y: 60
        downTarget: list

        RefreshButton {
            objectName: "refreshButton"
            loading: pageState.isLoading
            task: () => pageState.refreshPressed()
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

    ListView {
        id: list

        objectName: "episodeList"
        anchors.fill: parent
        // The clip reaches past the first and last rows by the room a focused row's growth and
        // ring take; the rows themselves start and end where they did.
        anchors.topMargin: 160 - topMargin
        anchors.leftMargin: 80
        anchors.rightMargin: 80
        // A notice stays while the list shows: the list ends above it.
        anchors.bottomMargin: (listNotice.lowBand > 0 ? listNotice.lowBand + 40 : 60) - bottomMargin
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
        model: pageState.episodes
        EpisodeInlineTemplate.style: EpisodeInlineCardStyle {}
        // A list filled after it was made has no current card; the remote needs one.
        onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

        ScrollBar.vertical: ScrollBar {
            visible: pageState.showsScrollBar
        }

        // Back from the player, the episode that played last keeps the remote.
        KeptCurrentItem {
            view: list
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

        delegate: EpisodeInlineTemplateView {
            required property var model
            required property int index

            objectName: "episodeRow"
            // The card spans the list but for the room its focus growth takes at either end:
            // the title and overview take what the picture leaves.
            width: ListView.view.width / 1.09
            x: (ListView.view.width - width) / 2
            media: model.item
            onActivated: pageState.play(index)
        }
    }

    // A season the server would not give whole says so, low on the page, for as long as the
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
