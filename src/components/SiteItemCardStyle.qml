import QtQuick
import QtQuick.Controls
import QtQuick.Shapes as Shapes
import Orvane.Components
import Orvane.Shell

// The card of one configured site, installed with `SiteItemTemplate.style`: the type's
// badge, the name and the address, a mark on the current site and a highlight on the
// selected one. Enter activates the card; holding Enter, or the Menu key, opens the menu
// with the edit entry and, when the host gives a delete action, the delete entry.
TVFocusEffect {
    id: card

    required property QtObject configuration
    readonly property var site: configuration.site
    readonly property bool selected: configuration.isSelected
    readonly property bool current: configuration.isCurrent
    readonly property bool canDelete: typeof configuration.deleteAction === "function"
    readonly property alias menuOpen: menu.opened

    // The card fills the width its host gives the view; alone it is 320 wide.
    implicitWidth: 320 + 2 * padding
    focus: true
    Accessible.role: Accessible.Button
    Accessible.name: site.displayName + (current ? qsTr("，当前站点") : "")
    Accessible.description: qsTr("点击切换到此站点，长按或右键显示更多选项")

    // Whether this card saw the select key go down: a release that follows a menu entry's
    // choice must not activate the card.
    property bool selectPressed: false

    function openMenu() {
        selectPressed = false
        menu.popup(card, card.width / 2, card.height / 2)
        menu.currentIndex = 0
    }

    function edit() {
        menu.close()
        if (typeof configuration.editAction === "function")
            configuration.editAction()
    }

    function remove() {
        menu.close()
        if (canDelete)
            configuration.deleteAction()
    }

    // A held key repeats: its first repeat is the long press.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Menu) {
            openMenu()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (!event.isAutoRepeat)
                selectPressed = true
            else if (selectPressed && !menu.opened)
                openMenu()
            event.accepted = true
        }
    }
    Keys.onReleased: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat) {
            if (selectPressed && !menu.opened)
                configuration.activate()
            selectPressed = false
            event.accepted = true
        }
    }

    Item {
        id: face

        objectName: "siteFace"
        width: card.width - 2 * card.padding
        height: column.implicitHeight + 32

        CardShadow {
            blur: 4
            verticalOffset: 2
            opacity: 0.05
        }

        RoundedCornerShape {
            objectName: "siteBackground"
            anchors.fill: parent
            radius: 24
            fillGradient: Shapes.LinearGradient {
                x1: 0
                y1: 0
                x2: face.width
                y2: face.height
                GradientStop {
                    position: 0
                    color: card.selected ? SystemColor.withOpacity(SystemColor.blue, 0.15)
                                         : SystemColor.withOpacity(SystemColor.brown, 0.15)
                }
                GradientStop {
                    position: 1
                    color: card.selected ? SystemColor.withOpacity(SystemColor.cyan, 0.1)
                                         : SystemColor.withOpacity(SystemColor.purple, 0.1)
                }
            }
        }

        Rectangle {
            objectName: "selectionOutline"
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 2
            border.color: card.selected ? SystemColor.withOpacity(SystemColor.blue, 0.5) : "transparent"
        }

        Column {
            id: column

            x: 12
            y: 16
            width: parent.width - 24
            spacing: 12

            Item {
                objectName: "typeBadge"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 120
                height: 120

                Rectangle {
                    anchors.fill: parent
                    radius: 60
                    gradient: Gradient {
                        GradientStop { position: 0; color: SystemColor.withOpacity(card.site.tint, 0.3) }
                        GradientStop { position: 1; color: SystemColor.withOpacity(card.site.tint, 0.1) }
                    }
                }

                SymbolImage {
                    objectName: "typeIcon"
                    anchors.centerIn: parent
                    name: card.site.icon
                    size: card.site.iconIsAsset ? 80 : 60
                    color: card.site.tint
                }

                Rectangle {
                    objectName: "currentMark"
                    visible: card.current
                    x: parent.width / 2 + 40 - width / 2
                    y: parent.height / 2 - 40 - height / 2
                    width: 24
                    height: 24
                    radius: 12
                    color: SystemColor.green
                    border.width: 2
                    border.color: "white"
                }
            }

            Text {
                objectName: "siteName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.site.displayName
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: "white"
                font.pixelSize: FontSize.headline
                font.weight: Font.Medium
            }

            Text {
                objectName: "siteAddress"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.site.serverUrl
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: FontSize.body
            }
        }
    }

    Menu {
        id: menu

        objectName: "siteMenu"
        BackKey.onPressed: menu.close()
        // A menu closed with Back hands the focus to the window itself, where no key goes
        // anywhere: the card takes it back. An entry's sheet or dialog keeps what it took.
        onClosed: {
            const focused = card.Window.activeFocusItem
            if (card.visible && (!focused || focused === card.Window.contentItem))
                card.forceActiveFocus()
        }
        background: Rectangle {
            implicitWidth: 360
            radius: 12
            color: "#1f2633"
        }

        MenuItem {
            objectName: "editEntry"
            text: qsTr("modify")
            contentItem: MenuEntryLabel { symbol: "pencil"; text: parent.text }
            Accessible.name: qsTr("修改站点")
            Accessible.description: qsTr("打开编辑界面修改站点信息")
            onTriggered: card.edit()
            Keys.onReturnPressed: card.edit()
            Keys.onEnterPressed: card.edit()
        }

        MenuItem {
            objectName: "deleteEntry"
            enabled: card.canDelete
            visible: card.canDelete
            height: visible ? implicitHeight : 0
            text: qsTr("delete")
            contentItem: MenuEntryLabel { symbol: "trash"; text: parent.text; color: SystemColor.red }
            Accessible.name: qsTr("delete_site")
            Accessible.description: qsTr("删除此站点，需要确认")
            onTriggered: card.remove()
            Keys.onReturnPressed: card.remove()
            Keys.onEnterPressed: card.remove()
        }
    }
}
