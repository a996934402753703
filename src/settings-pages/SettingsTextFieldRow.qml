import QtQuick
import QtQuick.Controls
import Orvane.Components

// A text row of a settings form: typing edits the text, and Enter or leaving the row
// commits it.
FocusScope {
    id: row

    readonly property bool settingsRow: true
    property alias text: field.text
    property alias placeholderText: field.placeholderText

    signal committed(string text)

    width: parent ? parent.width : 600
    height: 72

    TextField {
        id: field

        objectName: "textField"
        anchors.fill: parent
        anchors.margins: 6
        focus: true
        leftPadding: 18
        color: "white"
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
        font.pixelSize: FontSize.title
        selectByMouse: true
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
