import QtQuick
import QtQuick.Controls

// A progress bar with the game look: applyDefaultStyle() makes it red on yellow with
// corners of radius 5.
ProgressBar {
    id: bar

    property color progressTintColor: "#0a84ff"
    property color backgroundColor: Qt.rgba(1, 1, 1, 0.2)
    property real cornerRadius: 0

    function applyDefaultStyle() {
        bar.progressTintColor = "red"
        bar.cornerRadius = 5
        bar.backgroundColor = "yellow"
    }

    implicitWidth: 400
    implicitHeight: 10

    background: Rectangle {
        objectName: "track"
        radius: bar.cornerRadius
        color: bar.backgroundColor
    }

    contentItem: Item {
        clip: bar.cornerRadius > 0

        Rectangle {
            objectName: "fill"
            width: bar.visualPosition * parent.width
            height: parent.height
            radius: bar.cornerRadius
            color: bar.progressTintColor
        }
    }
}
