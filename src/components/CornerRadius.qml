import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane.Components

// Clips its content to a RoundedCorner outline: only the chosen corners are rounded. The
// content fills this item. The rounding is a mask effect, which only the OpenGL scene graph
// draws; the software scene graph (offscreen tests) clips to the plain rectangle.
Item {
    id: cornerClip

    default property alias content: holder.data
    property real radius: 12
    property int corners: RoundedCorner.allCorners
    // Whether the mask is in effect.
    readonly property bool clipping: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown

    Item {
        id: holder

        anchors.fill: parent
        clip: true
        layer.enabled: cornerClip.clipping
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: RoundedCornerShape {
                width: holder.width
                height: holder.height
                radius: cornerClip.radius
                corners: cornerClip.corners
                fillColor: "black"
            }
        }
    }
}
