import QtQuick
import Orvane.Components

// A button of the drive pages' header rows: a symbol and a text in the theme font on a
// frosted plate. Enter presses it; the focus ring and a little growth show where the remote is.
TVButton {
    id: button

    property string symbol
    property color symbolColor: "white"
    property color textColor: "white"
    property bool bold: false

    leftPadding: 28
    rightPadding: 28
    Accessible.name: text !== "" ? text : symbol

    contentItem: Row {
        spacing: 14

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: 36
            color: button.symbolColor
            visible: button.symbol !== ""
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.text !== ""
            text: button.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: Math.min(implicitWidth, 560)
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
            font.weight: button.bold ? Font.DemiBold : Font.Normal
            color: button.textColor
        }
    }
}
