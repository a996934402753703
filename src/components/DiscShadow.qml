import QtQuick

// A soft shadow around a round badge: one pre-drawn blurred disc stretched to the badge's
// size plus a tenth of it on each side, where a blur effect would draw the badge offscreen.
// Place it inside the disc (or over it, filling it); the strength is its opacity.
Image {
    anchors.centerIn: parent
    width: parent.width * 1.2
    height: parent.height * 1.2
    z: -1
    source: "qrc:/shadows/disc-10.png"
    smooth: true
}
