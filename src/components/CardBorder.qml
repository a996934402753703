import QtQuick
import Orvane.Components

// A card's edge: the content clipped to rounded corners on all four corners, with a stroke
// laid over it. Without a stroke of its own the thin white border is drawn. The content
// fills this item.
Item {
    id: border

    default property alias content: clip.content
    property real cornerRadius: 12
    // A RoundedCornerShape (or any item) drawn over the content; null for the default one.
    property Component stroke: null

    CornerRadius {
        id: clip

        anchors.fill: parent
        radius: border.cornerRadius
    }

    Loader {
        objectName: "cardStroke"
        anchors.fill: parent
        sourceComponent: border.stroke ?? defaultStroke
    }

    Component {
        id: defaultStroke

        RoundedCornerShape {
            radius: border.cornerRadius
            strokeColor: Qt.rgba(1, 1, 1, 0.45)
            strokeWidth: 1.5
        }
    }
}
