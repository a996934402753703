import QtQuick
import Orvane.Components
import Orvane.Pages

// The continue-watching card, installed with `ContinueWatchingTemplate.style`: the 16:9
// picture with a play mark and the watched share as a thin red bar along its lower edge,
// then the title and the watched per cent. The ring is the focus effect's; Enter activates.
TVFocusEffect {
    id: card

    required property QtObject configuration
    readonly property size pictureSize: Qt.size(384, 216)
    readonly property bool remote: /^http/.test(configuration.imageUrl)

    focus: true
    Accessible.role: Accessible.Button
    Accessible.name: configuration.title
    Keys.onReturnPressed: configuration.activate()
    Keys.onEnterPressed: configuration.activate()

    Column {
        spacing: 8

        Item {
            id: picture

            objectName: "picture"
            width: card.pictureSize.width
            height: card.pictureSize.height
            clip: true

            // A server picture: rounded, and bordered unless the viewer reduced the effect.
            Loader {
                objectName: "remotePicture"
                anchors.fill: parent
                active: card.remote
                sourceComponent: AppearancesSettings.reduceCardEffect ? roundedOnly : bordered
            }

            // No usable address: a grey box, without clip or border.
            Rectangle {
                objectName: "emptyPicture"
                anchors.fill: parent
                visible: !card.remote
                radius: 8
                color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
            }

            SymbolImage {
                anchors.centerIn: parent
                name: "play.fill"
                size: 20
                color: Qt.rgba(1, 1, 1, 0.8)
            }

            Item {
                objectName: "progressBar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 3
                clip: true

                Rectangle {
                    anchors.fill: parent
                    radius: 1.5
                    color: Qt.rgba(0, 0, 0, 0.3)
                }
                Rectangle {
                    objectName: "progressFill"
                    height: parent.height
                    width: card.configuration.progress * parent.width
                    radius: 1.5
                    color: "red"
                }
            }
        }

        Text {
            objectName: "title"
            width: card.pictureSize.width
            text: card.configuration.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.headline
            font.weight: Font.Medium
        }

        Text {
            objectName: "progressText"
            text: ContinueWatchingCard.progressText(card.configuration.progress)
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.family: ThemeFont.family
            font.pixelSize: 24
        }
    }

    Component {
        id: picture16x9

        ArtworkImage {
            objectName: "artwork"
            radius: 12
            source: card.configuration.imageUrl
        }
    }

    Component {
        id: bordered

        CardBorder {
            objectName: "cardBorder"
            cornerRadius: 12

            Loader {
                anchors.fill: parent
                sourceComponent: picture16x9
            }
        }
    }

    Component {
        id: roundedOnly

        CornerRadius {
            objectName: "roundedPicture"
            radius: 12

            Loader {
                anchors.fill: parent
                sourceComponent: picture16x9
            }
        }
    }
}
