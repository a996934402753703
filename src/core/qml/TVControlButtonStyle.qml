import QtQuick
import QtQuick.Controls

// The television's button style: the pressed button shrinks to 0.95 about its centre and
// grows back, easing in and out over 0.1 s. Enter and Return press it like Space does. The
// label is white text on a rounded fill with a white ring while focused; views that draw
// their own label or background replace `contentItem` or `background`.
AbstractButton {
    id: control

    property color fill: "#007AFF"

    focusPolicy: Qt.StrongFocus
    leftPadding: 60
    rightPadding: 60
    topPadding: 20
    bottomPadding: 20
    scale: down ? 0.95 : 1.0

    Behavior on scale {
        NumberAnimation {
            duration: 100
            easing.type: Easing.InOutQuad
        }
    }

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font.pixelSize: 38
        font.weight: Font.Medium
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 12
        color: control.fill
        // The only sign of where the remote's focus is.
        border.width: control.activeFocus ? 4 : 0
        border.color: "white"
    }
}
