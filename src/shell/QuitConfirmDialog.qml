import QtQuick
import Orvane.Components
import Orvane.Shell

// Asks before Back at a tab's root quits a full-screen app, where nothing might bring a
// minimised window back. "Stay" holds the focus first, so a second stray press quits nothing;
// Left and Right move between the two buttons, Back closes the question.
FocusScope {
    id: dialog

    objectName: "quitConfirmDialog"

    signal stay()
    signal quit()

    Component.onCompleted: stayButton.forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            dialog.stay()
            event.accepted = true
        } else if (event.key >= Qt.Key_Left && event.key <= Qt.Key_Down) {
            // The question keeps the focus until it is answered.
            event.accepted = true
        }
    }

    // Dims the page and keeps presses from reaching it.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)

        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        objectName: "quitAlert"
        anchors.centerIn: parent
        width: 880
        height: content.implicitHeight + 96
        radius: 24
        color: "#1f2633"

        Column {
            id: content

            anchors.centerIn: parent
            width: parent.width - 96
            spacing: 40

            Text {
                objectName: "quitTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("confirm_quit")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: FontSize.title
                font.weight: Font.DemiBold
                font.family: ThemeFont.family
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 40

                TVToolbarButton {
                    id: stayButton

                    objectName: "stayButton"
                    text: qsTr("stay")
                    onClicked: dialog.stay()
                    Keys.onRightPressed: quitButton.forceActiveFocus()
                }

                TVToolbarButton {
                    id: quitButton

                    objectName: "quitButton"
                    text: qsTr("quit")
                    onClicked: dialog.quit()
                    Keys.onLeftPressed: stayButton.forceActiveFocus()
                }
            }
        }
    }
}
