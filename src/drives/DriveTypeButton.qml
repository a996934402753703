import QtQuick
import Orvane.Components

// One kind of drive as a tile of the add-drive dialog: its symbol and name, filled blue when
// it is the kind chosen. Enter chooses it.
TVButton {
    id: tile

    property string type
    property string symbol
    property bool isSelected: false

    padding: 0
    text: type
    Accessible.name: type
    Accessible.role: Accessible.RadioButton
    Accessible.checked: isSelected

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 8

            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: tile.symbol
                size: 40
                color: "white"
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.type
                textFormat: Text.PlainText
                font.family: ThemeFont.family
                font.pixelSize: FontSize.body + 2
                font.weight: Font.Medium
                color: "white"
            }
        }
    }

    background: Item {
        implicitWidth: 200
        implicitHeight: 100

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: tile.isSelected ? "#0A84FF" : Qt.rgba(1, 1, 1, tile.activeFocus ? 0.16 : 0.05)
            border.width: tile.isSelected ? 0 : 1
            border.color: Qt.rgba(1, 1, 1, 0.3)
        }

        FocusRing {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -6
            radius: 16
            shown: tile.activeFocus
        }
    }
}
