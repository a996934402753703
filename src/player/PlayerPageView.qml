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
PlayerPage {
    id: page

    objectName: "playerPage"

    // The navigation stack's, handed to every page by the router.
    property var navigator: null
    // The control bar style by name, as the appearance setting held it when the page opened.
    property string barStyle: page.controlBarStyle
    // A card over the video (failure, next episode) holds the remote until it goes.
    readonly property bool showingCard: page.showingFailure || page.nextEpisodeTitle.length > 0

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
        visible: !page.showingFailure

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
        visible: !page.showingFailure
        focus: !page.showingCard
               && (!page.viewModel.uiState.controlsVisible || page.viewModel.uiState.showingSidePanel)
        viewModel: page.viewModel
        callbacks: page.callbacks
    }

    PlayerFailureCard {
        objectName: "failureCard"
        anchors.fill: parent
        visible: page.showingFailure
        focus: page.showingFailure
        message: page.failureMessage
        onBackRequested: page.close()
    }

    NextEpisodeCard {
        objectName: "nextEpisodeCard"
        anchors.fill: parent
        focus: title.length > 0 && !page.showingFailure
        title: page.nextEpisodeTitle
        onAccepted: page.playNextEpisode()
        onCancelled: page.cancelNextEpisode()
    }

    onFinished: page.close()
    BackKey.onPressed: page.close()
}
