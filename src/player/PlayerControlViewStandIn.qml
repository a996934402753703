import QtQuick
import Orvane.Player

// Stands in for the control layer until the interface layers land: while the controls are
// visible it shows the bar the appearance setting names at the bottom of the page (the
// Apple-style one for "appleStyle", the classic one otherwise) and gives it the focus.
FocusScope {
    id: controlLayer

    required property var viewModel
    required property var callbacks
    // "appleStyle" or any other style name.
    property string barStyle: "orvaneStyle"

    readonly property var bar: barLoader.item

    Loader {
        id: barLoader

        objectName: "barLoader"
        active: controlLayer.viewModel.uiState.controlsVisible
        focus: true
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 80
        anchors.rightMargin: 80
        anchors.bottomMargin: 60
        height: item ? item.implicitHeight : 0
        sourceComponent: controlLayer.barStyle === "appleStyle" ? appleBar : classicBar
    }

    Component {
        id: appleBar

        AppleStyleVideoControlBar {
            objectName: "appleStyleBar"
            focus: true
            playbackState: controlLayer.viewModel.playbackState
            mediaPlaybackState: controlLayer.viewModel.mediaPlaybackState
            mediaState: controlLayer.viewModel.mediaState
            uiState: controlLayer.viewModel.uiState
            settingsState: controlLayer.viewModel.settingsState
            callbacks: controlLayer.callbacks
        }
    }

    Component {
        id: classicBar

        ClassicStyleVideoControlBar {
            objectName: "classicStyleBar"
            focus: true
            playbackState: controlLayer.viewModel.playbackState
            mediaPlaybackState: controlLayer.viewModel.mediaPlaybackState
            mediaState: controlLayer.viewModel.mediaState
            uiState: controlLayer.viewModel.uiState
            settingsState: controlLayer.viewModel.settingsState
            callbacks: controlLayer.callbacks
        }
    }
}
