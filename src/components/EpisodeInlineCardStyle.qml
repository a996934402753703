import QtQuick
import Orvane.Components

// An episode as one row, installed with `EpisodeInlineTemplate.style`: a 320 × 180 thumbnail
// with the play glyph and the thin white border, then the title (one line) and the overview
// (at most five lines). The green ring goes around the whole row. The row is as wide as its
// host makes it; Enter activates it (the page decides what that does).
TVFocusEffect {
    id: card

    required property QtObject configuration
    readonly property var media: configuration.media

    focus: true
    Accessible.role: Accessible.Button
    Accessible.name: media.title
    Keys.onReturnPressed: configuration.activate()
    Keys.onEnterPressed: configuration.activate()

    Row {
        id: row

        objectName: "episodeRow"
        width: Math.max(thumbnail.width, card.width - 2 * card.padding)
        spacing: 16

        CardBorder {
            id: thumbnail

            objectName: "thumbnail"
            width: 320
            height: 180
            cornerRadius: 12

            CardArtwork {
                objectName: "artwork"
                anchors.fill: parent
                radius: 12
                source: card.media.primaryImage
                placeholder: Rectangle {
                    radius: 12
                    color: SystemColor.withOpacity(SystemColor.gray, 0.3)
                }
            }

            SymbolImage {
                objectName: "playGlyph"
                anchors.centerIn: parent
                name: "play.fill"
                size: FontSize.title
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }

        Column {
            width: row.width - thumbnail.width - row.spacing
            spacing: 8

            Text {
                objectName: "title"
                width: parent.width
                text: card.media.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: "white"
                font.family: ThemeFont.family
                font.pixelSize: FontSize.title
                font.weight: Font.Medium
            }

            Text {
                objectName: "overview"
                width: parent.width
                text: card.media.overview
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 5
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.6)
                font.family: ThemeFont.family
                font.pixelSize: FontSize.headline
                font.weight: Font.Medium
            }
        }
    }

    TapHandler {
        onTapped: card.configuration.activate()
    }
}
