import QtQuick
import Orvane.Components

// Offered when an episode ends and the season goes on: the next episode's title and a
// countdown, after which it plays. "Cancel" holds the focus and turns it down, as Escape
// and the remote's Back key do.
FocusScope {
    id: card

    // The next episode's title; the card shows while it is not empty.
    property string title
    property int countdownSeconds: 10
    property int remaining: countdownSeconds

    signal accepted()
    signal cancelled()

    visible: title.length > 0

    onVisibleChanged: {
        remaining = countdownSeconds
        if (visible)
            cancelButton.forceActiveFocus()
    }

    BackKey.onPressed: card.cancelled()

    Timer {
        objectName: "nextEpisodeTimer"
        interval: 1000
        repeat: true
        running: card.visible
        onTriggered: {
            card.remaining -= 1
            if (card.remaining <= 0) {
                stop()
                card.accepted()
            }
        }
    }

    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // Inside the television's overscan margins.
        anchors.rightMargin: 80
        anchors.bottomMargin: 60
        width: 720
        height: column.implicitHeight + 64
        radius: 16
        color: Qt.rgba(0.12, 0.12, 0.14, 0.96)

        Column {
            id: column

            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 16

            Text {
                text: qsTr("Next episode")
                textFormat: Text.PlainText
                font.pixelSize: 28
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Text {
                objectName: "nextEpisodeTitle"
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 36
                font.bold: true
                color: "white"
            }
            Text {
                objectName: "nextEpisodeCountdown"
                text: qsTr("Starts in %1 s").arg(card.remaining)
                textFormat: Text.PlainText
                font.pixelSize: 28
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            TVButton {
                id: cancelButton

                objectName: "nextEpisodeCancel"
                focus: true
                padding: 16
                onClicked: card.cancelled()

                contentItem: Text {
                    text: qsTr("Cancel")
                    textFormat: Text.PlainText
                    font.pixelSize: 30
                    color: "white"
                    leftPadding: 24
                    rightPadding: 24
                }
            }
        }
    }
}
