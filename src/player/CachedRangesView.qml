import QtQuick
import Orvane.Player

// The cached stretches of the stream as bars across a progress line `height` high.
Item {
    id: view

    // Objects with "start" and "end" in seconds.
    property var ranges: []
    property real maxValue: 0
    property color tintColor: Qt.rgba(0, 1, 0, 0.25)

    readonly property var bars: CachedRanges.bars(ranges, maxValue, width, height)

    clip: true

    Repeater {
        model: view.bars

        Rectangle {
            required property rect modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            color: view.tintColor
        }
    }
}
