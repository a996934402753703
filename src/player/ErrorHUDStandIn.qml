import QtQuick
import Orvane.Components

// Stands in for the error message card until the interface's own lands: a red card in the
// middle of the page with the message, cleared after 4 s by clearing the owner's flag.
Item {
    id: hud

    property bool isShowing: false
    property string message
    property int autoDismissMilliseconds: 4000

    signal dismissRequested()

    visible: isShowing

    onIsShowingChanged: if (isShowing) dismissal.restart()

    Timer {
        id: dismissal
        interval: hud.autoDismissMilliseconds
        onTriggered: hud.dismissRequested()
    }

    Rectangle {
        objectName: "hudCard"
        anchors.centerIn: parent
        width: Math.min(content.implicitWidth + 40, parent.width - 48)
        height: content.implicitHeight + 32
        radius: 12
        color: Qt.rgba(1, 0.23, 0.19, 0.9)

        Row {
            id: content

            anchors.centerIn: parent
            spacing: 12

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "xmark.circle.fill"
                size: 28
            }
            Text {
                objectName: "hudMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, hud.width - 48 - 40 - 40)
                text: hud.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: 28
            }
        }
    }
}
