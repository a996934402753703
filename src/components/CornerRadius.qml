import QtQuick
import Orvane.Components

// Clips its content to its rectangle and, when given a `mask`, draws the content through it
// (GlassBackground rounds only the chosen corners that way). The content fills this item. A
// mask draws the whole content offscreen whenever it changes, so it is for a few large panels;
// cards round their pictures and backgrounds themselves (ArtworkImage's and CardArtwork's
// radius, Rectangle's radius) inside a plain clip. Only the OpenGL scene graph draws the mask;
// the software scene graph (offscreen tests) clips to the plain rectangle.
// The mask's effect lives with whoever gives it: the effects module it needs loads a shader
// compiler and its tables (some 8 MB resident) into the process, which the cards that use this
// clip must not pay for.
Item {
    id: cornerClip

    default property alias content: holder.data
    property real radius: 12
    property int corners: RoundedCorner.allCorners
    // The layer effect drawing the content through its rounded outline, or none.
    property Component mask: null
    // Whether content reaching past the rectangle is cut. A clip parts the content from its
    // neighbours' when drawing (each clipped card is drawn on its own, not batched with the
    // others in its row), so content that stays inside turns it off.
    property bool clipsContent: true
    // Whether the mask is in effect.
    readonly property bool clipping: mask !== null && GraphicsInfo.api !== GraphicsInfo.Software
                                     && GraphicsInfo.api !== GraphicsInfo.Unknown

    Item {
        id: holder

        anchors.fill: parent
        clip: cornerClip.clipsContent
        layer.enabled: cornerClip.clipping
        layer.smooth: true
        layer.effect: cornerClip.mask
    }
}
