import QtQuick
import Qt5Compat.GraphicalEffects

// Masks `target` with the item `mask` builds, only while `active` is true (the flag, or a
// device test). Nothing is built while it is false and the target shows as it is. Place it
// beside the target, in the same parent; the mask's alpha decides what shows.
Loader {
    id: masking

    property Item target
    property Component mask
    property int alignment: Qt.AlignCenter

    active: false
    x: target ? target.x : 0
    y: target ? target.y : 0
    width: target ? target.width : 0
    height: target ? target.height : 0
    z: target ? target.z + 1 : 0

    sourceComponent: Item {
        ShaderEffectSource {
            id: content

            anchors.fill: parent
            sourceItem: masking.target
            hideSource: true
            visible: false
        }

        Item {
            id: maskArea

            anchors.fill: parent
            visible: false
            layer.enabled: true

            ConditionalOverlay {
                active: true
                alignment: masking.alignment
                sourceComponent: masking.mask
            }
        }

        OpacityMask {
            anchors.fill: parent
            source: content
            maskSource: maskArea
        }
    }
}
