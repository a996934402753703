import QtQuick
import Orvane.Components

// Clips its content to its rectangle. The content fills this item. Cards round their pictures
// and backgrounds themselves (ArtworkImage's and CardArtwork's radius, Rectangle's radius)
// inside this plain clip; `radius` and `corners` say which rounding the content keeps to. A
// panel whose content must be cut to rounded corners uses GlassBackground, whose mask draws
// the whole content offscreen whenever it changes.
Item {
    id: cornerClip

    default property alias content: holder.data
    property real radius: 12
    property int corners: RoundedCorner.allCorners
    // Whether content reaching past the rectangle is cut. A clip parts the content from its
    // neighbours' when drawing (each clipped card is drawn on its own, not batched with the
    // others in its row), so content that stays inside turns it off.
    property bool clipsContent: true

    Item {
        id: holder

        anchors.fill: parent
        clip: cornerClip.clipsContent
    }
}
