import QtQuick

// One picture holding a media card's shadow, its border ring and its rating ribbon's colour,
// each already at the opacity the card draws it at (the shadow at 0.2, the ring at 0.45, the
// ribbon's orange at 0.75). Drawn from it at full opacity, the shadows, rings and ribbon bands of
// every card on screen share a texture and an opacity, so the renderer merges them into one draw
// where, each at its own opacity, they took two or three draws a card. Each part is surrounded by
// its edge pixels repeated, so filtering at a part's edge does not reach its neighbour.
// Hidden: the shadow, the ring and the band draw from its texture. Loaded only on the hardware
// scene graphs; the software one draws the pieces as before.
Image {
    readonly property bool drawn: GraphicsInfo.api !== GraphicsInfo.Software
                                  && GraphicsInfo.api !== GraphicsInfo.Unknown
    // shadow-4.png, stroke-12.png and a patch of the ribbon's colour, in the sheet's pixels.
    readonly property rect shadow: Qt.rect(1, 1, 38, 38)
    readonly property rect stroke: Qt.rect(41, 1, 42, 42)
    readonly property rect ribbon: Qt.rect(85, 1, 4, 4)

    visible: false
    source: drawn ? "qrc:/shadows/card-sheet.png" : ""
}
