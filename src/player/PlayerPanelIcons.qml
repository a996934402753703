import QtQuick

// The options menu and the two icons that open the side panel on its playlist and track
// pages. The icons take the focus too, so that a remote reaches them; the playlist icon
// shows only while there is a playlist to open.
Row {
    id: group

    required property var playbackState
    required property var mediaState
    required property var uiState
    required property var settingsState
    required property var callbacks
    property bool selectsVideo: true

    readonly property alias options: options
    readonly property alias playlist: playlist
    readonly property alias tracks: tracks

    spacing: 12

    PlayerOptionsMenu {
        id: options
        objectName: "optionsMenu"
        anchors.verticalCenter: parent.verticalCenter
        playbackState: group.playbackState
        mediaState: group.mediaState
        uiState: group.uiState
        settingsState: group.settingsState
        callbacks: group.callbacks
        selectsVideo: group.selectsVideo
    }
    PlayerIconButton {
        id: playlist
        objectName: "playlistButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: group.mediaState.hasPlaylist
        iconName: "ic_fluent_news_24_filled"
        iconSize: group.callbacks.controlIconSize
        onActivated: group.callbacks.showPanel("playlist")
    }
    PlayerIconButton {
        id: tracks
        objectName: "tracksButton"
        anchors.verticalCenter: parent.verticalCenter
        iconName: "ic_fluent_settings_24_filled"
        iconSize: group.callbacks.controlIconSize
        onActivated: group.callbacks.showPanel("track")
    }
}
