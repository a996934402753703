import QtQuick

// Stands in for the theme's list-row background until Orvane.Components has it: a clear
// fill at half opacity under a thin, translucent material. The same for every theme.
Rectangle {
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.10)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.06)
}
