import QtQuick
import Orvane.Components
import Orvane.Core

// A round button of the television transport panel: a white symbol on a circle that is
// brighter while the button has the focus.
TVControlButtonStyle {
    id: button

    property string symbol
    property real diameter: 100
    property real symbolSize: 48

    padding: 0
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    implicitWidth: diameter
    implicitHeight: diameter

    Accessible.name: symbol

    contentItem: Item {
        SymbolImage {
            anchors.centerIn: parent
            name: button.symbol
            size: button.symbolSize
        }
    }
    background: Rectangle {
        objectName: "circle"
        radius: button.diameter / 2
        color: Qt.rgba(1, 1, 1, button.activeFocus ? 0.3 : 0.1)

        FocusRing {
            anchors.fill: parent
            anchors.margins: -6
            shown: button.activeFocus
        }
    }
}
