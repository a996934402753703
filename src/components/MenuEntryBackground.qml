import QtQuick

// The background of a menu entry: a light wash and the green ring on the entry the remote is
// on, so that the choice is seen from across the room and not by a shade alone.
Item {
    id: background

    property bool current: false

    implicitHeight: 64

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 10
        color: Qt.rgba(1, 1, 1, background.current ? 0.12 : 0)
    }

    FocusRing {
        objectName: "focusRing"
        anchors.fill: parent
        shown: background.current
    }
}
