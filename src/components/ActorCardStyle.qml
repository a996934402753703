import QtQuick
import Orvane.Components

// A person as a portrait card, installed with `ActorTemplate.style`: the picture 150 wide
// (a 2:3 grey placeholder until it arrives, then the picture's own shape) in the thin white
// border, the name and the role below, one line each. Enter activates the card; the actor
// row opens the person's album page.
TVFocusEffect {
    id: card

    required property QtObject configuration
    readonly property var actor: configuration.actor

    focus: true
    Accessible.role: Accessible.Button
    Accessible.name: actor.name
    Keys.onReturnPressed: configuration.activate()
    Keys.onEnterPressed: configuration.activate()

    Column {
        width: 150
        spacing: 8

        CardBorder {
            objectName: "picture"
            width: 150
            height: artwork.pictureAspect > 0 ? width * artwork.pictureAspect : width * 3 / 2
            cornerRadius: 8

            CardArtwork {
                id: artwork

                objectName: "artwork"
                anchors.fill: parent
                source: card.actor.primaryImage
                fillMode: Image.PreserveAspectFit
                // Decoded by width alone, so the loaded picture keeps its own shape.
                decodeSize: Qt.size(Math.ceil(150 * Screen.devicePixelRatio), 0)
                placeholder: Rectangle {
                    radius: 8
                    color: SystemColor.withOpacity(SystemColor.gray, 0.2)
                }
            }
        }

        Text {
            objectName: "name"
            width: 150
            text: card.actor.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.headline
        }

        Text {
            objectName: "role"
            width: 150
            text: card.actor.role
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.6)
            font.family: ThemeFont.family
            font.pixelSize: FontSize.headline
        }
    }

    TapHandler {
        onTapped: card.configuration.activate()
    }
}
