import QtQuick
import Orvane.Components

// Stands in for the recommendation card until it lands with the other card templates: the
// item's backdrop filling the card with its title over a shade, the focus ring around it.
// Enter runs `tapped`.
TVFocusEffect {
    id: card

    // A MediaItem.
    property var media
    property real cardWidth: 320
    property real cardHeight: cardWidth * 9 / 16

    signal tapped()

    Accessible.role: Accessible.Button
    Accessible.name: media ? media.title : ""
    Keys.onReturnPressed: card.tapped()
    Keys.onEnterPressed: card.tapped()

    Item {
        width: card.cardWidth - 2 * card.padding
        height: card.cardHeight - 2 * card.padding

        CardBorder {
            anchors.fill: parent
            cornerRadius: 12

            ArtworkImage {
                anchors.fill: parent
                source: card.media ? (card.media.backdropImage || card.media.primaryImage) : ""
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.min(parent.height, 72)
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.7) }
            }
        }

        Text {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            text: card.media ? card.media.title : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.headline
            font.weight: Font.DemiBold
        }
    }
}
