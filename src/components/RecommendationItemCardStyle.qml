import QtQuick
import QtQuick.Shapes
import Orvane.Components
import Orvane.Shell

// The 16:9 backdrop card of a recommended item, installed with
// `RecommendationItemTemplate.style`: the backdrop (or the item type's gradient) under a dark
// scrim, the title and type in the lower left corner, the green ring around it. It has no
// size of its own: it is as wide as its host makes it, and as high as 16:9 plus the ring's
// padding. Enter (or a click) is the card's tap.
TVFocusEffect {
    id: card

    required property QtObject configuration
    readonly property var media: configuration.media

    // The type gradient's two colours; the type is compared exactly, so "movie" is no film.
    function typeColours(type) {
        switch (type) {
        case "Movie":
            return [SystemColor.withOpacity(SystemColor.red, 0.6), SystemColor.withOpacity(SystemColor.orange, 0.4)];
        case "Series":
            return [SystemColor.withOpacity(SystemColor.blue, 0.6), SystemColor.withOpacity(SystemColor.purple, 0.4)];
        case "Episode":
            return [SystemColor.withOpacity(SystemColor.green, 0.6), SystemColor.withOpacity(SystemColor.teal, 0.4)];
        default:
            return [SystemColor.withOpacity(SystemColor.purple, 0.6), SystemColor.withOpacity(SystemColor.pink, 0.4)];
        }
    }

    // The item type in the viewer's language; a type this list does not know is shown as the
    // server gives it.
    function typeLabel(type) {
        switch (type) {
        case "Movie":
            return qsTr("Movie")
        case "Series":
            return qsTr("Series")
        case "Season":
            return qsTr("Season")
        case "Episode":
            return qsTr("Episode")
        case "BoxSet":
            return qsTr("BoxSet")
        case "Video":
            return qsTr("Video")
        case "MusicVideo":
            return qsTr("MusicVideo")
        case "Trailer":
            return qsTr("Trailer")
        default:
            return type ?? ""
        }
    }

    focus: true
    Accessible.role: Accessible.Button
    Accessible.name: titleText.text
    Keys.onReturnPressed: configuration.activate()
    Keys.onEnterPressed: configuration.activate()

    Item {
        id: frame

        objectName: "cardFrame"
        width: Math.max(0, card.width - 2 * card.padding)
        height: width * 9 / 16

        CardShadow {
            blur: 4
            verticalOffset: 2
            opacity: 0.3
        }

        // The picture, its placeholder and the scrim round their own corners.
        CornerRadius {
            anchors.fill: parent
            radius: 8

            CardArtwork {
                objectName: "backdrop"
                anchors.fill: parent
                radius: 8
                source: card.media.backdropImage
                placeholder: typeGradient
            }

            Rectangle {
                objectName: "scrim"
                anchors.fill: parent
                radius: 8
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.7) }
                }
            }

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                padding: 8
                spacing: 4

                Text {
                    id: titleText

                    objectName: "title"
                    width: parent.width - 2 * parent.padding
                    text: card.media.title !== "" ? card.media.title : qsTr("unknown_title")
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: FontSize.title
                    font.weight: Font.Bold
                }

                Text {
                    objectName: "type"
                    width: parent.width - 2 * parent.padding
                    text: card.typeLabel(card.media.type)
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: FontSize.caption
                }
            }
        }

        TapHandler {
            onTapped: card.configuration.activate()
        }
    }

    Component {
        id: typeGradient

        RoundedCornerShape {
            objectName: "typeGradient"
            radius: 8
            fillGradient: LinearGradient {
                id: wash

                readonly property var colours: card.typeColours(card.media.type)

                x1: 0
                y1: 0
                x2: frame.width
                y2: frame.height
                GradientStop { position: 0; color: wash.colours[0] }
                GradientStop { position: 1; color: wash.colours[1] }
            }
        }
    }
}
