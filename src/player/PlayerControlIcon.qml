import QtQuick
import Orvane.Components

// One icon of the control bars: the named picture fitted into a square of `size`, white.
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
    }
}
