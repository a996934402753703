import QtQuick
import Orvane.Components

// The panel behind a control bar: a plain rounded dark panel (no glass on this system)
// with a soft black shadow, the cards' pre-drawn one, so the bar costs nothing offscreen
// while the video plays under it. Nothing here is a layer: a layer would clip what opens
// outside the panel, the options menu above its button among them.
Item {
    id: panel

    default property alias content: holder.data
    property alias radius: background.radius

    Rectangle {
        id: background

        anchors.fill: parent
        radius: 16
        color: Qt.rgba(0.11, 0.11, 0.13, 0.78)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)

        // A blur takes the panel's own alpha.
        CardShadow {
            blur: 10
            opacity: 0.33 * background.color.a
        }
    }

    Item {
        id: holder

        anchors.fill: parent
    }
}
