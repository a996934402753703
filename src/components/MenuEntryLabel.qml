import QtQuick
import Orvane.Components

// A menu entry's symbol and label.
Row {
    property string symbol
    property string text
    property color color: "white"

    spacing: 12

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        name: parent.symbol
        size: FontSize.body
        color: parent.color
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: parent.text
        textFormat: Text.PlainText
        color: parent.color
        font.pixelSize: FontSize.body
    }
}
