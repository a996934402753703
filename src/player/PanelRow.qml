import QtQuick
import Orvane.Components

// A focusable row of the side panel: its content over a rounded frame of radius 8 with a
// 2.15 border (the secondary colour unless `borderColor` says otherwise), the green focus
// ring while it has the focus. Enter, Return or a click activates it. Rows that share a
// `rowKey` sit side by side: Left and Right move between them.
FocusScope {
    id: row

    default property alias content: holder.data
    property color borderColor: Qt.rgba(1, 1, 1, 0.35)
    property string rowKey: ""
    // Marks the row for the panel's key walk.
    readonly property bool panelFocusable: true

    signal activated()

    implicitHeight: holder.childrenRect.height + 24
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.onPressAction: row.activated()

    Rectangle {
        objectName: "rowFrame"
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 2.15
        border.color: row.borderColor
    }
    Item {
        id: holder

        x: 16
        y: 12
        width: row.width - 32
        height: childrenRect.height
    }
    FocusRing {
        anchors.fill: parent
        anchors.margins: -4
        shown: row.activeFocus
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.activated()
    }

    Keys.onReturnPressed: row.activated()
    Keys.onEnterPressed: row.activated()
}
