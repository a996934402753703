import QtQuick
import Orvane.Shell

// Stands in for the theme's page background view until Orvane.Components has it: the
// background's colour under its picture.
Item {
    id: root

    property PageBackground background: null

    Rectangle {
        anchors.fill: parent
        color: root.background ? root.background.bgColor : "transparent"
    }

    Image {
        anchors.fill: parent
        source: root.background ? root.background.bgImage : ""
        sourceSize.width: 1920
        sourceSize.height: 1080
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
}
