import QtQuick
import Orvane.Components

// Stands in for the components' inline episode card until it lands: a 320 × 180 thumbnail
// with a play glyph, the title and the overview beside it. Enter activates the card.
TVFocusEffect {
    id: card

    property var media
    signal activated

    focus: true
    Accessible.role: Accessible.Button
    Accessible.name: media ? media.title : ""
    Keys.onReturnPressed: card.activated()
    Keys.onEnterPressed: card.activated()

    Row {
        spacing: 24

        Item {
            width: 320
            height: 180

            ArtworkImage {
                anchors.fill: parent
                source: card.media ? card.media.primaryImage : ""
            }
            SymbolImage {
                anchors.centerIn: parent
                name: "play.fill"
                size: FontSize.title
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            CardBorder {
                anchors.fill: parent
                cornerRadius: 12
            }
        }

        Column {
            width: 1200
            spacing: 8

            Text {
                width: parent.width
                text: card.media ? card.media.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: ThemeFont.family
                font.pixelSize: FontSize.title
                font.weight: Font.Medium
                color: "white"
            }
            Text {
                width: parent.width
                text: card.media ? card.media.overview : ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                maximumLineCount: 3
                font.family: ThemeFont.family
                font.pixelSize: FontSize.headline
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
    }
}
