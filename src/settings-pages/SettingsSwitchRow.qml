import QtQuick
import Orvane.Components

// A switch row of a settings form: its title and the switch. Enter flips it and reports the
// new state by `toggled`; the owner stores it, and `checked` follows the store.
FocusScope {
    id: row

    readonly property bool settingsRow: true
    property string title
    property bool checked: false

    signal toggled(bool checked)

    width: parent ? parent.width : 600
    height: 72

    Text {
        x: 24
        width: parent.width - knob.width - 72
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "white"
        font.pixelSize: FontSize.title
        font.family: ThemeFont.family
    }

    Rectangle {
        id: knob

        objectName: "switchTrack"
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        width: 84
        height: 44
        radius: height / 2
        color: row.checked ? SystemColor.green : Qt.rgba(1, 1, 1, 0.2)

        Rectangle {
            x: row.checked ? parent.width - width - 4 : 4
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 18
            color: "white"

            Behavior on x {
                NumberAnimation {
                    duration: 150
                }
            }
        }
    }

    FocusRing {
        anchors.fill: parent
        shown: row.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.toggled(!row.checked)
    }

    Keys.onReturnPressed: row.toggled(!row.checked)
    Keys.onEnterPressed: row.toggled(!row.checked)

    Accessible.role: Accessible.CheckBox
    Accessible.checked: row.checked
    Accessible.name: row.title
}
