import QtQuick
import Orvane.Components

// A menu picker of a settings form: its title and the chosen item's text. Enter opens the
// items below it; Up and Down move, Enter chooses, Back closes without choosing. A value
// that matches no item shows nothing and stays until an item is chosen.
FocusScope {
    id: picker

    readonly property bool settingsRow: true
    property string title
    // Maps with "text" and "value".
    property var items: []
    property var currentValue
    readonly property int currentIndex: items.findIndex(item => item.value === currentValue)
    readonly property bool open: menu.active

    signal chosen(var value)

    width: parent ? parent.width : 600
    height: 72 + (open ? menu.height + 8 : 0)

    function openMenu() {
        menu.active = true
        menu.item.focusItem(Math.max(0, currentIndex))
    }

    function closeMenu() {
        menu.active = false
        picker.forceActiveFocus()
    }

    Item {
        id: header

        width: picker.width
        height: 72

        Text {
            x: 24
            anchors.verticalCenter: parent.verticalCenter
            text: picker.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: FontSize.title
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            Text {
                objectName: "pickerValue"
                anchors.verticalCenter: parent.verticalCenter
                text: picker.currentIndex >= 0 ? picker.items[picker.currentIndex].text : ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: FontSize.title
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
        focus: active

        sourceComponent: Column {
            id: list

            spacing: 4

            function focusItem(index) {
                repeater.itemAt(index).forceActiveFocus()
            }

            Repeater {
                id: repeater

                model: picker.items

                FocusScope {
                    id: option

                    required property var modelData
                    required property int index

                    objectName: "pickerItem" + index
                    width: 240
                    height: 60

                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: option.activeFocus ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.06)
                    }

                    Text {
                        x: 20
                        width: Math.min(implicitWidth, 120)
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: FontSize.title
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
                        shown: option.activeFocus
                    }

                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                            const next = option.index + (event.key === Qt.Key_Down ? 1 : -1)
                            if (next >= 0 && next < repeater.count)
                                list.focusItem(next)
                        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            const value = option.modelData.value
                            picker.closeMenu()
                            picker.chosen(value)
                        } else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
                            picker.closeMenu()
                        } else if (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right) {
                            return
                        }
                        event.accepted = true
                    }
                }
            }
        }
    }

    Keys.onReturnPressed: openMenu()
    Keys.onEnterPressed: openMenu()

    Accessible.role: Accessible.ComboBox
    Accessible.name: picker.title
}
