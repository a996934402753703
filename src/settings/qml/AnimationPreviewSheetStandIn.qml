import QtQuick
import Orvane.Components
import Orvane.Shell

// Stands in for the loading-animation preview sheet until Orvane.Settings has the real one:
// its header with the close button over a frame of the animation's size that names the
// animation's source. Enter on the close button or Back asks to close.
FocusScope {
    id: sheet

    objectName: "animationPreviewSheet"

    property string source
    property int animationWidth: 256
    property int animationHeight: 256

    signal closeRequested()

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: "#1c1f26"
    }

    Item {
        id: header

        width: parent.width
        height: 96

        Text {
            x: 48
            anchors.verticalCenter: parent.verticalCenter
            text: StringTable.text("动画预览")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: FontSize.title
            font.bold: true
        }

        FocusScope {
            id: closeButton

            objectName: "closePreviewButton"
            anchors.right: parent.right
            anchors.rightMargin: 48
            anchors.verticalCenter: parent.verticalCenter
            width: closeText.implicitWidth + 40
            height: 60
            focus: true

            Text {
                id: closeText

                anchors.centerIn: parent
                text: StringTable.text("close")
                textFormat: Text.PlainText
                color: SystemColor.blue
                font.pixelSize: FontSize.title
            }

            FocusRing {
                anchors.fill: parent
                shown: closeButton.activeFocus
            }

            Keys.onReturnPressed: sheet.closeRequested()
            Keys.onEnterPressed: sheet.closeRequested()
        }
    }

    Rectangle {
        y: header.height
        width: parent.width
        height: 1
        color: Qt.rgba(1, 1, 1, 0.15)
    }

    Rectangle {
        objectName: "animationFrame"
        anchors.horizontalCenter: parent.horizontalCenter
        y: header.height + 20
        width: sheet.animationWidth
        height: sheet.animationHeight
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.4)

        Text {
            anchors.fill: parent
            anchors.margins: 8
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: sheet.source
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: FontSize.caption
        }
    }

    Keys.onEscapePressed: sheet.closeRequested()
    Keys.onBackPressed: sheet.closeRequested()
}
