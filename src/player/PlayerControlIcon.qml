import QtQuick
import Orvane.Components

// One icon of the control bars: the named picture fitted into a square of `size`, white,
// edged in translucent black so that it reads over a light picture where no panel is behind
// it (on the bars' dark panels the edge does not show). The edge is part of the glyph's own
// text rendering: a blurred shadow would draw the bar offscreen whenever it changes.
Item {
    id: icon

    property string name
    property real size: 24

    implicitWidth: size
    implicitHeight: size

    SymbolImage {
        anchors.centerIn: parent
        name: icon.name
        size: icon.size
        color: "white"
        style: Text.Outline
        styleColor: Qt.rgba(0, 0, 0, 0.4)
    }
}
