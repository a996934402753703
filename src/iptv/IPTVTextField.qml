import QtQuick
import QtQuick.Controls
import Orvane.Components

// A text field of the live tab's sheets, as wide as its column, with the focus ring.
TextField {
    id: input

    width: parent ? parent.width : implicitWidth
    height: 72
    leftPadding: 20
    rightPadding: 20
    font.pixelSize: 30
    color: "white"
    placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
    background: Rectangle {
        radius: 12
        color: Qt.rgba(1, 1, 1, input.activeFocus ? 0.18 : 0.1)

        FocusRing {
            anchors.fill: parent
            anchors.margins: -6
            radius: 16
            shown: input.activeFocus
        }
    }
}
