import QtQuick

// A soft shadow, or with `glow` a white halo, around a card with 12-pixel corners: one small
// pre-drawn picture stretched as a nine-patch. Every card shares its texture, so the shadows
// of a row batch into one draw and cost nothing at rest, where a blur effect per card would
// draw the card offscreen each time it changes. Place it inside the card; it goes below the
// card's content and reaches `blur` pixels past its edges.
BorderImage {
    id: shadow

    // The reach of the blur in pixels: 4 or 10, the two pictures drawn.
    property int blur: 4
    property real verticalOffset: 0
    property bool glow: false
    // The margin the pictures leave around their rounded square.
    readonly property int reach: (glow || blur > 6 ? 10 : 4) + 1

    anchors.fill: parent
    anchors.leftMargin: -reach
    anchors.rightMargin: -reach
    anchors.topMargin: verticalOffset - reach
    anchors.bottomMargin: -verticalOffset - reach
    z: -1
    source: glow ? "qrc:/shadows/glow-10.png" : blur > 6 ? "qrc:/shadows/shadow-10.png" : "qrc:/shadows/shadow-4.png"
    // The corner and the blur around it stay at their drawn size; the straight edges stretch.
    border.left: reach + 13
    border.right: reach + 13
    border.top: reach + 13
    border.bottom: reach + 13
}
