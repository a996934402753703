import QtQuick
import Orvane.Player

// The classic bar's time row: the elapsed time against the middle from the left, the total
// time from the middle on. Always shown.
Row {
    id: row

    required property var mediaPlaybackState
    required property real textSize

    spacing: 8

    Text {
        objectName: "elapsed"
        width: (row.width - row.spacing) / 2
        horizontalAlignment: Text.AlignRight
        text: DurationText.format(Math.trunc(row.mediaPlaybackState.progress))
        textFormat: Text.PlainText
        color: "white"
        font.family: "monospace"
        font.pixelSize: row.textSize
    }
    Text {
        objectName: "total"
        width: (row.width - row.spacing) / 2
        horizontalAlignment: Text.AlignLeft
        text: DurationText.format(row.mediaPlaybackState.duration)
        textFormat: Text.PlainText
        color: "white"
        font.family: "monospace"
        font.pixelSize: row.textSize
    }
}
