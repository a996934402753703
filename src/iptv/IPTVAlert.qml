import QtQuick
import Orvane.Components
import Orvane.Shell

// An alert over the page: its title, its message (both plain text) and "ok". It takes the
// focus while shown; Enter or Back dismisses it.
FocusScope {
    id: alert

    property string title
    property string message

    signal dismissed()

    Keys.onPressed: event => {
        event.accepted = true
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
            alert.dismissed()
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
        width: 900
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
                objectName: "alertTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: alert.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: 36
                font.weight: Font.Bold
            }

            Text {
                objectName: "alertMessage"
                width: parent.width
                visible: text !== ""
                horizontalAlignment: Text.AlignHCenter
                text: alert.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 8
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 28
            }

            TVToolbarButton {
                objectName: "alertOkButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("ok")
                focus: true
                onClicked: alert.dismissed()
            }
        }
    }
}
