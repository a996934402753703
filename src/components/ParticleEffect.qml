import QtQuick
import Orvane.Components

// A burst of 20 small white dots from the centre of its parent while `isActive` is true.
// Each activation draws new sizes and directions; nothing exists while inactive.
Loader {
    id: effect

    property bool isActive: false
    readonly property int particleCount: 20

    anchors.fill: parent
    active: isActive

    sourceComponent: Item {
        Repeater {
            objectName: "particles"
            model: effect.particleCount

            ParticleMotionModifier {
                // Width and height are drawn apart; the dot takes the smaller side.
                readonly property int frameWidth: 4 + Math.floor(Math.random() * 5)
                readonly property int frameHeight: 4 + Math.floor(Math.random() * 5)

                x: (parent.width - frameWidth) / 2
                y: (parent.height - frameHeight) / 2
                width: frameWidth
                height: frameHeight

                Rectangle {
                    readonly property real side: Math.min(parent.width, parent.height)

                    x: (parent.width - side) / 2
                    y: (parent.height - side) / 2
                    width: side
                    height: side
                    radius: side / 2
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }
    }
}
