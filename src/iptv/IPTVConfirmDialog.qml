import QtQuick
import Orvane.Components
import Orvane.Shell

// A question over the sheet: its title, its message (both plain text), a button that does
// it (in red) and one that does not. The second holds the focus first; Left and Right move
// between them, Enter presses, Back answers "no".
FocusScope {
    id: dialog

    property string title
    property string message
    property string confirmText
    property string cancelText

    signal confirmed()
    signal cancelled()

    Keys.onPressed: event => {
        event.accepted = true
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
            dialog.cancelled()
        else if (event.key === Qt.Key_Left)
            confirmButton.forceActiveFocus()
        else if (event.key === Qt.Key_Right)
            cancelButton.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        anchors.centerIn: parent
        width: 1000
        height: column.implicitHeight + 96
        radius: 28
        color: "#1c1c20"

        Column {
            id: column

            x: 48
            y: 48
            width: parent.width - 96
            spacing: 28

            Text {
                objectName: "dialogTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: dialog.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: 36
                font.weight: Font.Bold
            }

            Text {
                objectName: "dialogMessage"
                width: parent.width
                visible: text !== ""
                horizontalAlignment: Text.AlignHCenter
                text: dialog.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 6
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 28
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 32

                TVToolbarButton {
                    id: confirmButton

                    objectName: "confirmButton"
                    symbol: "trash"
                    symbolColor: "#FF453A"
                    text: dialog.confirmText
                    onClicked: dialog.confirmed()
                }
                TVToolbarButton {
                    id: cancelButton

                    objectName: "cancelButton"
                    text: dialog.cancelText
                    focus: true
                    onClicked: dialog.cancelled()
                }
            }
        }
    }
}
