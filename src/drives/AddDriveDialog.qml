import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Drives
import Orvane.Shell

// The add-drive dialog: the kind of drive, a remark and, for WebDAV and Alist, the server
// address and credentials. Confirm checks WebDAV and Alist credentials with the server and
// closes once the drive is added; for OneDrive it opens the sign-in in the browser and closes.
//
// A build without a OneDrive application id offers no OneDrive.
//
// Keys: Up and Down walk the kinds, the fields and the confirm button; Left and Right move
// between the kinds, Enter chooses one. A refused check shows one line under the button that
// says why (no answer, not found, the credentials refused, ...) and keeps what was typed.
FocusScope {
    id: dialog

    objectName: "addDriveDialog"

    property AddDriveForm form: AddDriveForm {}
    readonly property alias typeRow: typeRow
    readonly property alias remarkField: remarkField
    readonly property alias serverField: serverField
    readonly property alias usernameField: usernameField
    readonly property alias passwordField: passwordField
    readonly property alias confirmButton: confirmButton
    // The confirm button with the line under it: what must be in view while the button is.
    readonly property alias confirmArea: confirmArea

    // The titles stand left of their fields, so the whole form with the WebDAV and Alist
    // fields fits a sheet under the tab bar: the confirm button is on screen from the start.
    readonly property real fieldTitleWidth: 240

    signal dismissed()

    implicitWidth: 1080
    implicitHeight: column.implicitHeight

    Connections {
        target: dialog.form

        function onDismissRequested() {
            dialog.dismissed()
        }
    }

    function rows() {
        return [typeRow, remarkField, serverField, usernameField, passwordField, confirmButton]
    }

    function move(step) {
        const all = rows().filter(item => item.visible && item.enabled)
        const at = all.findIndex(item => item.activeFocus)
        const next = all[at + step]
        if (at < 0 || !next)
            return false
        if (next === typeRow)
            typeRow.enter()
        else
            next.forceActiveFocus()
        return true
    }

    Keys.onUpPressed: event => event.accepted = move(-1)
    Keys.onDownPressed: event => event.accepted = move(1)

    Column {
        id: column

        width: parent.width
        spacing: 16

        Text {
            objectName: "dialogTitle"
            text: qsTr("add_cloud_drive")
            textFormat: Text.PlainText
            font.family: ThemeFont.family
            font.pixelSize: 36
            font.weight: Font.DemiBold
            color: "white"
        }

        Column {
            width: parent.width
            spacing: 14

            Text {
                text: qsTr("cloud_drive_type")
                textFormat: Text.PlainText
                font.family: ThemeFont.family
                font.pixelSize: FontSize.body + 2
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.7)
            }

            // The kinds: the remote lands on the kind chosen.
            FocusScope {
                id: typeRow

                objectName: "typeRow"
                width: tiles.implicitWidth
                height: tiles.implicitHeight
                focus: true

                // The tiles in order (the Repeater sits among the Row's children too).
                function tileList() {
                    const list = []
                    for (let i = 0; i < tiles.children.length; ++i)
                        if (tiles.children[i].type !== undefined)
                            list.push(tiles.children[i])
                    return list
                }

                function enter() {
                    const list = tileList()
                    const chosen = list.find(tile => tile.isSelected)
                    ;(chosen ?? list[0]).forceActiveFocus()
                }

                function moveAlong(step) {
                    const list = tileList()
                    const at = list.findIndex(tile => tile.activeFocus)
                    const next = list[at + step]
                    if (at < 0 || !next)
                        return false
                    next.forceActiveFocus()
                    return true
                }

                Keys.onLeftPressed: event => event.accepted = moveAlong(-1)
                Keys.onRightPressed: event => event.accepted = moveAlong(1)

                Row {
                    id: tiles

                    spacing: 28

                    Repeater {
                        model: dialog.form.types

                        DriveTypeButton {
                            required property string modelData
                            objectName: "typeButton" + modelData
                            type: modelData
                            symbol: dialog.form.symbolFor(modelData)
                            isSelected: dialog.form.selectedType === modelData
                            focus: isSelected
                            onClicked: dialog.form.selectedType = modelData
                        }
                    }
                }
            }
        }

        Column {
            width: parent.width
            spacing: 12

            FormField {
                id: remarkField

                objectName: "remarkField"
                width: parent.width
                titleWidth: dialog.fieldTitleWidth
                title: qsTr("note")
                placeholder: qsTr("为这个网盘起个名字（可选）")
                icon: "tag"
                text: dialog.form.remark
                onTextChanged: dialog.form.remark = text
            }

            // Hidden for OneDrive; what was typed stays for the next WebDAV or Alist.
            FormField {
                id: serverField

                objectName: "serverField"
                width: parent.width
                titleWidth: dialog.fieldTitleWidth
                visible: dialog.form.showsServerFields
                title: qsTr("server_address")
                placeholder: dialog.form.serverPlaceholder
                icon: "link"
                text: dialog.form.serverUrl
                onTextChanged: dialog.form.serverUrl = text
            }

            FormField {
                id: usernameField

                objectName: "usernameField"
                width: parent.width
                titleWidth: dialog.fieldTitleWidth
                visible: dialog.form.showsServerFields
                title: qsTr("username")
                placeholder: qsTr("输入用户名")
                icon: "person"
                text: dialog.form.username
                onTextChanged: dialog.form.username = text
            }

            FormField {
                id: passwordField

                objectName: "passwordField"
                width: parent.width
                titleWidth: dialog.fieldTitleWidth
                visible: dialog.form.showsServerFields
                title: qsTr("password")
                placeholder: qsTr("enter_password")
                icon: "lock"
                isSecure: true
                text: dialog.form.password
                onTextChanged: dialog.form.password = text
            }
        }

        Column {
            id: confirmArea

            width: parent.width
            spacing: 10

            // A press while a check runs does nothing (a second drive would be added); the
            // button keeps the focus meanwhile.
            TVButton {
                id: confirmButton

                objectName: "confirmButton"
                width: parent.width
                opacity: dialog.form.ongoing ? 0.6 : 1
                text: qsTr("add")
                Accessible.name: text
                onClicked: dialog.form.startConfirm()

                contentItem: Item {
                    implicitHeight: 44

                    Text {
                        anchors.centerIn: parent
                        visible: !dialog.form.ongoing
                        text: confirmButton.text
                        textFormat: Text.PlainText
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.title
                        font.weight: Font.Medium
                        color: "white"
                    }

                    Loader {
                        objectName: "checkIndicator"
                        anchors.centerIn: parent
                        active: dialog.form.ongoing
                        sourceComponent: RotatingIndicator {
                            size: 40
                        }
                    }
                }

                background: Item {
                    implicitHeight: 76

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "#0A84FF" }
                            GradientStop { position: 1; color: Qt.rgba(0.04, 0.52, 1, 0.8) }
                        }
                    }

                    FocusRing {
                        objectName: "focusRing"
                        anchors.fill: parent
                        anchors.margins: -6
                        radius: 16
                        shown: confirmButton.activeFocus
                    }
                }
            }

            Text {
                objectName: "failureLine"
                width: parent.width
                visible: dialog.form.failure !== ""
                text: {
                    const form = dialog.form
                    if (form.failure === "")
                        return ""
                    const line = qsTranslate("Orvane", form.failure)
                    return form.failureStatus > 0 ? line.arg(form.failureStatus) : line
                }
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: ThemeFont.family
                font.pixelSize: FontSize.body + 2
                color: "#FF9F0A"
            }
        }
    }
}
