import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane.Components

// A panel's background look: here, where no glass effect exists, only the content's
// corners rounded to `cornerRadius`.
CornerRadius {
    id: glass

    property real cornerRadius: 16

    radius: cornerRadius
    mask: OpacityMask {
        id: effect

        maskSource: RoundedCornerShape {
            width: effect.width
            height: effect.height
            radius: glass.radius
            corners: glass.corners
            fillColor: "black"
        }
    }
}
