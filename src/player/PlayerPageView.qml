import QtQuick
import Orvane.Components
import Orvane.Player

// The player page as the router opens it: the video at the back (the page's own), the
// comment overlay and the control layer above it, the overlay with the loading animation
// and the side panel in front, and the error card when the video cannot be opened. Escape
// closes the innermost open layer (menu, side panel), then leaves the page through its
// navigator.
PlayerPage {
    id: page

    objectName: "playerPage"

    // The navigation stack's, handed to every page by the router.
    property var navigator: null
    // The control bar style by name, as the appearance setting held it when the page opened.
    property string barStyle: page.controlBarStyle

    function close() {
        if (navigator)
            navigator.back()
    }

    focus: true

    Rectangle {
        anchors.fill: parent
        z: -2
        color: "black"
    }

    Item {
        id: overlay

        anchors.fill: parent

        DanmakuViewStandIn {
            anchors.fill: parent
            danmakuViewModel: page.viewModel.danmakuViewModel
        }

        PlayerControlView {
            id: controls

            objectName: "controlLayer"
            anchors.fill: parent
            focus: page.viewModel.uiState.controlsVisible && !page.viewModel.uiState.showingSidePanel
            viewModel: page.viewModel
            callbacks: page.callbacks
            barStyle: page.barStyle
        }
    }

    PlayerEventView {
        objectName: "eventLayer"
        anchors.fill: parent
        focus: !page.viewModel.uiState.controlsVisible || page.viewModel.uiState.showingSidePanel
        viewModel: page.viewModel
        callbacks: page.callbacks
    }

    ErrorHUD {
        objectName: "errorHUD"
        anchors.fill: parent
        isShowing: page.showingFailure
        message: page.failureMessage
        onDismissRequested: page.showingFailure = false
    }

    Keys.onEscapePressed: page.close()
}
