import QtQuick

// The Apple-style control bar: one row on one panel, with the transport buttons, the time
// readout, the mute button and the options, centred in the width it is given. Every action
// goes through `callbacks`.
PlayerControlBarScope {
    id: bar

    required property var playbackState
    required property var mediaPlaybackState
    required property var mediaState
    required property var uiState
    required property var settingsState
    required property var callbacks

    readonly property alias panel: panel
    readonly property alias progressView: progress
    readonly property alias muteButton: mute

    implicitHeight: panel.height
    controls: [transport.seekBack, transport.playPause, transport.seekForward, mute, icons.options, icons.playlist,
        icons.tracks]
    initial: transport.playPause

    PlayerBarPanel {
        id: panel

        objectName: "barPanel"
        width: row.width + 32
        height: row.height + 24
        anchors.horizontalCenter: parent.horizontalCenter

        Row {
            id: row

            x: 16
            y: 12
            spacing: 12

            PlayerTransportButtons {
                id: transport
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                playbackState: bar.playbackState
                callbacks: bar.callbacks
            }
            AppleStyleVideoProgressView {
                id: progress
                objectName: "progressView"
                anchors.verticalCenter: parent.verticalCenter
                mediaPlaybackState: bar.mediaPlaybackState
                textSize: bar.callbacks.controlTextSize
                // What the bar's width leaves once the panel's other parts are placed.
                room: bar.width - 32 - transport.width - mute.width - icons.width - 3 * row.spacing
            }
            PlayerIconButton {
                id: mute
                objectName: "muteButton"
                anchors.verticalCenter: parent.verticalCenter
                iconName: bar.settingsState.isMuted ? "ic_fluent_speaker_mute_20_filled"
                                                    : "ic_fluent_speaker_2_20_filled"
                iconSize: bar.callbacks.controlIconSize
                onActivated: bar.callbacks.toggleMute()
            }
            PlayerPanelIcons {
                id: icons
                anchors.verticalCenter: parent.verticalCenter
                playbackState: bar.playbackState
                mediaState: bar.mediaState
                uiState: bar.uiState
                settingsState: bar.settingsState
                callbacks: bar.callbacks
            }
        }
    }
}
