import QtQuick
import QtQuick.Controls
import Orvane.Components

// Holds the place of a round title-bar button without being seen. It takes no focus, so
// the remote never lands on something invisible, and pressing it does nothing.
AbstractButton {
    id: control

    opacity: 0
    focusPolicy: Qt.NoFocus
    padding: 16
    implicitWidth: 72
    implicitHeight: 72

    contentItem: SymbolImage {
        name: "ic_fluent_dust_24_filled"
        size: 40
    }

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.1)
    }
}
