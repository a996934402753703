import QtQuick
import Orvane.Components

// One channel of the grid: its logo (or the gradient tile with a TV), its name in up to two
// lines and its category chip. Enter presses it; while Enter is held it shrinks to 95 %.
FocusScope {
    id: card

    property string name
    property string category
    property string logoUrl
    readonly property bool isPressed: pressKeys.held || mouse.pressed

    signal tapped()

    width: 160
    height: 140
    scale: isPressed ? 0.95 : (activeFocus ? 1.1 : 1.0)
    z: activeFocus ? 1 : 0

    Behavior on scale {
        NumberAnimation { duration: card.isPressed ? 100 : 200; easing.type: Easing.InOutQuad }
    }

    Item {
        id: pressKeys

        property bool held: false
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select) {
            if (!event.isAutoRepeat)
                pressKeys.held = true
            event.accepted = true
        }
    }
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select) {
            event.accepted = true
            if (event.isAutoRepeat || !pressKeys.held)
                return
            pressKeys.held = false
            card.tapped()
        }
    }
    onActiveFocusChanged: if (!activeFocus) pressKeys.held = false

    Rectangle {
        objectName: "cardBackground"
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(0.16, 0.17, 0.2, 0.85)
    }

    FocusRing {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -4
        radius: 14
        shown: card.activeFocus
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        onClicked: card.tapped()
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 24
        spacing: 8

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 60

            Rectangle {
                objectName: "logoTile"
                anchors.fill: parent
                radius: 8
                visible: card.logoUrl === ""
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: "#0A84FF" }
                    GradientStop { position: 1.0; color: "#BF5AF2" }
                }

                SymbolImage {
                    anchors.centerIn: parent
                    name: "tv"
                    size: 24
                    color: "white"
                }
            }

            SwiftUIAsyncImageView {
                objectName: "channelLogo"
                anchors.fill: parent
                visible: card.logoUrl !== ""
                url: card.logoUrl
            }
        }

        Text {
            objectName: "channelName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.name
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 14
            font.weight: Font.Medium
        }

        Rectangle {
            objectName: "categoryChip"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: card.category !== ""
            width: Math.min(parent.width, chip.implicitWidth + 12)
            height: chip.implicitHeight + 4
            radius: height / 2
            color: Qt.rgba(0.5, 0.5, 0.5, 0.2)

            Text {
                id: chip

                anchors.centerIn: parent
                width: Math.min(implicitWidth, card.width - 36)
                text: card.category
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 10
                font.weight: Font.Medium
            }
        }
    }
}
