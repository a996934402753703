import QtQuick
import Orvane.Components

// A card's edge: the content clipped to rounded corners on all four corners, with a stroke
// laid over it. Without a stroke of its own the thin white border is drawn. The content
// fills this item.
Item {
    id: cardBorder

    default property alias content: edgeClip.content
    property real cornerRadius: 12
    // A RoundedCornerShape (or any item) drawn over the content; null for the default one.
    property Component stroke: null
    // Off when the content stays inside the card (see CornerRadius).
    property alias clipsContent: edgeClip.clipsContent

    CornerRadius {
        id: edgeClip

        anchors.fill: parent
        radius: cardBorder.cornerRadius
    }

    // A Rectangle's outline batches with its neighbours; a shape is its own draw.
    Rectangle {
        objectName: "defaultStroke"
        anchors.fill: parent
        visible: cardBorder.stroke === null
        radius: cardBorder.cornerRadius
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.45)
        border.width: 1.5
        antialiasing: true
    }

    Loader {
        objectName: "customStroke"
        anchors.fill: parent
        active: cardBorder.stroke !== null
        sourceComponent: cardBorder.stroke
    }
}
