import QtQuick
import Qt5Compat.GraphicalEffects

// The panel behind a control bar: a plain rounded dark panel (no glass on this system)
// with a soft black shadow. The shadow is drawn from a sibling of the content: a layer on
// the panel itself would render the content into a texture of the panel's size and clip
// what opens outside it, the options menu above its button among them. The shadow needs
// the OpenGL scene graph; the software one draws the panel alone.
Item {
    id: panel

    default property alias content: holder.data
    property alias radius: background.radius

    DropShadow {
        anchors.fill: background
        visible: GraphicsInfo.api !== GraphicsInfo.Software
        source: background
        radius: 8
        samples: 17
        horizontalOffset: 0
        verticalOffset: 0
        color: Qt.rgba(0, 0, 0, 0.33)
    }

    Rectangle {
        id: background

        anchors.fill: parent
        radius: 16
        color: Qt.rgba(0.11, 0.11, 0.13, 0.78)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    Item {
        id: holder

        anchors.fill: parent
    }
}
