import QtQuick
import Orvane.Components

// One category of the settings list: its icon and title on the row background. The focused
// row grows to 1.05 with a blue glow; both follow the focus on one spring.
FocusScope {
    id: row

    required property var item
    // Whether the list's focus is on this row.
    property bool focused: false

    readonly property real glowRadius: focused ? 10 : 0
    readonly property color glowColor: focused ? Qt.rgba(0, 0.48, 1, 0.5) : "transparent"

    signal chosen()

    implicitHeight: 62
    scale: focused ? 1.05 : 1.0
    transformOrigin: Item.Center

    Behavior on scale {
        SpringAnimation { spring: 5; damping: 0.35; epsilon: 0.001 }
    }

    // The glow: layers fading outwards to the spring's radius.
    Item {
        id: glow

        property real radius: row.glowRadius

        anchors.fill: parent
        visible: radius > 0.5

        Behavior on radius {
            SpringAnimation { spring: 5; damping: 0.35; epsilon: 0.01 }
        }

        Repeater {
            model: 4

            Rectangle {
                required property int index

                anchors.fill: parent
                anchors.margins: -glow.radius * (index + 1) / 4
                radius: 12 + glow.radius * (index + 1) / 4
                color: Qt.rgba(row.glowColor.r, row.glowColor.g, row.glowColor.b,
                               row.glowColor.a * (4 - index) / 10)
            }
        }
    }

    MaterialBackground {
        anchors.fill: parent
    }

    Row {
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 20

        SymbolImage {
            width: 28
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            name: row.item.icon
            size: 28
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTranslate("Orvane", row.item.title)
            textFormat: Text.PlainText
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
        }
    }

    Keys.onReturnPressed: row.chosen()
    Keys.onEnterPressed: row.chosen()

    Accessible.role: Accessible.Button
    Accessible.name: qsTranslate("Orvane", row.item.title)
}
