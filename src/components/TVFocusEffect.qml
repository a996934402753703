import QtQuick

// Makes its content one focusable element that shows the green ring while it, or anything
// inside it, holds the remote's focus. The content is padded by 8 on every edge and sizes
// the effect; it must not anchor to it.
FocusScope {
    id: effect

    default property alias content: holder.data
    readonly property int padding: 8

    activeFocusOnTab: true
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
