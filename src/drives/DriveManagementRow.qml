import QtQuick
import Orvane.Components
import Orvane.Shell

// One drive on the management page: its kind badge, its remark ("未命名云盘" when empty) with
// "当前使用" on the current drive, its kind, and the edit and delete buttons. The remote
// moves between the two buttons with Left and Right; the row remembers the one it was on.
FocusScope {
    id: row

    property string remark
    property string kindLabel
    property string symbol
    property color kindColor: "gray"
    property bool isCurrentDrive: false
    readonly property alias editButton: editButton
    readonly property alias deleteButton: deleteButton

    signal edit()
    signal remove()

    implicitHeight: 120
    Accessible.name: nameText.text

    component RoundAction: TVButton {
        id: action

        property string symbol
        property color tint

        padding: 0
        Accessible.name: symbol

        contentItem: Item {
            SymbolImage {
                anchors.centerIn: parent
                name: action.symbol
                size: 32
                color: action.tint
            }
        }

        background: Item {
            implicitWidth: 72
            implicitHeight: 72

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(action.tint.r, action.tint.g, action.tint.b, action.activeFocus ? 0.3 : 0.12)
            }

            FocusRing {
                objectName: "focusRing"
                anchors.fill: parent
                anchors.margins: -6
                radius: width / 2
                shown: action.activeFocus
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(1, 1, 1, row.activeFocus ? 0.08 : 0)
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: actions.left
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 24

        Rectangle {
            objectName: "kindBadge"
            width: 80
            height: 80
            radius: 18
            color: Qt.rgba(row.kindColor.r, row.kindColor.g, row.kindColor.b, 0.15)

            SymbolImage {
                anchors.centerIn: parent
                name: row.symbol
                size: 40
                color: row.kindColor
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 80 - parent.spacing
            spacing: 8

            Row {
                width: parent.width
                spacing: 16

                Text {
                    id: nameText

                    objectName: "driveName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - (currentBadge.visible ? currentBadge.width + 16 : 0))
                    text: row.remark !== "" ? row.remark : qsTr("未命名云盘")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.title + 2
                    font.weight: Font.Medium
                    color: "white"
                }

                Rectangle {
                    id: currentBadge

                    objectName: "currentBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.isCurrentDrive
                    width: badgeText.implicitWidth + 28
                    height: badgeText.implicitHeight + 10
                    radius: height / 2
                    color: "#0A84FF"

                    Text {
                        id: badgeText

                        anchors.centerIn: parent
                        text: qsTr("当前使用")
                        textFormat: Text.PlainText
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.caption + 2
                        font.weight: Font.Medium
                        color: "white"
                    }
                }
            }

            Text {
                objectName: "kindLabel"
                text: row.kindLabel === "未知类型" ? qsTranslate("Orvane", row.kindLabel) : row.kindLabel
                textFormat: Text.PlainText
                font.family: ThemeFont.family
                font.pixelSize: FontSize.body + 2
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
    }

    Row {
        id: actions

        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 28

        RoundAction {
            id: editButton

            objectName: "editButton"
            symbol: "pencil"
            tint: "#0A84FF"
            focus: true
            Accessible.name: qsTr("编辑备注")
            onClicked: row.edit()
            Keys.onRightPressed: deleteButton.forceActiveFocus()
        }

        RoundAction {
            id: deleteButton

            objectName: "deleteButton"
            symbol: "trash"
            tint: SystemColor.red
            Accessible.name: qsTr("delete")
            onClicked: row.remove()
            Keys.onLeftPressed: editButton.forceActiveFocus()
        }
    }
}
