import QtQuick
import Orvane.Player

// The Bilibili-style control bar: one full-width row of play/pause, a 10 s step on and the
// time, then at the right the mute button, the options and the two side-panel icons. It
// holds no state: every control reads the state objects and acts through `callbacks`.
PlayerControlBarScope {
    id: bar

    required property var playbackState
    required property var mediaPlaybackState
    required property var mediaState
    required property var uiState
    required property var settingsState
    required property var callbacks

    readonly property alias playPauseButton: playPause
    readonly property alias muteButton: mute
    readonly property alias timeText: time
    readonly property alias icons: icons

    implicitHeight: container.height
    controls: [playPause, forward, mute, icons.options, icons.playlist, icons.tracks]
    initial: playPause

    Item {
        id: container

        objectName: "barContainer"
        width: bar.width
        height: row.height + 12

        // The controls lie on the video with no panel: their icons and the time are edged in
        // translucent black (PlayerControlIcon, the time's outline) to read over light scenes.
        Item {
            id: row

            x: 6
            y: 6
            width: container.width - 12
            height: Math.max(playPause.height, icons.height, mute.height)

            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16

                PlayerIconButton {
                    id: playPause
                    objectName: "playPauseButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: bar.playbackState.isPlaying ? "ic_fluent_pause_48_filled" : "ic_fluent_play_48_filled"
                    iconSize: bar.callbacks.controlIconSize * 1.2
                    onActivated: bar.callbacks.togglePlaying()
                }
                PlayerIconButton {
                    id: forward
                    objectName: "seekForwardButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "ic_fluent_arrow_clockwise_24_filled"
                    iconSize: bar.callbacks.controlIconSize
                    onActivated: bar.callbacks.seekForward()
                }
                Text {
                    id: time
                    objectName: "timeText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: DurationText.format(bar.mediaPlaybackState.progress) + " / "
                        + DurationText.format(bar.mediaPlaybackState.duration)
                    textFormat: Text.PlainText
                    color: "white"
                    style: Text.Outline
                    styleColor: Qt.rgba(0, 0, 0, 0.4)
                    font.family: "monospace"
                    font.pixelSize: bar.callbacks.controlTextSize
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                PlayerIconButton {
                    id: mute
                    objectName: "muteButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: bar.settingsState.isMuted ? "ic_fluent_speaker_mute_20_filled"
                        : "ic_fluent_speaker_0_20_filled"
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
                    selectsVideo: false
                }
            }
        }
    }
}
