import QtQuick

// Seek back, play/pause and seek forward, as both bars show them.
Row {
    id: transport

    required property var playbackState
    required property var callbacks
    readonly property alias seekBack: seekBack
    readonly property alias playPause: playPause
    readonly property alias seekForward: seekForward

    PlayerIconButton {
        id: seekBack
        objectName: "seekBackButton"
        anchors.verticalCenter: parent.verticalCenter
        iconName: "ic_fluent_arrow_counterclockwise_24_filled"
        iconSize: transport.callbacks.controlIconSize
        onActivated: transport.callbacks.seekBackward()
    }
    PlayerIconButton {
        id: playPause
        objectName: "playPauseButton"
        anchors.verticalCenter: parent.verticalCenter
        iconName: transport.playbackState.isPlaying ? "ic_fluent_pause_48_filled" : "ic_fluent_play_48_filled"
        iconSize: transport.callbacks.controlIconSize * 1.2
        onActivated: transport.callbacks.togglePlaying()
    }
    PlayerIconButton {
        id: seekForward
        objectName: "seekForwardButton"
        anchors.verticalCenter: parent.verticalCenter
        iconName: "ic_fluent_arrow_clockwise_24_filled"
        iconSize: transport.callbacks.controlIconSize
        onActivated: transport.callbacks.seekForward()
    }
}
