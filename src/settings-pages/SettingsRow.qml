import QtQuick
import Orvane.Components

// A link row of the about page's card: its title, verbatim, and a chevron; Enter runs its
// action.
FocusScope {
    id: row

    readonly property bool settingsRow: true
    property string title
    property bool showChevron: true
    property var action: function() {}

    width: parent ? parent.width : 600
    height: label.implicitHeight + 2 * 16

    Rectangle {
        anchors.fill: parent
        color: row.activeFocus ? Qt.rgba(1, 1, 1, 0.16) : "transparent"
    }

    Text {
        id: label

        x: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: FontSize.title
    }

    SymbolImage {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: row.showChevron
        name: "chevron.right"
        size: 26
        color: Qt.rgba(1, 1, 1, 0.6)
    }

    FocusRing {
        anchors.fill: parent
        shown: row.activeFocus
    }

    Keys.onReturnPressed: row.action()
    Keys.onEnterPressed: row.action()

    Accessible.role: Accessible.Link
    Accessible.name: row.title
}
