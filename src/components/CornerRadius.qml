import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane.Components

// Clips its content to its rectangle and, when `masked`, to a RoundedCorner outline: only the
// chosen corners are rounded. The content fills this item. The mask draws the whole content
// offscreen whenever it changes, so it is for a few large panels; cards round their pictures
// and backgrounds themselves (ArtworkImage's and CardArtwork's radius, Rectangle's radius)
// inside a plain clip. Only the OpenGL scene graph draws the mask; the software scene graph
// (offscreen tests) clips to the plain rectangle.
Item {
    id: cornerClip

    default property alias content: holder.data
    property real radius: 12
    property int corners: RoundedCorner.allCorners
    property bool masked: false
    // Whether content reaching past the rectangle is cut. A clip parts the content from its
    // neighbours' when drawing (each clipped card is drawn on its own, not batched with the
    // others in its row), so content that stays inside turns it off.
    property bool clipsContent: true
    // Whether the mask is in effect.
    readonly property bool clipping: masked && GraphicsInfo.api !== GraphicsInfo.Software
                                     && GraphicsInfo.api !== GraphicsInfo.Unknown

    Item {
        id: holder

        anchors.fill: parent
        clip: cornerClip.clipsContent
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
