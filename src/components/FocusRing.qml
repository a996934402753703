import QtQuick

// The green outline of the focused card, chip or button: a 5-pixel ring (a thinner one is
// lost from across the room) on a rounded rectangle of radius 10, with a thin dark edge inside
// it so that it stands out on light pictures too. Clear while `shown` is false; it changes at
// once.
Rectangle {
    id: ring

    property bool shown: false
    readonly property int ringWidth: 5

    radius: 10
    color: "transparent"
    border.width: ringWidth
    border.color: shown ? "#34C759" : "transparent"

    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.ringWidth
        radius: Math.max(0, ring.radius - ring.ringWidth)
        color: "transparent"
        border.width: 1
        border.color: ring.shown ? Qt.rgba(0, 0, 0, 0.6) : "transparent"
    }
}
