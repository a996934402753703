import QtQuick
import QtQuick.Controls
import Orvane.Components

// A text row of a settings form: its label, when it has one, and the field beside it. Typing
// edits the text, and Enter or leaving the row commits it.
FocusScope {
    id: row

    readonly property bool settingsRow: true
    // Stays in view when the field holds text and its placeholder is gone.
    property string label
    // Room for the label, the same on every labelled row so that their fields line up.
    property real labelWidth: 280
    property alias text: field.text
    property alias placeholderText: field.placeholderText

    signal committed(string text)

    width: parent ? parent.width : 600
    height: 72

    Text {
        id: caption

        objectName: "label"
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        visible: row.label !== ""
        text: row.label
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: FontSize.title
        font.family: ThemeFont.family
    }

    TextField {
        id: field

        objectName: "textField"
        anchors.fill: parent
        anchors.margins: 6
        anchors.leftMargin: caption.visible ? caption.x + Math.max(row.labelWidth, caption.implicitWidth + 24) : 6
        focus: true
        leftPadding: 18
        color: "white"
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
        font.pixelSize: FontSize.title
        selectByMouse: true
        Accessible.name: row.label !== "" ? row.label : placeholderText
        background: Rectangle {
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.06)
        }
        onEditingFinished: row.committed(text)
    }

    FocusRing {
        anchors.fill: parent
        shown: row.activeFocus
    }
}
