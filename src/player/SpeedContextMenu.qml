import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Shell
import Orvane.Player

// The playback-rate menu of an ORVXSpeedContextMenu: its title from the string table, then
// one entry per rate with its multiplier glyph, in the order given. Choosing an entry hands
// its rate to the menu object, if that still exists.
Menu {
    id: menu

    property ORVXSpeedContextMenu speeds

    focus: true

    title: speeds ? StringTable.text(speeds.titleKey) : ""
    font.pixelSize: 28

    background: Rectangle {
        implicitWidth: 360
        color: "#1c2333"
        radius: 16
        border.color: "#3a4660"
    }

    Label {
        objectName: "menuTitle"
        text: menu.title
        padding: 16
        font.pixelSize: 24
        color: "white"
        opacity: 0.7
    }

    Instantiator {
        model: menu.speeds ? menu.speeds.rates : []
        delegate: MenuItem {
            id: entry

            required property var modelData

            objectName: "rate " + modelData.rate
            text: modelData.rate
            Accessible.name: modelData.rate
            contentItem: Row {
                spacing: 20
                Text {
                    objectName: "glyph"
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.glyph
                    textFormat: Text.PlainText
                    font.family: SymbolTable.glyphFamily
                    font.pixelSize: 24
                    color: entry.highlighted ? "black" : "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.text
                    textFormat: Text.PlainText
                    font: menu.font
                    color: entry.highlighted ? "black" : "white"
                }
            }
            background: Rectangle {
                radius: 10
                color: entry.highlighted ? "white" : "transparent"
            }
            onTriggered: {
                if (menu.speeds)
                    menu.speeds.choose(modelData.rate)
            }
        }
        onObjectAdded: (index, object) => menu.insertItem(index + 1, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
