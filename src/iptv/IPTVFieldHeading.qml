import QtQuick
import Orvane.Components

// The heading of a field or card in the live tab's sheets: a symbol and a bold label.
Row {
    property alias symbol: headingSymbol.name
    property alias text: headingText.text

    spacing: 12

    SymbolImage {
        id: headingSymbol

        anchors.verticalCenter: parent.verticalCenter
        size: 28
        color: Qt.rgba(1, 1, 1, 0.8)
    }
    Text {
        id: headingText

        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 28
        font.weight: Font.DemiBold
    }
}
