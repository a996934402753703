import QtQuick
import Orvane.Components

// A bordered button of a settings form, as wide as its label. Enter presses it. A disabled
// button is drawn faded and the remote passes it by.
FocusScope {
    id: button

    readonly property bool settingsRow: enabled
    property string label

    signal clicked()

    width: text.implicitWidth + 2 * 28
    height: 64
    opacity: enabled ? 1 : 0.4

    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: 12
        color: Qt.rgba(1, 1, 1, button.activeFocus ? 0.18 : 0.08)
        border.width: 2
        border.color: Qt.rgba(1, 1, 1, 0.25)
    }

    Text {
        id: text

        anchors.centerIn: parent
        text: button.label
        textFormat: Text.PlainText
        color: SystemColor.blue
        font.pixelSize: FontSize.title
    }

    FocusRing {
        anchors.fill: parent
        shown: button.activeFocus
    }

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: button.label
}
