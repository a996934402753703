import QtQuick

// The classic control bar, the default one: a panel across the bar (at most 1400 wide) with
// the item's title, the volume, the transport buttons and the options, and the seek row
// (elapsed time, played part, time left), moved by the interface state's control offset.
// Its text is sized to be read from across a room. The volume icon shows the level as it
// was when the bar appeared; the muted state is read live.
PlayerControlBarScope {
    id: bar

    required property var playbackState
    required property var mediaPlaybackState
    required property var mediaState
    required property var uiState
    required property var settingsState
    required property var callbacks

    // The volume level copied each time the bar appears.
    property real tempVolume: 0
    // Read from a sofa: at least 28 px of text.
    readonly property real textSize: 28

    readonly property alias panel: panel
    readonly property alias volumeButton: volume
    readonly property string volumeIcon: {
        if (settingsState.isMuted)
            return "ic_fluent_speaker_mute_20_filled"
        if (tempVolume === 0)
            return "ic_fluent_speaker_0_20_filled"
        // The level is single precision: compare it with the single-precision 0.33.
        if (tempVolume < Math.fround(0.33))
            return "ic_fluent_speaker_1_20_filled"
        return "ic_fluent_speaker_2_20_filled"
    }

    implicitHeight: panel.height
    controls: [volume, transport.seekBack, transport.playPause, transport.seekForward, icons.options,
        icons.playlist, icons.tracks]
    initial: transport.playPause

    function copyVolume() {
        tempVolume = settingsState.volume
    }

    Component.onCompleted: copyVolume()
    onVisibleChanged: if (visible) copyVolume()

    PlayerBarPanel {
        id: panel

        objectName: "barPanel"
        width: Math.min(1400, bar.width)
        height: column.height + 32
        x: (bar.width - width) / 2 + bar.uiState.controlOffset.width
        y: bar.uiState.controlOffset.height

        Column {
            id: column

            x: 16
            y: 16
            width: panel.width - 32
            spacing: 12

            Text {
                objectName: "barTitle"
                width: parent.width
                visible: text.length > 0
                text: bar.mediaState.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 32
                font.bold: true
            }

            Item {
                id: controlsRow

                width: parent.width
                height: Math.max(transport.height, volume.height, icons.height)

                // The volume at the left edge, the options at the right, the transport
                // buttons in the middle of what is left.
                PlayerIconButton {
                    id: volume
                    objectName: "volumeButton"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: bar.volumeIcon
                    iconSize: bar.callbacks.controlIconSize
                    onActivated: bar.callbacks.toggleMute()
                }
                PlayerTransportButtons {
                    id: transport
                    anchors.centerIn: parent
                    spacing: 8
                    playbackState: bar.playbackState
                    callbacks: bar.callbacks
                }
                PlayerPanelIcons {
                    id: icons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    playbackState: bar.playbackState
                    mediaState: bar.mediaState
                    uiState: bar.uiState
                    settingsState: bar.settingsState
                    callbacks: bar.callbacks
                    selectsVideo: false
                }
            }
            ClassicVideoControlBar {
                objectName: "timeRow"
                width: parent.width
                mediaPlaybackState: bar.mediaPlaybackState
                textSize: bar.textSize
            }
        }
    }
}
