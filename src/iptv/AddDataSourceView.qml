import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.IPTV
import Orvane.Shell

// The sheet that adds a playlist source: a name, an address checked by downloading it, the
// check's outcome under the address, an example entry, and "cancel" and "add" at the top.
// The name is trimmed, and the address completed with "http://" and checked, when editing
// a field finishes (Enter or the focus leaving), not at every key.
//
// Keys: Up and Down walk the toolbar, the fields, paste and the example; Left and Right the
// toolbar's buttons; Back closes the alert, else the sheet.
FocusScope {
    id: sheet

    objectName: "addDataSourceView"

    property AddDataSourceViewModel model: AddDataSourceViewModel {}
    readonly property alias nameField: nameField
    readonly property alias urlField: urlField

    signal dataSourceAdded()
    signal closeRequested()

    Connections {
        target: sheet.model

        function onDataSourceAdded() {
            sheet.dataSourceAdded()
            sheet.closeRequested()
        }
    }

    function rows() {
        return [toolbar, nameField, urlField, pasteButton, exampleButton]
    }

    function move(step) {
        const all = rows()
        let at = all.findIndex(item => item.activeFocus)
        for (let next = at + step; at >= 0 && next >= 0 && next < all.length; next += step) {
            const item = all[next]
            if (item === toolbar ? toolbar.enter() : (item.visible && item.enabled && (item.forceActiveFocus(), true)))
                return true
        }
        return false
    }

    function finishName() {
        sheet.model.name = sheet.model.name.trim()
        nameField.text = sheet.model.name
    }

    function finishUrl() {
        const normalized = sheet.model.normalizeURL(urlField.text)
        urlField.text = normalized
        // A changed address, or one never checked (status none), is checked now.
        if (sheet.model.url !== normalized || sheet.model.validationStatus === 0) {
            sheet.model.url = normalized
            sheet.model.validateInput()
        }
    }

    Keys.onUpPressed: event => event.accepted = move(-1)
    Keys.onDownPressed: event => event.accepted = move(1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            sheet.closeRequested()
        }
    }
    onActiveFocusChanged: if (activeFocus && Window.activeFocusItem === sheet) nameField.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: panel

        anchors.centerIn: parent
        width: 1200
        height: column.implicitHeight + 96
        radius: 28
        color: "#1c1c20"

        Column {
            id: column

            x: 48
            y: 48
            width: parent.width - 96
            spacing: 28

            Item {
                width: parent.width
                height: toolbar.height

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("add_datasource")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 40
                    font.weight: Font.Bold
                }

                TVToolbarRow {
                    id: toolbar

                    objectName: "addToolbar"
                    anchors.right: parent.right
                    spacing: 24

                    TVToolbarButton {
                        objectName: "cancelButton"
                        text: qsTr("cancel")
                        onClicked: sheet.closeRequested()
                    }
                    TVToolbarButton {
                        objectName: "addButton"
                        symbol: sheet.model.isAdding ? "" : "plus.circle"
                        text: qsTr("add")
                        enabled: sheet.model.canAddDataSource
                        opacity: enabled ? 1 : 0.4
                        onClicked: sheet.model.startAdd()
                    }
                }
            }

            component FormField: Column {
                id: field

                property alias text: input.text
                property alias input: input
                property string label
                property string placeholder
                property int hints: Qt.ImhNone

                signal edited()
                signal finished()

                width: parent.width
                spacing: 10

                Text {
                    text: field.label
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 26
                }

                TextField {
                    id: input

                    width: parent.width
                    height: 72
                    focus: true
                    leftPadding: 20
                    rightPadding: 20
                    font.pixelSize: 30
                    color: "white"
                    placeholderText: field.placeholder
                    inputMethodHints: field.hints
                    placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
                    onTextEdited: field.edited()
                    onEditingFinished: field.finished()
                    background: Rectangle {
                        radius: 12
                        color: Qt.rgba(1, 1, 1, input.activeFocus ? 0.18 : 0.1)

                        FocusRing {
                            anchors.fill: parent
                            anchors.margins: -6
                            radius: 16
                            shown: input.activeFocus
                        }
                    }
                }
            }

            FormField {
                id: nameField

                objectName: "nameField"
                label: qsTr("datasource_name")
                placeholder: qsTr("enter_datasource_name")
                onEdited: sheet.model.name = text
                onFinished: sheet.finishName()
            }

            FormField {
                id: urlField

                objectName: "urlField"
                label: qsTr("playlist_url")
                placeholder: qsTr("http://example.com/playlist.m3u")
                hints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                onEdited: sheet.model.url = text
                onFinished: sheet.finishUrl()
            }

            Row {
                objectName: "statusRow"
                spacing: 12
                visible: sheet.model.hasURL && (sheet.model.isValidating || sheet.model.validationMessage !== "")

                RotatingIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 32
                    visible: sheet.model.isValidating
                }
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: sheet.model.statusIconName
                    size: 32
                    color: sheet.model.statusColor
                    visible: !sheet.model.isValidating && sheet.model.statusIconName !== ""
                }
                Text {
                    objectName: "validationMessage"
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.model.validationMessage
                    textFormat: Text.PlainText
                    color: sheet.model.statusColor
                    font.pixelSize: 26
                }
            }

            TVToolbarButton {
                id: pasteButton

                objectName: "pasteButton"
                text: qsTr("paste")
                onClicked: sheet.model.pasteURL()
            }

            TVButton {
                id: exampleButton

                readonly property var entry: sheet.model.predefinedDataSources[0]

                objectName: "exampleButton"
                width: parent.width
                onClicked: {
                    sheet.model.selectPredefinedDataSourceAt(0)
                    nameField.text = sheet.model.name
                    urlField.text = sheet.model.url
                }
                contentItem: Column {
                    spacing: 4

                    Text {
                        text: exampleButton.entry.name
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 28
                    }
                    Text {
                        text: exampleButton.entry.description + "  ·  " + exampleButton.entry.url
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 24
                    }
                }
            }
        }
    }

    Loader {
        id: alert

        objectName: "addAlert"
        anchors.fill: parent
        active: sheet.model.showingAlert
        onLoaded: item.forceActiveFocus()
        onActiveChanged: if (!active) Qt.callLater(() => nameField.input.forceActiveFocus())

        sourceComponent: IPTVAlert {
            title: sheet.model.alertTitle
            message: sheet.model.alertMessage
            onDismissed: sheet.model.dismissAlert()
        }
    }
}
