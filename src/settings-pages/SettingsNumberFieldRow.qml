import QtQuick
import QtQuick.Controls
import Orvane.Components

// A number row of a settings form: its label, a narrow field and the unit. Digits only;
// Enter or leaving the row commits what was typed, and the field then shows `value` again,
// which is what the store kept.
FocusScope {
    id: row

    readonly property bool settingsRow: true
    property string label
    property string unit
    property int value

    signal committed(int value)

    width: parent ? parent.width : 600
    height: 72

    function commit() {
        if (field.text !== "" && Number(field.text) !== row.value)
            row.committed(Number(field.text))
        field.text = Qt.binding(() => String(row.value))
    }

    Text {
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: FontSize.title
        font.family: ThemeFont.family
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        TextField {
            id: field

            objectName: "numberField"
            width: 160
            height: 56
            focus: true
            text: String(row.value)
            horizontalAlignment: TextInput.AlignRight
            color: "white"
            font.pixelSize: FontSize.title
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator {
                regularExpression: /[0-9]{0,6}/
            }
            background: Rectangle {
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
            }
            onEditingFinished: row.commit()
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.unit
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: FontSize.title
        }
    }

    FocusRing {
        anchors.fill: parent
        shown: row.activeFocus
    }
}
