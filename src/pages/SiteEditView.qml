import QtQuick
import Orvane.Components
import Orvane.Pages
import Orvane.Server
import Orvane.Shell

// The sheet in which the viewer changes one site: its name, server address, user name and
// password, under the badge of its type. Up and Down walk Cancel, the four fields and Save;
// Enter in a field moves on. The editor closes the sheet itself after a save; Cancel and
// Back close it without one.
FocusScope {
    id: sheet

    objectName: "siteEditView"

    required property SiteEditState editor
    property bool showPassword: false
    // Stage points per point of the sheet's design, as on the sign-in form.
    readonly property real unit: 2
    readonly property string shownError: editor.errorMessage === "" ? "" : qsTranslate("Orvane", editor.errorMessage)
    readonly property bool canSave: editor.serverUrl !== "" && editor.username !== "" && !editor.isSaving

    signal cancel()

    width: 1920
    height: 1080

    function rows() {
        return [cancelButton, nameRow, serverRow, usernameRow, passwordRow, saveButton]
    }

    function move(from, step) {
        const all = rows()
        let at = all.indexOf(from)
        if (at < 0)
            at = all.findIndex(row => row.activeFocus)
        const target = all[at + step]
        if (target)
            target.forceActiveFocus()
    }

    function save() {
        if (canSave)
            editor.saveSite()
    }

    // Red around the field whose label the message names.
    function flags(labelKey) {
        return shownError !== "" && shownError.indexOf(qsTranslate("Orvane", labelKey)) >= 0
    }

    Component.onCompleted: nameRow.forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            sheet.cancel()
            event.accepted = true
        } else if (event.key >= Qt.Key_Left && event.key <= Qt.Key_Down) {
            // The sheet keeps the focus: arrows past its edge must not reach the tab bar.
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#10141c"
    }

    LoginBackdrop {
        anchors.fill: parent
    }

    TVToolbarButton {
        id: cancelButton

        objectName: "cancelButton"
        x: 80
        y: 60
        text: qsTr("cancel")
        onClicked: sheet.cancel()
        Keys.onDownPressed: sheet.move(cancelButton, 1)
        Accessible.name: qsTr("cancel")
        Accessible.description: qsTr("取消编辑并关闭窗口")
    }

    component OutlinedRow: LoginFieldRow {
        id: outlined

        property bool flagged: false
        // Held by a property, not among the children, which the row lays out after its field.
        readonly property Rectangle outline: Rectangle {
            objectName: "outline"
            parent: outlined
            anchors.fill: parent
            radius: 8 * outlined.unit
            color: "transparent"
            border.width: 1 * outlined.unit
            border.color: outlined.flagged ? "red" : "transparent"
        }
    }

    Column {
        anchors.centerIn: parent
        width: 440 * sheet.unit
        spacing: 8 * sheet.unit
        topPadding: 28 * sheet.unit
        bottomPadding: 28 * sheet.unit

        Column {
            width: parent.width
            spacing: 12 * sheet.unit

            SiteTypeDisplaySelector {
                objectName: "siteTypeDisplay"
                width: parent.width
                unit: sheet.unit
                siteType: sheet.editor.siteType
            }

            Text {
                objectName: "editTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("edit_site")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20 * sheet.unit
                font.weight: Font.DemiBold
                font.family: ThemeFont.family
            }
        }

        Column {
            width: parent.width
            spacing: 8 * sheet.unit

            LoginFieldRow {
                id: nameRow

                objectName: "nameRow"
                unit: sheet.unit
                icon: "tag"
                placeholderText: qsTr("site_name_optional")
                text: sheet.editor.siteName
                onTextChanged: sheet.editor.siteName = text
                onNavigate: step => sheet.move(nameRow, step)
                Accessible.name: qsTr("site_name")
                Accessible.description: qsTr("enter_custom_site_name_optional")
            }

            OutlinedRow {
                id: serverRow

                objectName: "serverRow"
                unit: sheet.unit
                icon: "server.rack"
                placeholderText: qsTr("http://example.com:8096/")
                flagged: sheet.flags("server_address")
                input.inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                text: sheet.editor.serverUrl
                onTextChanged: sheet.editor.serverUrl = text
                onNavigate: step => sheet.move(serverRow, step)
                Accessible.name: qsTr("server_address")
                Accessible.description: qsTr("enter_complete_server_url_required")
            }

            OutlinedRow {
                id: usernameRow

                objectName: "usernameRow"
                unit: sheet.unit
                icon: "person.circle"
                placeholderText: qsTr("username")
                flagged: sheet.flags("username")
                input.inputMethodHints: Qt.ImhNoAutoUppercase
                text: sheet.editor.username
                onTextChanged: sheet.editor.username = text
                onNavigate: step => sheet.move(usernameRow, step)
                Accessible.name: qsTr("username")
                Accessible.description: qsTr("enter_login_username_required")
            }

            LoginFieldRow {
                id: passwordRow

                objectName: "passwordRow"
                unit: sheet.unit
                icon: "lock.circle"
                placeholderText: qsTr("enter_password")
                echoMode: sheet.showPassword ? TextInput.Normal : TextInput.Password
                input.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                text: sheet.editor.password
                onTextChanged: sheet.editor.password = text
                trailingFocus: revealButton
                onNavigate: step => sheet.move(passwordRow, step)
                Accessible.name: qsTr("password")
                Accessible.description: qsTr("enter_login_password_optional")

                FocusScope {
                    id: revealButton

                    objectName: "revealPasswordButton"
                    width: 22 * sheet.unit
                    height: parent.height

                    SymbolImage {
                        objectName: "revealIcon"
                        anchors.centerIn: parent
                        name: sheet.showPassword ? "eye" : "eye.slash"
                        size: 14 * sheet.unit
                        color: "gray"
                    }

                    FocusRing {
                        anchors.centerIn: parent
                        width: parent.width
                        height: width
                        shown: revealButton.activeFocus
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: sheet.showPassword = !sheet.showPassword
                    }

                    Keys.onReturnPressed: sheet.showPassword = !sheet.showPassword
                    Keys.onEnterPressed: sheet.showPassword = !sheet.showPassword
                    Keys.onLeftPressed: passwordRow.input.forceActiveFocus()
                    Keys.onUpPressed: sheet.move(passwordRow, -1)
                    Keys.onDownPressed: sheet.move(passwordRow, 1)

                    Accessible.role: Accessible.Button
                    Accessible.name: (sheet.showPassword ? qsTr("hide_password") : qsTr("show_password"))
                }
            }
        }

        Text {
            objectName: "errorText"
            visible: sheet.shownError !== ""
            width: parent.width
            leftPadding: 8 * sheet.unit
            rightPadding: 8 * sheet.unit
            text: sheet.shownError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "red"
            font.pixelSize: 13 * sheet.unit
            font.family: ThemeFont.family
            Accessible.name: qsTr("error_message")
            Accessible.description: sheet.shownError
        }

        LoginActionButton {
            id: saveButton

            objectName: "saveButton"
            unit: sheet.unit
            readonly property bool isEnabled: sheet.canSave
            isBlue: sheet.editor.serverUrl !== "" && sheet.editor.username !== ""
            busy: sheet.editor.isSaving
            text: (sheet.editor.isSaving ? qsTr("saving_ellipsis") : qsTr("save"))
            onClicked: sheet.save()
            Keys.onUpPressed: sheet.move(saveButton, -1)
            Accessible.name: qsTr("save")
            Accessible.description: sheet.editor.isSaving ? qsTr("正在保存站点信息") : qsTr("保存站点修改")
        }
    }
}
