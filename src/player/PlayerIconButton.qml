import QtQuick
import Orvane.Components

// A borderless control of the bars: its icon alone, the green ring while it has the focus.
// Enter, Return or a click activates it.
Item {
    id: button

    property alias iconName: icon.name
    property alias iconSize: icon.size

    signal activated()

    implicitWidth: icon.implicitWidth
    implicitHeight: icon.implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: iconName
    Accessible.onPressAction: button.activated()

    PlayerControlIcon {
        id: icon
        anchors.centerIn: parent
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -8
        shown: button.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        onClicked: button.activated()
    }

    Keys.onReturnPressed: button.activated()
    Keys.onEnterPressed: button.activated()
}
