import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.IPTV
import Orvane.Shell

// The sheet that edits one stored source: its name and address, starting from what is
// stored, and under them whether the two would be accepted (the model's own check, again at
// every change). "save" applies them, and is offered only while they would be; "cancel" or
// Back leaves everything as stored. What was typed stays while a save fails.
//
// Keys: Up and Down walk the toolbar and the two fields; Left and Right the toolbar's
// buttons; Enter presses; Back closes the sheet.
FocusScope {
    id: sheet

    objectName: "editDataSourceView"

    required property DataSourceManagementViewModel model
    readonly property alias nameField: nameField
    readonly property alias urlField: urlField
    readonly property string problem: sheet.model.validateSource(nameField.text, urlField.text)

    function move(step) {
        const all = [toolbar, nameField, urlField]
        const at = all.findIndex(item => item.activeFocus)
        const next = at + step
        if (at < 0 || next < 0 || next >= all.length)
            return false
        return all[next] === toolbar ? toolbar.enter() : (all[next].forceActiveFocus(), true)
    }

    Keys.onUpPressed: event => event.accepted = move(-1)
    Keys.onDownPressed: event => event.accepted = move(1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            sheet.model.cancelEditing()
        }
    }
    onActiveFocusChanged: if (activeFocus && Window.activeFocusItem === sheet) nameField.forceActiveFocus()

    // "save" goes grey while the change is saved: the remote waits on "cancel", and the
    // line under the fields says the save is under way.
    FocusKeptInView {
        scope: sheet
        land: () => cancelButton.forceActiveFocus()
        explanation: validationMark
    }

    // The fields start from what is stored and then hold what is typed. An edit of the same
    // source that lands while the sheet is open (started from an earlier sheet) changes what
    // is stored: a field not typed in follows, so that saving does not put the old value back.
    property string storedName
    property string storedUrl

    function follow() {
        if (nameField.text === sheet.storedName)
            nameField.text = sheet.model.editingName
        if (urlField.text === sheet.storedUrl)
            urlField.text = sheet.model.editingUrl
        sheet.storedName = sheet.model.editingName
        sheet.storedUrl = sheet.model.editingUrl
    }

    Component.onCompleted: follow()

    Connections {
        target: sheet.model

        function onEditingChanged() {
            if (sheet.model.editingSourceId !== "")
                sheet.follow()
        }
    }

    component SectionTitle: Text {
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 24
        font.weight: Font.Medium
    }

    IPTVSheetPanel {
        title: qsTr("编辑数据源")

        toolbar: TVToolbarRow {
            id: toolbar

            objectName: "editToolbar"
            spacing: 24

            TVToolbarButton {
                id: cancelButton

                objectName: "cancelButton"
                text: qsTr("cancel")
                onClicked: sheet.model.cancelEditing()
            }
            TVToolbarButton {
                objectName: "saveButton"
                symbol: "checkmark.circle"
                text: qsTr("save")
                enabled: sheet.problem === "" && !sheet.model.isUpdating
                opacity: enabled ? 1 : 0.4
                onClicked: sheet.model.startUpdate(nameField.text, urlField.text)
            }
        }

        SectionTitle {
            text: qsTr("数据源信息")
        }

        Column {
            width: parent.width
            spacing: 12

            IPTVFieldHeading {
                symbol: "tag"
                text: qsTr("note")
            }
            IPTVTextField {
                id: nameField

                objectName: "nameField"
                focus: true
                placeholderText: qsTr("name")
            }
        }

        Column {
            width: parent.width
            spacing: 12

            IPTVFieldHeading {
                symbol: "link"
                text: qsTr("link")
            }
            IPTVTextField {
                id: urlField

                objectName: "urlField"
                placeholderText: qsTr("URL")
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            }
        }

        SectionTitle {
            text: qsTr("验证")
        }

        Row {
            id: validationMark

            objectName: "validationMark"
            spacing: 12

            readonly property color tint: sheet.problem === "" ? "#34C759" : "#FF453A"

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: sheet.problem === "" ? "checkmark.circle" : "exclamationmark.triangle"
                size: 32
                color: parent.tint
            }
            Text {
                objectName: "validationText"
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.problem === "" ? qsTr("输入有效") : sheet.problem
                textFormat: Text.PlainText
                color: parent.tint
                font.pixelSize: 26
            }

            RotatingIndicator {
                anchors.verticalCenter: parent.verticalCenter
                size: 32
                visible: sheet.model.isUpdating
            }
            Text {
                objectName: "savingText"
                anchors.verticalCenter: parent.verticalCenter
                visible: sheet.model.isUpdating
                text: qsTranslate("Orvane", "saving_ellipsis")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 26
            }
        }
    }
}
