import QtQuick
import Orvane.Components

// A row of a settings form that runs something on Enter.
FocusScope {
    id: row

    readonly property bool settingsRow: true
    property string label

    signal clicked()

    width: parent ? parent.width : 600
    height: 72

    Text {
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: FontSize.title
    }

    FocusRing {
        anchors.fill: parent
        shown: row.activeFocus
    }

    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: row.label
}
