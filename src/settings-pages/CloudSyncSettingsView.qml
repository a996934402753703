import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Orvane.Components
import Orvane.Server
import Orvane.Shell
import Orvane.Settings

// The backup method, backup and restore of the site list by that method, and the reset of
// the app's data. The chosen method is stored at once; the WebDAV form is page state only
// and nothing in it is kept or sent. Back closes a dialog before the page.
SettingsForm {
    id: page

    objectName: "cloudSyncSettingsView"
    title: qsTr("同步数据")

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme

    property bool showDeleteConfirmation: false
    property bool showResult: false
    property string lastOpMessage
    property string server
    property string username
    property string password
    property bool showPassword: false

    // The store's enumeration reaches QML as case numbers, in declaration order.
    readonly property var method: ({ icloud: 0, webdav: 1, file: 2 })
    readonly property int syncType: CloudSyncSettings.defaultSyncType
    readonly property var notes: ({
        [page.method.icloud]: [QT_TRANSLATE_NOOP("Orvane", "本机: 备份保存在这台设备上"),
                                QT_TRANSLATE_NOOP("Orvane", "保存在本机 Orvane 的数据文件夹 (~/.local/share/orvane) 中，不需要账户，也不需要网络连接")],
        [page.method.webdav]: [QT_TRANSLATE_NOOP("Orvane", "WebDav: 简单、通用"), QT_TRANSLATE_NOOP("Orvane", "WebDav可方便在不同平台间进行同步，请确保服务提供商安全可靠")],
        [page.method.file]: [QT_TRANSLATE_NOOP("Orvane", "本地文件: 直接备份同步到本地文件"), QT_TRANSLATE_NOOP("Orvane", "方便快捷，不需要登录同一个账户，也不需要网络连接")]
    })
    readonly property var note: notes[syncType] ?? notes[page.method.icloud]
    // Where the remote goes back to when a dialog closes.
    property Item dialogOpener: null

    function showMessage(message) {
        lastOpMessage = message
        dialogOpener = page.Window.activeFocusItem
        showResult = true
    }

    function closeResult() {
        showResult = false
        if (dialogOpener)
            dialogOpener.forceActiveFocus()
    }

    function closeConfirmation() {
        showDeleteConfirmation = false
        resetButton.forceActiveFocus()
    }

    function backup() {
        if (syncType === method.file)
            actions.backupToFile()
        else
            actions.backupToCloud()
    }

    function restore() {
        if (syncType === method.file)
            restorePicker.open()
        else
            actions.restoreFromCloud()
    }

    // Up and Down inside a WebDAV field move through the form like any other row.
    function moveFrom(step) {
        move(step > 0 ? Qt.Key_Down : Qt.Key_Up)
    }

    CloudSyncActions {
        id: actions

        onFinished: message => page.showMessage(message)
    }

    component NoteText: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: FontSize.headline
        font.family: ThemeFont.family
    }

    SettingsSection {
        header: qsTr("站点备份")
        headerFamily: ThemeFont.family

        SettingsPicker {
            objectName: "syncTypePicker"
            title: qsTr("备份方式")
            items: [{ text: qsTr("iCloud"), value: page.method.icloud }, { text: qsTr("WebDav"), value: page.method.webdav },
                    { text: qsTr("file"), value: page.method.file }]
            currentValue: page.syncType
            onChosen: value => CloudSyncSettings.defaultSyncType = value
        }

        Column {
            objectName: "methodNote"
            x: 24
            width: parent.width - 48
            topPadding: 8
            bottomPadding: 8
            spacing: 8

            readonly property string title: titleText.text

            NoteText {
                id: titleText

                text: qsTranslate("Orvane", page.note[0])
            }
            NoteText {
                text: qsTranslate("Orvane", page.note[1])
                opacity: 0.6
            }
        }
    }

    SettingsSection {
        header: qsTr("备份还原")
        headerFamily: ThemeFont.family

        Row {
            objectName: "backupButtons"
            x: 3
            visible: page.syncType !== page.method.webdav
            topPadding: 8
            bottomPadding: 8
            spacing: 24

            SettingsBorderedButton {
                objectName: "backupButton"
                label: qsTr("backup")
                onClicked: page.backup()
            }
            SettingsBorderedButton {
                objectName: "restoreButton"
                label: qsTr("restore")
                onClicked: page.restore()
            }
        }

        Column {
            objectName: "webdavForm"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 48, 900)
            visible: page.syncType === page.method.webdav
            // Tight enough that Reset below stays on the stage without scrolling.
            topPadding: 8
            bottomPadding: 8
            spacing: 8

            LoginFieldRow {
                id: serverRow

                objectName: "webdavServerRow"
                readonly property bool settingsRow: true
                icon: "server.rack"
                placeholderText: "https://dav.example.com/remote.php/dav"
                input.inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                onTextChanged: page.server = text
                onNavigate: step => page.moveFrom(step)
            }

            LoginFieldRow {
                objectName: "webdavUsernameRow"
                readonly property bool settingsRow: true
                icon: "person.circle"
                placeholderText: qsTr("guest")
                input.inputMethodHints: Qt.ImhNoAutoUppercase
                onTextChanged: page.username = text
                onNavigate: step => page.moveFrom(step)

                // It has no action yet, so it is drawn faded and the remote never lands on it.
                Item {
                    width: 28
                    height: parent.height
                    opacity: 0.4

                    SymbolImage {
                        anchors.centerIn: parent
                        name: "chevron.down"
                        size: 24
                        color: "gray"
                    }
                }
            }

            LoginFieldRow {
                id: passwordRow

                objectName: "webdavPasswordRow"
                readonly property bool settingsRow: true
                icon: "lock.circle"
                placeholderText: qsTr("enter_password")
                echoMode: page.showPassword ? TextInput.Normal : TextInput.Password
                input.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                onTextChanged: page.password = text
                trailingFocus: revealButton
                onNavigate: step => page.moveFrom(step)

                FocusScope {
                    id: revealButton

                    objectName: "revealPasswordButton"
                    width: 44
                    height: parent.height

                    SymbolImage {
                        anchors.centerIn: parent
                        name: page.showPassword ? "eye" : "eye.slash"
                        size: 28
                        color: "gray"
                    }

                    FocusRing {
                        anchors.centerIn: parent
                        width: parent.width
                        height: width
                        shown: revealButton.activeFocus
                    }

                    Keys.onReturnPressed: page.showPassword = !page.showPassword
                    Keys.onEnterPressed: page.showPassword = !page.showPassword
                    Keys.onLeftPressed: passwordRow.input.forceActiveFocus()

                    Accessible.role: Accessible.Button
                    Accessible.name: page.showPassword ? "eye" : "eye.slash"
                }
            }

            // The WebDAV drive comes later: its buttons are drawn but do nothing yet.
            Row {
                topPadding: 3
                bottomPadding: 3
                spacing: 24

                SettingsBorderedButton {
                    objectName: "webdavBackupButton"
                    enabled: false
                    label: qsTr("backup")
                }
                SettingsBorderedButton {
                    objectName: "webdavRestoreButton"
                    enabled: false
                    label: qsTr("restore")
                }
            }
        }
    }

    SettingsSection {
        header: qsTr("应用数据")
        headerFamily: ThemeFont.family

        SettingsButtonRow {
            id: resetButton

            objectName: "resetButton"
            label: qsTr("reset")
            onClicked: page.showDeleteConfirmation = true
        }
    }

    FileDialog {
        id: restorePicker

        objectName: "restoreFileDialog"
        // The page may be made before it is placed in its window.
        parentWindow: page.Window.window
        title: qsTr("restore")
        currentFolder: actions.backupFolder
        nameFilters: ["JSON (*.json)"]
        onAccepted: actions.restoreFromFile(selectedFile)
    }

    Loader {
        objectName: "resetConfirmationLoader"
        parent: page
        anchors.fill: parent
        active: page.showDeleteConfirmation
        z: 10
        onLoaded: item.focusInitial()

        sourceComponent: SettingsAlert {
            objectName: "resetConfirmation"
            title: qsTr("确认重置")
            message: qsTr("您确定要重置应用数据吗？此操作不可恢复.")
            buttons: [{ text: qsTr("cancel"), role: "cancel" }, { text: qsTr("reset"), role: "destructive" }]
            initialIndex: 0
            onDismissed: page.closeConfirmation()
            onChosen: index => {
                page.closeConfirmation()
                if (index === 1)
                    actions.reset()
            }
        }
    }

    Loader {
        objectName: "resultLoader"
        parent: page
        anchors.fill: parent
        active: page.showResult
        z: 11
        onLoaded: item.focusInitial()

        sourceComponent: SettingsAlert {
            objectName: "resultDialog"
            title: qsTr("操作结果")
            message: page.lastOpMessage
            buttons: [{ text: qsTr("confirm"), role: "cancel" }]
            onDismissed: page.closeResult()
            onChosen: page.closeResult()
        }
    }
}
