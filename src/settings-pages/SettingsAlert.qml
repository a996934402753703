import QtQuick
import Orvane.Components

// A dialog over a settings page: its title, its message and a row of buttons, each a map with
// "text" and "role" ("cancel" or "destructive", drawn red). Left and Right move between the
// buttons, Enter chooses one, Back closes the dialog as its cancel button would; nothing
// under it takes the remote while it is shown.
FocusScope {
    id: alert

    property string title
    property string message
    property var buttons: []
    // The button the remote starts on.
    property int initialIndex: 0

    signal chosen(int index)
    signal dismissed()

    // Puts the remote on the starting button; the loader showing the dialog calls it.
    function focusInitial() {
        const first = repeater.itemAt(Math.max(0, Math.min(alert.initialIndex, repeater.count - 1)))
        if (first)
            first.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    Rectangle {
        anchors.centerIn: parent
        width: 800
        height: column.height + 72
        radius: 24
        color: "#2a2d35"

        Column {
            id: column

            anchors.centerIn: parent
            width: parent.width - 72
            spacing: 28

            Text {
                objectName: "alertTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: alert.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: FontSize.title
                font.bold: true
            }

            Text {
                objectName: "alertMessage"
                width: parent.width
                visible: text !== ""
                horizontalAlignment: Text.AlignHCenter
                text: alert.message
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: FontSize.headline
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24

                Repeater {
                    id: repeater

                    model: alert.buttons

                    FocusScope {
                        id: choice

                        required property var modelData
                        required property int index

                        objectName: "alertButton" + index
                        width: Math.max(240, label.implicitWidth + 64)
                        height: 68

                        Rectangle {
                            anchors.fill: parent
                            radius: 14
                            color: Qt.rgba(1, 1, 1, choice.activeFocus ? 0.22 : 0.1)
                        }

                        Text {
                            id: label

                            anchors.centerIn: parent
                            text: choice.modelData.text
                            textFormat: Text.PlainText
                            color: choice.modelData.role === "destructive" ? SystemColor.red : SystemColor.blue
                            font.pixelSize: FontSize.title
                            font.bold: choice.modelData.role === "cancel"
                        }

                        FocusRing {
                            anchors.fill: parent
                            shown: choice.activeFocus
                        }

                        Keys.onReturnPressed: alert.chosen(choice.index)
                        Keys.onEnterPressed: alert.chosen(choice.index)
                        Keys.onLeftPressed: {
                            if (choice.index > 0)
                                repeater.itemAt(choice.index - 1).forceActiveFocus()
                        }
                        Keys.onRightPressed: {
                            if (choice.index + 1 < repeater.count)
                                repeater.itemAt(choice.index + 1).forceActiveFocus()
                        }

                        Accessible.role: Accessible.Button
                        Accessible.name: choice.modelData.text
                    }
                }
            }
        }
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
            alert.dismissed()
        event.accepted = true
    }
}
