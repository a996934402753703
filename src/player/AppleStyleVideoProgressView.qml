import QtQuick
import Orvane.Player

// The Apple-style bar's readout: elapsed and total time, or nothing at all when they need
// more than `room`.
Item {
    id: view

    required property var mediaPlaybackState
    required property real textSize
    // The width the bar has left for the readout.
    property real room: Infinity

    readonly property string elapsedText: DurationText.format(Math.trunc(mediaPlaybackState.progress))
    readonly property string totalText: DurationText.format(mediaPlaybackState.duration)
    readonly property bool fits: times.implicitWidth <= room

    implicitWidth: fits ? times.implicitWidth : 0
    implicitHeight: times.implicitHeight

    Row {
        id: times

        objectName: "times"
        visible: view.fits
        spacing: 8

        Text {
            objectName: "elapsed"
            text: view.elapsedText
            textFormat: Text.PlainText
            color: "white"
            font.family: "monospace"
            font.pixelSize: view.textSize
        }
        Item {
            width: 0
            height: 1
        }
        Text {
            objectName: "total"
            text: view.totalText
            textFormat: Text.PlainText
            color: "white"
            font.family: "monospace"
            font.pixelSize: view.textSize
        }
    }
}
