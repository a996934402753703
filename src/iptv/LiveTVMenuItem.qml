import QtQuick
import QtQuick.Controls
import Orvane.Components

// One entry of the live-TV page's menus: a symbol (or room for one) and its label, with
// the focus ring on the entry the remote is on.
MenuItem {
    id: entry

    property string symbol

    topPadding: 16
    bottomPadding: 16
    leftPadding: 24
    rightPadding: 24
    Accessible.name: text
    Keys.onReturnPressed: entry.triggered()
    Keys.onEnterPressed: entry.triggered()

    contentItem: Item {
        implicitWidth: 460
        implicitHeight: label.implicitHeight

        MenuEntryLabel {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            symbol: entry.symbol
            text: entry.text
            opacity: entry.enabled ? 1 : 0.4
        }
    }

    background: MenuEntryBackground {
        current: entry.highlighted || entry.activeFocus
    }
}
