import QtQuick
import Orvane.Components
import Orvane.Core
import Orvane.Player

// The television transport panel: elapsed and total time over a progress bar, and four
// round buttons (back 10 s, play or pause, on 10 s, tracks). It hides itself 5 s after it
// shows or after any of its buttons is used. Everything it shows and does comes from its
// presenter. Left and Right move between the buttons, Enter presses one.
FocusScope {
    id: view

    property bool isPlaying: false
    property real currentTime: 0
    property real duration: 0
    property bool isVisible: true
    // Actions; a null one only restarts the hide timer.
    property var seekAction: null
    property var playPauseAction: null
    property var showTrackSelectionAction: null
    // Runs the hide timer; tests give a clock of their own.
    property DismissalClock clock: DismissalClock {}

    readonly property real hideDelay: 5
    property int hideTicket: 0
    readonly property bool timerPending: hideTicket !== 0
    readonly property real progressFraction: duration > 0 ? currentTime / duration : 0
    readonly property alias panel: panel
    // Which button has the focus: "playPause", "backward", "forward", "tracks" or "".
    readonly property string focusedControl: backward.activeFocus ? "backward" : playPause.activeFocus
        ? "playPause" : forward.activeFocus ? "forward" : tracks.activeFocus ? "tracks" : ""

    function startHideTimer() {
        if (hideTicket !== 0)
            clock.cancel(hideTicket)
        hideTicket = clock.schedule(hideDelay, () => {
            hideTicket = 0
            view.isVisible = false
        })
    }

    function run(action, argument) {
        if (action)
            action(argument)
        startHideTimer()
    }

    anchors.fill: parent

    Item {
        id: panel

        objectName: "transportPanel"
        width: view.width
        height: content.height + 80
        y: view.isVisible ? view.height - height : view.height
        opacity: view.isVisible ? 1 : 0
        visible: opacity > 0

        Behavior on y {
            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
        }
        Behavior on opacity {
            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
        }

        onVisibleChanged: if (visible) view.startHideTimer()
        Component.onCompleted: if (visible) view.startHideTimer()

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.7) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.9) }
            }
        }

        Column {
            id: content

            x: 80
            y: 40
            width: panel.width - 160
            spacing: 30

            Column {
                width: parent.width
                spacing: 12

                Item {
                    width: parent.width
                    height: elapsed.height

                    Text {
                        id: elapsed
                        objectName: "elapsedText"
                        text: DurationText.tv(view.currentTime)
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 28
                        font.weight: Font.Medium
                    }
                    Text {
                        objectName: "totalText"
                        anchors.right: parent.right
                        text: DurationText.tv(view.duration)
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 28
                        font.weight: Font.Medium
                    }
                }
                Item {
                    width: parent.width
                    height: 8

                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        color: Qt.rgba(1, 1, 1, 0.3)
                    }
                    Rectangle {
                        objectName: "progressFill"
                        width: parent.width * view.progressFraction
                        height: parent.height
                        radius: 4
                        color: "white"
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                bottomPadding: 40
                spacing: 60

                TVRoundButton {
                    id: backward
                    objectName: "backwardButton"
                    symbol: "gobackward.10"
                    onClicked: view.run(view.seekAction, -10)
                    KeyNavigation.right: playPause
                }
                TVRoundButton {
                    id: playPause
                    objectName: "playPauseButton"
                    focus: true
                    diameter: 120
                    symbolSize: 60
                    symbol: view.isPlaying ? "pause.fill" : "play.fill"
                    onClicked: view.run(view.playPauseAction)
                    KeyNavigation.left: backward
                    KeyNavigation.right: forward
                }
                TVRoundButton {
                    id: forward
                    objectName: "forwardButton"
                    symbol: "goforward.10"
                    onClicked: view.run(view.seekAction, 10)
                    KeyNavigation.left: playPause
                    KeyNavigation.right: tracks
                }
                TVRoundButton {
                    id: tracks
                    objectName: "tracksButton"
                    symbol: "text.bubble"
                    onClicked: view.run(view.showTrackSelectionAction)
                    KeyNavigation.left: forward
                }
            }
        }
    }
}
