import QtQuick
import Orvane.Components
import Orvane.Shell

// The content of a bordered side-panel row: symbol, title and an optional value or
// trailing item at the right edge.
Item {
    id: label

    property string symbol
    property color symbolColor: "white"
    property string title
    property string value
    default property alias trailing: trailingHolder.data

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(32, titleText.implicitHeight)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: label.symbol
            size: 28
            color: label.symbolColor
        }
        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            text: qsTranslate("Orvane", label.title)
            textFormat: Text.PlainText
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: 24
        }
    }
    Text {
        objectName: "rowValue"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: label.value !== ""
        text: label.value
        textFormat: Text.PlainText
        // Secondary: dimmer, not smaller.
        color: Qt.rgba(1, 1, 1, 0.6)
        font.family: ThemeFont.family
        font.pixelSize: 24
    }
    Item {
        id: trailingHolder
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
