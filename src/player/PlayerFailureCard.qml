import QtQuick
import Orvane.Components

// Shown when the video cannot be opened: what went wrong and a "Back" button that holds the
// focus, so that the remote's Enter (or Back, or Escape) leaves the player.
FocusScope {
    id: card

    property string message
    // The band at the bottom where the app's passing notices show (a low ErrorHUD: its card
    // 96 px above the edge, one line high): the card stands above it, so a notice that the
    // server is not reachable never covers why the video cannot play.
    property real noticeBand: 200
    signal backRequested()

    visible: false

    BackKey.onPressed: card.backRequested()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    Item {
        id: area

        anchors.fill: parent
        anchors.bottomMargin: card.noticeBand
    }

    Rectangle {
        objectName: "failurePanel"
        anchors.centerIn: area
        width: Math.min(parent.width - 160, 900)
        height: content.implicitHeight + 96
        radius: 16
        color: Qt.rgba(0.12, 0.12, 0.14, 0.96)

        Column {
            id: content

            anchors.centerIn: parent
            width: parent.width - 96
            spacing: 24

            Text {
                width: parent.width
                text: qsTr("This video cannot be played")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 40
                font.bold: true
                color: "white"
            }

            Text {
                objectName: "failureReason"
                width: parent.width
                visible: card.message.length > 0
                text: card.message
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                font.pixelSize: 30
                color: Qt.rgba(1, 1, 1, 0.75)
            }

            TVButton {
                id: backButton

                objectName: "failureBack"
                anchors.horizontalCenter: parent.horizontalCenter
                focus: true
                padding: 20
                onClicked: card.backRequested()

                contentItem: Text {
                    text: qsTr("Back")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 32
                    color: "white"
                    leftPadding: 40
                    rightPadding: 40
                }
            }
        }
    }
}
