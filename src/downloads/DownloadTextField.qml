import QtQuick
import Orvane.Components

// One labelled text field of the download page. It takes typing while it has the focus;
// Up and Down are left to the page, which moves between rows. `problem` shows under the field
// in orange, keeping what was typed.
FocusScope {
    id: field

    property string label: ""
    property alias text: input.text
    property string placeholder: ""
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property string problem: ""
    property bool readOnly: false
    // The room the page gives its labels.
    property real labelWidth: 260

    signal edited()
    signal accepted()
    // Enter, or the focus gone elsewhere: the end of one edit.
    signal editingFinished()

    implicitHeight: column.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.EditableText
    Accessible.name: label

    Column {
        id: column

        width: parent.width
        spacing: 8

        Row {
            width: parent.width
            spacing: 16

            Text {
                width: field.labelWidth
                anchors.verticalCenter: parent.verticalCenter
                text: field.label
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 28
                elide: Text.ElideRight
            }

            Rectangle {
                id: box

                width: parent.width - field.labelWidth - parent.spacing
                height: 64
                radius: 12
                color: Qt.rgba(1, 1, 1, field.activeFocus ? 0.18 : 0.08)
                border.width: field.activeFocus ? 4 : 0
                border.color: "#34C759"
                scale: field.activeFocus ? 1.02 : 1

                Behavior on scale {
                    NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                }

                TextInput {
                    id: input

                    objectName: "input"
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    verticalAlignment: TextInput.AlignVCenter
                    focus: true
                    readOnly: field.readOnly
                    clip: true
                    color: "white"
                    selectionColor: "#34C759"
                    font.pixelSize: 28
                    onTextEdited: field.edited()
                    onAccepted: field.accepted()
                    onEditingFinished: field.editingFinished()
                    Keys.onUpPressed: event => event.accepted = false
                    Keys.onDownPressed: event => event.accepted = false
                }

                Text {
                    anchors.fill: input
                    verticalAlignment: Text.AlignVCenter
                    visible: input.text === ""
                    text: field.placeholder
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.4)
                    font.pixelSize: 28
                    elide: Text.ElideRight
                }
            }
        }

        Text {
            objectName: "problem"
            x: field.labelWidth + 16
            width: parent.width - x
            visible: field.problem !== ""
            text: field.problem
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#FF9F0A"
            font.pixelSize: 24
        }
    }
}
