import QtQuick
import Orvane.Components

// The thin white border over a card's picture with 12-pixel corners. On the hardware scene
// graphs a pre-drawn ring (the rounded rectangle below, as Mesa's OpenGL draws it) is stretched
// as a nine-patch without its middle: the rounded rectangle's own edge smoothing is some sixty
// hair-thin triangles a card, each of which the software rasteriser walks block by block on
// every frame; the ring is eight quads over hardly more pixels, and the rings of a row share
// one texture. The software scene graph draws the rounded rectangle.
//
// A media card draws it from its CardSheet (`sheet`), whose ring carries the 0.45 itself.
NinePatchRim {
    id: stroke

    // A CardSheet to draw from in place of the ring's own picture, or null.
    property Item sheet: null
    readonly property bool meshed: GraphicsInfo.api !== GraphicsInfo.Software
                                   && GraphicsInfo.api !== GraphicsInfo.Unknown
    readonly property bool sheeted: meshed && sheet !== null

    anchors.fill: parent
    // The picture leaves a pixel around the ring for its smoothed outer edge.
    anchors.margins: -1
    opacity: sheeted ? 1 : 0.45
    border: 14
    // The ring's line and its smoothing, a pixel out and in: beyond them the picture is empty.
    edge: 4
    hollow: true
    source: sheeted ? sheet : meshed ? texture : null
    sourceRect: sheeted ? sheet.stroke : Qt.rect(0, 0, 0, 0)

    Image {
        id: texture

        visible: false
        source: stroke.meshed && !stroke.sheeted ? "qrc:/shadows/stroke-12.png" : ""
    }

    Loader {
        anchors.fill: parent
        anchors.margins: 1
        active: !stroke.meshed
        sourceComponent: Rectangle {
            radius: 12
            color: "transparent"
            border.color: "white"
            border.width: 1.5
            antialiasing: true
        }
    }
}
