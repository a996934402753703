import QtQuick
import Qt5Compat.GraphicalEffects

// A card look for the TV: while focused, a faint white fill, a white 3-pixel outline, a
// 1.05 scale and a soft white glow, easing in and out over 0.2 s. The content sizes it.
FocusScope {
    id: card

    default property alias content: holder.data
    readonly property bool focused: activeFocus

    activeFocusOnTab: true
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    scale: focused ? 1.05 : 1.0
    // The glow is a shader effect; the software scene graph draws none, and would hide
    // the whole card instead.
    layer.enabled: focused && GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: DropShadow {
        color: Qt.rgba(1, 1, 1, 0.3)
        radius: 10
        samples: 21
    }

    Behavior on scale {
        NumberAnimation {
            duration: 200
            easing.type: Easing.InOutQuad
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: card.focused ? Qt.rgba(1, 1, 1, 0.1) : "transparent"

        Behavior on color {
            ColorAnimation {
                duration: 200
                easing.type: Easing.InOutQuad
            }
        }
    }

    Item {
        id: holder

        width: childrenRect.width
        height: childrenRect.height
    }

    Rectangle {
        objectName: "cardOutline"
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 3
        border.color: card.focused ? "white" : "transparent"

        Behavior on border.color {
            ColorAnimation {
                duration: 200
                easing.type: Easing.InOutQuad
            }
        }
    }
}
