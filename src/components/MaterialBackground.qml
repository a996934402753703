import QtQuick
import Orvane.Components

// The theme's material backdrop: a clear rectangle at half opacity under the material.
Item {
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        opacity: 0.5
    }

    Rectangle {
        objectName: "material"
        anchors.fill: parent
        color: SystemColor.material
    }
}
