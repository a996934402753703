import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane.Components

// A panel's background look: here, where no glass effect exists, only the content's corners
// rounded to `cornerRadius` by a mask over the whole content (a RoundedCorner outline: only
// the chosen corners are rounded). The mask draws the content offscreen whenever it changes,
// so it is for a few large panels. Only the OpenGL scene graph draws the mask; the software
// scene graph (offscreen tests) clips to the plain rectangle. It lives apart from
// CornerRadius so that pages without such a panel do not load the effects module.
Item {
    id: glass

    default property alias content: holder.data
    property real cornerRadius: 16
    property int corners: RoundedCorner.allCorners
    // Whether the mask is in effect.
    readonly property bool clipping: GraphicsInfo.api !== GraphicsInfo.Software
                                     && GraphicsInfo.api !== GraphicsInfo.Unknown

    Item {
        id: holder

        anchors.fill: parent
        clip: true
        layer.enabled: glass.clipping
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: RoundedCornerShape {
                width: holder.width
                height: holder.height
                radius: glass.cornerRadius
                corners: glass.corners
                fillColor: "black"
            }
        }
    }
}
