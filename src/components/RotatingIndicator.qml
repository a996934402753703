import QtQuick
import Orvane.Components

// The turning arrow of a load in progress: one turn a second, from 90° to 450° and again,
// so each turn starts where the last ended. It turns only while it is shown.
SymbolImage {
    id: indicator

    name: "arrow.trianglehead.2.clockwise.rotate.90"
    rotation: 90

    RotationAnimator on rotation {
        objectName: "spin"
        from: 90
        to: 450
        duration: 1000
        easing.type: Easing.Linear
        loops: Animation.Infinite
        running: indicator.visible
    }
}
