import QtQuick
import Orvane.Components

// A soft shadow, or with `glow` a white halo, around a card with 12-pixel corners: one small
// pre-drawn picture stretched as a nine-patch. Every card shares its texture, so the shadows
// of a row batch into one draw and cost nothing at rest, where a blur effect per card would
// draw the card offscreen each time it changes. Place it inside the card; it goes below the
// card's content and reaches `blur` pixels past its edges.
//
// A card whose picture hides the shadow's middle names it as `coverPicture` and says when it is
// shown whole (`covered`): while it is, and its texture has no alpha channel, the middle is
// left out, which the rasteriser would otherwise fill and test under the picture on every
// frame. The software scene graph draws the whole nine-patch, as before.
//
// A media card draws it from its CardSheet (`sheet`, the 4-pixel shadow only): the sheet's
// shadow carries the card's 0.2, so the card leaves `opacity` at 1 then.
NinePatchRim {
    id: shadow

    // The reach of the blur in pixels: 4 or 10, the two pictures drawn.
    property int blur: 4
    property real verticalOffset: 0
    property bool glow: false
    // The card's picture (an Image) over the shadow's middle, and whether it is shown whole
    // (loaded, not fading).
    property Item coverPicture: null
    property bool covered: false
    // A CardSheet to draw from in place of the picture, or null.
    property Item sheet: null
    // The margin the pictures leave around their rounded square.
    readonly property int reach: (glow || blur > 6 ? 10 : 4) + 1
    readonly property url picture: glow ? "qrc:/shadows/glow-10.png"
                                        : blur > 6 ? "qrc:/shadows/shadow-10.png" : "qrc:/shadows/shadow-4.png"
    readonly property bool meshed: GraphicsInfo.api !== GraphicsInfo.Software
                                   && GraphicsInfo.api !== GraphicsInfo.Unknown
    readonly property bool sheeted: meshed && sheet !== null

    anchors.fill: parent
    anchors.leftMargin: -reach
    anchors.rightMargin: -reach
    anchors.topMargin: verticalOffset - reach
    anchors.bottomMargin: -verticalOffset - reach
    z: -1
    // The corner and the blur around it stay at their drawn size; the straight edges stretch.
    border: reach + 13
    hollow: covered
    cover: coverPicture
    source: sheeted ? sheet : meshed ? texture : null
    sourceRect: sheeted ? sheet.shadow : Qt.rect(0, 0, 0, 0)

    // The picture's texture, shared by every shadow of the window that shows the same picture.
    Image {
        id: texture

        visible: false
        source: shadow.meshed && !shadow.sheeted ? shadow.picture : ""
    }

    Loader {
        anchors.fill: parent
        active: !shadow.meshed
        sourceComponent: BorderImage {
            source: shadow.picture
            border.left: shadow.border
            border.right: shadow.border
            border.top: shadow.border
            border.bottom: shadow.border
        }
    }
}
