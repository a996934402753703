import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Icons
import Orvane.Shell
import Orvane.Player

// The playback-rate menu of an ORVXSpeedContextMenu: its title from the string table, then
// one entry per rate with its multiplier glyph drawn from the icon font, in the order given.
// Choosing an entry hands its rate to the menu object, if that still exists.
Menu {
    id: menu

    property ORVXSpeedContextMenu speeds

    focus: true

    BackKey.onPressed: menu.close()

    title: speeds ? qsTranslate("Orvane", speeds.titleKey) : ""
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
                Image {
                    objectName: "glyph"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    fillMode: Image.PreserveAspectFit
                    source: Icons.imageSource(entry.modelData.glyph, 24, entry.highlighted ? "black" : "white")
                    // Drawn for the screen's pixels, not scaled up from 24.
                    sourceSize.height: 24 * Screen.devicePixelRatio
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
