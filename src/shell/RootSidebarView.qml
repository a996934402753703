import QtQuick
import Orvane.Components
import Orvane.Shell

// The navigation items as a list, the chosen one highlighted in blue. Up and Down move the
// focus over the rows; Enter (or a click) makes the focused row the chosen item. No page
// places it.
FocusScope {
    id: sidebar

    // The chosen item's raw value; the creator binds it and follows its changes.
    property string selectedNavItem

    readonly property color blue: "#0a84ff"
    readonly property color primary: "white"
    readonly property color secondary: Qt.rgba(0.92, 0.92, 0.96, 0.6)
    readonly property var items: NavigationItems.allCases

    function choose(index) {
        if (index >= 0 && index < items.length)
            selectedNavItem = items[index].rawValue
    }

    implicitWidth: 280
    implicitHeight: list.contentHeight

    ListView {
        id: list

        objectName: "navItems"
        anchors.fill: parent
        focus: true
        spacing: 0
        model: sidebar.items
        currentIndex: Math.max(0, sidebar.items.findIndex(item => item.rawValue === sidebar.selectedNavItem))

        Keys.onReturnPressed: sidebar.choose(currentIndex)
        Keys.onEnterPressed: sidebar.choose(currentIndex)

        delegate: Item {
            id: row

            required property var modelData
            required property int index
            readonly property bool selected: modelData.rawValue === sidebar.selectedNavItem
            readonly property string title: qsTranslate("Orvane", modelData.rawValue)

            objectName: "navItem_" + modelData.rawValue
            width: ListView.view.width
            height: content.implicitHeight + 10

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: row.selected ? Qt.rgba(0.04, 0.52, 1, 0.2) : "transparent"
            }
            Row {
                id: content

                x: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.icon
                    textFormat: Text.PlainText
                    font: ThemeFont.emojiFont(18)
                    color: row.selected ? sidebar.blue : sidebar.secondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.title
                    textFormat: Text.PlainText
                    font: ThemeFont.themeFontOfSize(14)
                    color: row.selected ? sidebar.primary : sidebar.secondary
                }
            }
            FocusRing {
                anchors.fill: parent
                radius: 8
                shown: row.ListView.isCurrentItem && list.activeFocus
            }
            TapHandler {
                onTapped: sidebar.choose(row.index)
            }
        }
    }
}
