import QtQuick
import Orvane.Components

// A view holding the loading mark, stretched over the whole view. Starting and stopping
// only show and hide it.
Item {
    id: indicator

    readonly property alias animationLayer: layer

    implicitWidth: 72
    implicitHeight: 72

    function startAnimating() {
        indicator.visible = true
    }

    function stopAnimating() {
        indicator.visible = false
    }

    ORVXRotateAnimationLayer {
        id: layer

        objectName: "animationLayer"
        anchors.fill: parent
    }
}
