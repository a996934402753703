import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Drives
import Orvane.Shell

// The drive management sheet: every stored drive with its kind, the current one marked; a
// drive's remark edited, or the drive deleted after a question. Cancel and done close it.
//
// Keys: Left and Right move along the header and within a row; Down from the header enters
// the rows, Up from the first row returns. An alert takes the focus (Back cancels it) and
// gives it back to the row's button.
FocusScope {
    id: page

    objectName: "driveManagementPage"

    property DriveManagementList drives: DriveManagementList {}
    readonly property alias list: list
    readonly property alias cancelButton: cancelButton
    readonly property alias doneButton: doneButton
    readonly property bool alertOpen: editAlert.active || deleteAlert.active
    // The button an alert gives the focus back to.
    property Item focusBefore: null
    property int returnIndex: 0

    signal dismissed()

    implicitWidth: 1200
    implicitHeight: 720

    function enterRows() {
        if (list.count === 0)
            return false
        if (list.currentIndex < 0)
            list.currentIndex = 0
        list.forceActiveFocus()
        return true
    }

    function openAlert() {
        page.focusBefore = page.Window.activeFocusItem
        page.returnIndex = list.currentIndex
    }

    // A save or a delete rebuilds the rows: the focus goes to the same place in the list.
    function closeAlert() {
        const item = page.focusBefore
        page.focusBefore = null
        Qt.callLater(() => {
            if (item && item.visible) {
                item.forceActiveFocus()
                return
            }
            list.currentIndex = Math.min(page.returnIndex, list.count - 1)
            if (!page.enterRows())
                doneButton.forceActiveFocus()
        })
    }

    Component.onCompleted: if (!enterRows()) doneButton.forceActiveFocus()

    Column {
        anchors.fill: parent

        Item {
            width: parent.width
            height: 112

            DriveButton {
                id: cancelButton

                objectName: "cancelButton"
                anchors.left: parent.left
                anchors.leftMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("cancel")
                textColor: "#409CFF"
                onClicked: page.dismissed()
                Keys.onRightPressed: doneButton.forceActiveFocus()
                Keys.onDownPressed: event => event.accepted = page.enterRows()
            }

            Text {
                objectName: "managementTitle"
                anchors.centerIn: parent
                text: qsTr("cloud_drive_management")
                textFormat: Text.PlainText
                font.family: ThemeFont.family
                font.pixelSize: 36
                font.weight: Font.DemiBold
                color: "white"
            }

            DriveButton {
                id: doneButton

                objectName: "doneButton"
                anchors.right: parent.right
                anchors.rightMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("done")
                textColor: "#409CFF"
                bold: true
                onClicked: page.dismissed()
                Keys.onLeftPressed: cancelButton.forceActiveFocus()
                Keys.onDownPressed: event => event.accepted = page.enterRows()
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.2)
        }

        Item {
            width: parent.width
            height: parent.height - 113

            ListView {
                id: list

                objectName: "managementList"
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                topMargin: 12
                bottomMargin: 12
                visible: count > 0
                clip: true
                model: page.drives
                keyNavigationEnabled: false
                highlightMoveDuration: 200
                highlightRangeMode: ListView.ApplyRange
                preferredHighlightBegin: 24
                preferredHighlightEnd: height - 24
                boundsBehavior: Flickable.StopAtBounds

                Keys.onUpPressed: event => {
                    if (currentIndex > 0)
                        decrementCurrentIndex()
                    else
                        doneButton.forceActiveFocus()
                    event.accepted = true
                }
                Keys.onDownPressed: event => {
                    if (currentIndex < count - 1)
                        incrementCurrentIndex()
                    event.accepted = true
                }

                ScrollIndicator.vertical: ScrollIndicator {}

                delegate: FocusScope {
                    id: cell

                    required property int index
                    required property var model

                    width: ListView.view.width
                    height: rowItem.implicitHeight + 1
                    focus: ListView.isCurrentItem

                    DriveManagementRow {
                        id: rowItem

                        objectName: "managementRow"
                        width: parent.width
                        focus: true
                        remark: cell.model.remark
                        kindLabel: cell.model.kindLabel
                        symbol: cell.model.symbol
                        kindColor: SystemColor[cell.model.kindColor]
                        isCurrentDrive: cell.model.isCurrentDrive
                        onEdit: {
                            page.openAlert()
                            page.drives.edit(cell.index)
                        }
                        onRemove: {
                            page.openAlert()
                            page.drives.askToDelete(cell.index)
                        }
                    }

                    // Between rows only: none under the last.
                    Rectangle {
                        objectName: "rowDivider"
                        visible: cell.index < list.count - 1
                        x: 60
                        anchors.bottom: parent.bottom
                        width: parent.width - 60
                        height: 1
                        color: Qt.rgba(1, 1, 1, 0.15)
                    }
                }
            }

            Column {
                objectName: "emptyState"
                anchors.centerIn: parent
                visible: list.count === 0
                spacing: 24

                SymbolImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "externaldrive"
                    size: 96
                    color: Qt.rgba(1, 1, 1, 0.6)
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("暂无云盘")
                    textFormat: Text.PlainText
                    font.family: ThemeFont.family
                    font.pixelSize: 36
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.6)
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("返回主页面添加你的第一个云盘")
                    textFormat: Text.PlainText
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.title
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }
    }

    // The frame of both alerts: a title, a message, what lies between, and two buttons.
    component AlertBox: FocusScope {
        id: box

        property string title
        property string message
        default property alias middle: middleColumn.data
        property alias buttons: buttonRow.data

        signal cancelled()

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
                box.cancelled()
                event.accepted = true
            } else if (event.key >= Qt.Key_Left && event.key <= Qt.Key_Down) {
                // The alert keeps the focus until it is answered.
                event.accepted = true
            }
        }

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.6)

            MouseArea {
                anchors.fill: parent
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 900
            height: content.implicitHeight + 96
            radius: 24
            color: "#1f2633"

            Column {
                id: content

                anchors.centerIn: parent
                width: parent.width - 96
                spacing: 28

                Text {
                    objectName: "alertTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: box.title
                    textFormat: Text.PlainText
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.title + 4
                    font.weight: Font.DemiBold
                    color: "white"
                }

                Text {
                    objectName: "alertMessage"
                    width: parent.width
                    visible: text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    text: box.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.headline
                    color: Qt.rgba(1, 1, 1, 0.8)
                }

                Column {
                    id: middleColumn

                    width: parent.width
                }

                Row {
                    id: buttonRow

                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 40
                }
            }
        }
    }

    Loader {
        id: editAlert

        objectName: "editAlert"
        anchors.fill: parent
        z: 10
        active: page.drives.editing
        onLoaded: item.forceActiveFocus()
        onActiveChanged: if (!active) page.closeAlert()

        sourceComponent: AlertBox {
            title: qsTr("编辑备注")
            message: qsTr("为云盘设置一个便于识别的备注名称")
            onCancelled: page.drives.cancelEdit()

            FormField {
                id: remarkField

                objectName: "editRemarkField"
                width: parent.width
                focus: true
                title: ""
                placeholder: qsTr("note")
                icon: "tag"
                text: page.drives.editingRemark
                onTextChanged: page.drives.editingRemark = text
                Keys.onDownPressed: event => {
                    saveButton.forceActiveFocus()
                    event.accepted = true
                }
            }

            buttons: [
                DriveButton {
                    id: cancelEditButton

                    objectName: "cancelEditButton"
                    text: qsTr("cancel")
                    onClicked: page.drives.cancelEdit()
                    Keys.onRightPressed: saveButton.forceActiveFocus()
                    Keys.onUpPressed: remarkField.forceActiveFocus()
                },
                DriveButton {
                    id: saveButton

                    objectName: "saveButton"
                    text: qsTr("save")
                    bold: true
                    onClicked: page.drives.saveEdit()
                    Keys.onLeftPressed: cancelEditButton.forceActiveFocus()
                    Keys.onUpPressed: remarkField.forceActiveFocus()
                }
            ]
        }
    }

    Loader {
        id: deleteAlert

        objectName: "deleteAlert"
        anchors.fill: parent
        z: 10
        active: page.drives.showingDeleteAlert
        onLoaded: item.forceActiveFocus()
        onActiveChanged: if (!active) page.closeAlert()

        sourceComponent: AlertBox {
            title: qsTr("删除云盘")
            message: page.drives.hasDriveToDelete
                     ? qsTr("确定要删除云盘 \"%1\" 吗？此操作无法撤销。").arg(page.drives.deleteRemark) : ""
            onCancelled: page.drives.cancelDelete()

            buttons: [
                // Cancel holds the focus first: a stray Enter deletes nothing.
                DriveButton {
                    id: cancelDeleteButton

                    objectName: "cancelDeleteButton"
                    focus: true
                    text: qsTr("cancel")
                    onClicked: page.drives.cancelDelete()
                    Keys.onRightPressed: confirmDeleteButton.forceActiveFocus()
                },
                DriveButton {
                    id: confirmDeleteButton

                    objectName: "confirmDeleteButton"
                    symbol: "trash"
                    symbolColor: SystemColor.red
                    text: qsTr("delete")
                    onClicked: page.drives.confirmDelete()
                    Keys.onLeftPressed: cancelDeleteButton.forceActiveFocus()
                }
            ]
        }
    }
}
