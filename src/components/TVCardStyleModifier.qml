import QtQuick
import Orvane.Components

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

    // The glow: a shared pre-drawn halo, only built on the focused card.
    Loader {
        anchors.fill: parent
        z: -1
        active: card.focused
        sourceComponent: CardShadow {
            glow: true
            opacity: 0.3
        }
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
