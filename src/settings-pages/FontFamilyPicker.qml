import QtQuick
import Orvane.Components

// The theme font picker: its title and the chosen family; Enter opens the families below
// it, each drawn in its own family. Only the rows in sight are made, so a system with a
// thousand families opens as fast as one with ten. Up and Down move, Enter chooses, Back
// closes without choosing. No entry is the system font: an empty choice selects nothing.
FocusScope {
    id: picker

    readonly property bool settingsRow: true
    property string title
    // The family names, read once by the page each time it is shown.
    property var families: []
    property string currentFamily
    readonly property int currentIndex: families.indexOf(currentFamily)
    readonly property bool open: menu.active
    readonly property alias menuItem: menu.item

    signal chosen(string family)

    width: parent ? parent.width : 600
    height: 72 + (open ? menu.height + 8 : 0)

    function openMenu() {
        if (families.length === 0)
            return
        menu.active = true
        menu.item.currentIndex = Math.max(0, currentIndex)
        menu.item.positionViewAtIndex(menu.item.currentIndex, ListView.Center)
        menu.item.forceActiveFocus()
    }

    function closeMenu() {
        menu.active = false
        picker.forceActiveFocus()
    }

    Item {
        width: picker.width
        height: 72

        Text {
            x: 24
            anchors.verticalCenter: parent.verticalCenter
            text: picker.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: FontSize.title
            font.family: ThemeFont.family
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            Text {
                objectName: "pickerValue"
                anchors.verticalCenter: parent.verticalCenter
                text: picker.currentIndex >= 0 ? picker.currentFamily : ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: FontSize.title
                font.family: picker.currentFamily
            }

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 24
                color: Qt.rgba(1, 1, 1, 0.6)
                rotation: picker.open ? 90 : 0
            }
        }

        FocusRing {
            anchors.fill: parent
            shown: picker.activeFocus && !picker.open
        }
    }

    Loader {
        id: menu

        objectName: "pickerMenu"
        anchors.right: parent.right
        anchors.rightMargin: 24
        y: 76
        active: false

        sourceComponent: ListView {
            id: list

            objectName: "fontList"
            width: 560
            height: Math.min(count, 8) * 64
            clip: true
            spacing: 4
            model: picker.families
            keyNavigationEnabled: true
            Keys.priority: Keys.AfterItem
            highlightMoveDuration: 150

            delegate: Item {
                id: option

                required property string modelData
                required property int index

                width: ListView.view.width
                height: 60

                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: option.ListView.isCurrentItem ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.06)
                }

                Text {
                    x: 20
                    width: parent.width - 80
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: FontSize.title
                    font.family: option.modelData
                }

                SymbolImage {
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    visible: option.index === picker.currentIndex
                    name: "checkmark"
                    size: 24
                }

                FocusRing {
                    anchors.fill: parent
                    shown: option.ListView.isCurrentItem && list.activeFocus
                }
            }

            Keys.onPressed: event => {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    const family = picker.families[list.currentIndex]
                    picker.closeMenu()
                    picker.chosen(family)
                } else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
                    picker.closeMenu()
                } else if (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right
                           && event.key !== Qt.Key_Up && event.key !== Qt.Key_Down) {
                    return
                }
                // Up and Down reach here only at the list's ends: the remote stays in it.
                event.accepted = true
            }
        }
    }

    Keys.onReturnPressed: openMenu()
    Keys.onEnterPressed: openMenu()

    Accessible.role: Accessible.ComboBox
    Accessible.name: picker.title
}
