import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Shell

// One row of the album page's sort menu: its symbol, its label and, on the row of the
// current order, an arrow up for the first order or down for its reverse; the ring marks the
// row the remote is on.
MenuItem {
    id: entry

    required property int row
    required property QtObject pageState
    readonly property var info: pageState.sortRows[row]
    readonly property string orderArrow: info.arrow

    objectName: "sortRow" + row
    topPadding: 16
    bottomPadding: 16
    leftPadding: 24
    rightPadding: 24
    text: qsTranslate("Orvane", info.labelKey)
    Accessible.name: text
    onTriggered: pageState.chooseSortRow(row)
    Keys.onReturnPressed: entry.triggered()
    Keys.onEnterPressed: entry.triggered()

    contentItem: Item {
        implicitWidth: 400
        implicitHeight: label.implicitHeight

        MenuEntryLabel {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            symbol: entry.info.symbol
            text: entry.text
        }

        SymbolImage {
            objectName: "sortArrow"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: entry.orderArrow
            size: FontSize.body
            visible: entry.orderArrow !== ""
        }
    }

    background: MenuEntryBackground {
        current: entry.highlighted || entry.activeFocus
    }
}
