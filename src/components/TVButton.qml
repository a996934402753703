import QtQuick
import QtQuick.Controls

// A remote-friendly button: Enter and Return press it as Space does, and the green ring
// shows while it has the focus, when it also grows a little. Its content is the caller's.
AbstractButton {
    id: control

    focusPolicy: Qt.StrongFocus
    padding: 16
    z: activeFocus ? 1 : 0
    scale: activeFocus ? 1.08 : 1

    Behavior on scale {
        NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
    }

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    background: Item {
        implicitWidth: 72
        implicitHeight: 72

        Rectangle {
            anchors.fill: parent
            anchors.margins: 3
            radius: 10
            color: Qt.rgba(1, 1, 1, control.activeFocus ? 0.18 : 0.08)
        }

        FocusRing {
            objectName: "focusRing"
            anchors.fill: parent
            shown: control.activeFocus
        }
    }
}
