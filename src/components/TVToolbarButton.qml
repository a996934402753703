import QtQuick
import Orvane.Components

// A toolbar action in the TV toolbar row: a symbol, with a label when it has text.
TVButton {
    id: button

    property string symbol
    property color symbolColor: "white"

    Accessible.name: text !== "" ? text : symbol

    contentItem: Row {
        spacing: 12

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: 40
            color: button.symbolColor
            visible: button.symbol !== ""
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.text !== ""
            text: button.text
            textFormat: Text.PlainText
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
            color: "white"
        }
    }
}
