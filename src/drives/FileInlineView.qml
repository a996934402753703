import QtQuick
import Orvane.Components

// One row of the drive browser: the symbol of the entry's kind (folder, "..", file), its
// name, taking the free width, and a file's size. Names come from the drive and are shown as
// they are. Enter opens the entry.
FocusScope {
    id: row

    property string name
    property string sizeText
    property string symbol

    signal activated()

    implicitHeight: 88
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: name

    Keys.onReturnPressed: row.activated()
    Keys.onEnterPressed: row.activated()

    // Inset so that the grown row and its ring stay inside the list's rounded clip.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        radius: 14
        color: Qt.rgba(1, 1, 1, row.activeFocus ? 0.18 : 0.06)
        scale: row.activeFocus ? 1.02 : 1

        Behavior on scale {
            NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
        }

        FocusRing {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            shown: row.activeFocus
        }

        SymbolImage {
            id: kindSymbol

            objectName: "fileSymbol"
            anchors.left: parent.left
            anchors.leftMargin: 28
            anchors.verticalCenter: parent.verticalCenter
            name: row.symbol
            size: 34
            color: row.symbol === "folder.fill" ? "#64D2FF" : Qt.rgba(1, 1, 1, 0.75)
        }

        Text {
            objectName: "fileName"
            anchors.left: kindSymbol.right
            anchors.leftMargin: 20
            anchors.right: sizeLabel.left
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
            font.weight: Font.Medium
            color: "white"
        }

        Text {
            id: sizeLabel

            objectName: "fileSize"
            anchors.right: parent.right
            anchors.rightMargin: 28
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 3
            text: row.sizeText
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.family: ThemeFont.family
            font.pixelSize: FontSize.body + 2
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.activated()
    }
}
