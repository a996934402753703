import QtQuick
import Orvane.Components

// One search result: a 320 × 180 artwork with the play symbol over it and the title below,
// in the green ring (336 wide with its padding). Only a primary address beginning with
// "http" is loaded; any other shows the grey placeholder with a larger symbol. What
// selecting the card does is the search page's.
TVFocusEffect {
    id: card

    property var media
    readonly property string primary: media ? media.primaryImage : ""
    readonly property bool remote: primary.startsWith("http")

    Accessible.role: Accessible.Button
    Accessible.name: titleText.text

    Column {
        width: 320
        spacing: 8

        CornerRadius {
            objectName: "artworkArea"
            width: 320
            height: 180
            radius: 8

            CardArtwork {
                objectName: "artwork"
                anchors.fill: parent
                radius: 8
                source: card.remote ? card.primary : ""
                placeholder: Rectangle {
                    radius: 8
                    color: SystemColor.withOpacity(SystemColor.gray, 0.3)
                }
            }

            SymbolImage {
                objectName: "playGlyph"
                anchors.centerIn: parent
                name: "play.fill"
                size: card.remote ? 20 : FontSize.title
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }

        Text {
            id: titleText

            objectName: "title"
            width: 320
            text: card.media ? card.media.title : ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.headline
            font.weight: Font.Medium
        }
    }
}
