import QtQuick

// The green outline of the focused card or chip: the inner half of a 6-pixel stroke on a
// rounded rectangle of radius 10, clear while `shown` is false. It changes at once.
Rectangle {
    property bool shown: false

    radius: 10
    color: "transparent"
    border.width: 3
    border.color: shown ? "#34C759" : "transparent"
}
