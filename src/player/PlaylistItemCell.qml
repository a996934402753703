import QtQuick
import QtQuick.Window
import Orvane.Components

// One entry of the player's playlist: the artwork with a play symbol on it, the title and
// overview beside it, and a frame that is red round the entry that plays. `media` is the
// entry as the playlist model gives it; only http(s) artwork is ever loaded.
Item {
    id: cell

    required property var media
    required property bool isSelected
    property size size: Qt.size(120, 75)

    readonly property string artwork: media.artwork ?? ""
    readonly property alias image: image

    implicitWidth: 8 + cell.size.width + 8 + 320 + 8
    implicitHeight: Math.max(cell.size.height, texts.implicitHeight) + 16

    Item {
        id: picture

        x: 8
        y: 8
        width: cell.size.width
        height: cell.size.height

        Rectangle {
            objectName: "placeholder"
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
            visible: image.status !== Image.Ready
        }

        Image {
            id: image

            objectName: "artwork"
            anchors.fill: parent
            source: cell.artwork
            asynchronous: true
            sourceSize.width: Math.round(cell.size.width * Screen.devicePixelRatio)
            sourceSize.height: Math.round(cell.size.height * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectCrop
            clip: true
            opacity: status === Image.Ready ? 1 : 0

            Behavior on opacity {
                NumberAnimation { duration: 500; easing.type: Easing.InOutQuad }
            }
        }

        RotatingIndicator {
            anchors.centerIn: parent
            size: 20
            visible: image.status === Image.Loading
        }

        SymbolImage {
            anchors.centerIn: parent
            name: "play.fill"
            size: 20
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }

    Column {
        id: texts

        x: picture.x + picture.width + 8
        y: 8
        width: cell.width - x - 8

        Text {
            objectName: "title"
            width: parent.width
            text: cell.media.title ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: 24
            font.weight: Font.Medium
        }
        Text {
            objectName: "overview"
            width: parent.width
            topPadding: 3
            text: cell.media.overview ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            // Read from across the room: dimmer rather than smaller, and two lines of it.
            maximumLineCount: 2
            color: Qt.rgba(1, 1, 1, 0.6)
            font.family: ThemeFont.family
            font.pixelSize: 24
            font.weight: Font.Medium
        }
    }

    Rectangle {
        objectName: "selectionBorder"
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 2
        border.color: cell.isSelected ? "red" : "transparent"
    }
}
