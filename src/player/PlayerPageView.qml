import QtQuick
import Orvane.Components
import Orvane.Danmaku
import Orvane.Player

// The player page as the router opens it: the video at the back (the page's own), the
// comment overlay and the control layer above it, the overlay with the loading animation
// and the side panel in front, the error card when the video cannot be opened and the next
// episode's card when an episode ends. Escape closes the innermost open layer (menu, side
// panel), then leaves the page through its navigator, as the remote's Back key does; an item
// that ends with nothing after it leaves it too.
//
// The layers the viewer opens (the side panel, the comment search sheet over it, the options
// menu and its lists) stay on top of the cards that arrive by themselves: a card waits until
// the last of them has closed, then shows with the remote on it. Shown at once, it would hold
// the remote under a sheet that hides it, and its Back would close more than one layer.
PlayerPage {
    id: page

    objectName: "playerPage"

    // The navigation stack's, handed to every page by the router.
    property var navigator: null
    // The control bar style by name, as the appearance setting held it when the page opened.
    property string barStyle: page.controlBarStyle
    // A layer the viewer opened is open; Back closes them one at a time.
    readonly property bool viewerLayerOpen: page.viewModel.uiState.showingSidePanel
                                            || page.viewModel.uiState.showingMenu
    // The cards that arrive by themselves, once nothing the viewer opened is over them.
    readonly property bool failureShown: page.showingFailure && !viewerLayerOpen
    readonly property bool nextEpisodeShown: page.nextEpisodeTitle.length > 0 && !page.showingFailure
                                             && !viewerLayerOpen
    // A card over the video (failure, next episode) holds the remote until it goes.
    readonly property bool showingCard: failureShown || nextEpisodeShown

    function close() {
        // The play ends with the key, not after the page has faded out.
        page.leave()
        if (navigator)
            navigator.back()
    }

    focus: true

    // Until the video draws straight into the window under everything (the window is black
    // there too), this hides what the page covers.
    Rectangle {
        anchors.fill: parent
        z: -2
        color: "black"
        visible: !page.videoUnderScene
    }

    // A play that failed shows its card alone: no bar offering to pause what never played.
    Item {
        id: overlay

        anchors.fill: parent
        visible: !page.failureShown

        DanmakuView {
            objectName: "danmakuLayer"
            anchors.fill: parent
            viewModel: page.viewModel.danmakuViewModel
        }

        PlayerControlView {
            id: controls

            objectName: "controlLayer"
            anchors.fill: parent
            focus: !page.showingCard && page.viewModel.uiState.controlsVisible
                   && !page.viewModel.uiState.showingSidePanel
            viewModel: page.viewModel
            callbacks: page.callbacks
            barStyle: page.barStyle
        }
    }

    PlayerEventView {
        objectName: "eventLayer"
        anchors.fill: parent
        visible: !page.failureShown
        focus: !page.showingCard
               && (!page.viewModel.uiState.controlsVisible || page.viewModel.uiState.showingSidePanel)
        viewModel: page.viewModel
        callbacks: page.callbacks
        sheetHost: page
    }

    PlayerFailureCard {
        objectName: "failureCard"
        anchors.fill: parent
        visible: page.failureShown
        focus: page.failureShown
        message: page.failureMessage
        onBackRequested: page.close()
    }

    NextEpisodeCard {
        objectName: "nextEpisodeCard"
        anchors.fill: parent
        visible: page.nextEpisodeShown
        focus: page.nextEpisodeShown
        title: page.nextEpisodeTitle
        onAccepted: page.playNextEpisode()
        onCancelled: page.cancelNextEpisode()
    }

    onFinished: page.close()
    BackKey.onPressed: page.close()
}
