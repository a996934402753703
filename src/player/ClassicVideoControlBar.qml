import QtQuick
import Orvane.Player

// The classic bar's seek row: the elapsed time at the left, the time left at the right and
// between them the played part of the item. Always shown.
Item {
    id: row

    required property var mediaPlaybackState
    required property real textSize

    readonly property real progress: mediaPlaybackState.progress
    readonly property real duration: mediaPlaybackState.duration
    readonly property bool durationKnown: isFinite(duration) && duration > 0

    implicitHeight: elapsed.implicitHeight

    Text {
        id: elapsed

        objectName: "elapsed"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: DurationText.format(Math.trunc(row.progress))
        textFormat: Text.PlainText
        color: "white"
        font.family: "monospace"
        font.pixelSize: row.textSize
    }

    Rectangle {
        objectName: "seekTrack"
        anchors.left: elapsed.right
        anchors.right: remaining.left
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        height: 6
        radius: 3
        color: Qt.rgba(1, 1, 1, 0.3)

        Rectangle {
            objectName: "seekPlayed"
            width: row.durationKnown ? parent.width * Math.min(1, Math.max(0, row.progress / row.duration)) : 0
            height: parent.height
            radius: parent.radius
            color: "white"
        }
    }

    Text {
        id: remaining

        objectName: "remaining"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.durationKnown ? "-" + DurationText.format(Math.max(0, Math.trunc(row.duration) - Math.trunc(row.progress)))
                                : DurationText.format(NaN)
        textFormat: Text.PlainText
        color: "white"
        font.family: "monospace"
        font.pixelSize: row.textSize
    }
}
