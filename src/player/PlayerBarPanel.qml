import QtQuick
import Qt5Compat.GraphicalEffects

// The panel behind a control bar: a plain rounded dark panel (no glass on this system)
// with a soft black shadow. The shadow needs the OpenGL scene graph; the software one
// draws the panel alone.
Rectangle {
    radius: 16
    color: Qt.rgba(0.11, 0.11, 0.13, 0.78)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: DropShadow {
        radius: 8
        samples: 17
        horizontalOffset: 0
        verticalOffset: 0
        color: Qt.rgba(0, 0, 0, 0.33)
    }
}
