import QtQuick
import QtQuick.Controls
import Orvane.Components

// A button of the download page: a symbol, a title, or both. Enter presses it; while it has
// the focus a 4-pixel ring in the accent colour surrounds it and it grows a little.
AbstractButton {
    id: control

    property string symbol: ""
    property color symbolColor: "white"
    property real symbolSize: 40

    focusPolicy: Qt.StrongFocus
    padding: 12
    leftPadding: text === "" ? 12 : 24
    rightPadding: leftPadding
    opacity: enabled ? 1 : 0.4
    scale: activeFocus ? 1.08 : 1
    Accessible.role: Accessible.Button
    Accessible.name: text

    Behavior on scale {
        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
    }

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Row {
        spacing: 12

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.symbol !== ""
            name: control.symbol
            size: control.symbolSize
            color: control.symbolColor
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.text !== ""
            text: control.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
    }

    background: Item {
        implicitWidth: 64
        implicitHeight: 64

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Qt.rgba(1, 1, 1, control.activeFocus ? 0.22 : 0.10)
        }

        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -6
            radius: 18
            color: "transparent"
            border.width: 4
            border.color: "#34C759"
            visible: control.activeFocus
        }
    }
}
