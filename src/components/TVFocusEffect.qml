import QtQuick

// Makes its content one focusable element that shows the green ring while it, or anything
// inside it, holds the remote's focus, and grows a little then, so that the focus is seen from
// across the room. The content is padded by 8 on every edge and sizes the effect; it must not
// anchor to it.
FocusScope {
    id: effect

    default property alias content: holder.data
    readonly property int padding: 8

    activeFocusOnTab: true
    // Drawn over its neighbours while it is grown.
    z: activeFocus ? 1 : 0
    scale: activeFocus ? 1.08 : 1

    Behavior on scale {
        NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
    }
    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    Item {
        id: holder

        x: effect.padding
        y: effect.padding
        width: childrenRect.width
        height: childrenRect.height
    }

    FocusRing {
        objectName: "focusRing"
        anchors.fill: parent
        shown: effect.activeFocus
    }
}
