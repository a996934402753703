import QtQuick
import Orvane.Components
import Orvane.Shell

// Asks before a site is deleted. Cancel holds the focus first, so a stray Enter deletes
// nothing; Left and Right move between the two buttons, Back cancels. The site's name is
// shown as it was typed.
FocusScope {
    id: dialog

    objectName: "accountDeleteDialog"

    property string siteName
    readonly property string message: qsTr("您确定要删除站点 \"%1\" 吗？此操作不可恢复.").arg(siteName)

    signal cancel()
    signal confirm()

    Component.onCompleted: cancelButton.forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            dialog.cancel()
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
        objectName: "deleteAlert"
        anchors.centerIn: parent
        width: 880
        height: content.implicitHeight + 96
        radius: 24
        color: "#1f2633"

        Column {
            id: content

            anchors.centerIn: parent
            width: parent.width - 96
            spacing: 32

            Text {
                objectName: "deleteTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("confirm_delete")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: FontSize.title
                font.weight: Font.DemiBold
                font.family: ThemeFont.family
            }

            Text {
                objectName: "deleteMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: dialog.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: FontSize.headline
                font.family: ThemeFont.family
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 40

                TVToolbarButton {
                    id: cancelButton

                    objectName: "cancelDeleteButton"
                    text: qsTr("cancel")
                    onClicked: dialog.cancel()
                    Keys.onRightPressed: deleteButton.forceActiveFocus()
                }

                TVToolbarButton {
                    id: deleteButton

                    objectName: "confirmDeleteButton"
                    symbol: "trash"
                    symbolColor: SystemColor.red
                    text: qsTr("delete")
                    onClicked: dialog.confirm()
                    Keys.onLeftPressed: cancelButton.forceActiveFocus()
                }
            }
        }
    }
}
