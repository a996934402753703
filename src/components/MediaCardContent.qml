import QtQuick
import Orvane.Components

// The drawing of a media card that the focusable card style and the plain media view
// share: the artwork with its unplayed badge and rating ribbon, and the title below. The
// metrics differ between the two (see MediaItemCardStyle and MediaItemView).
Column {
    id: mediaCard

    property var item
    property size size: Qt.size(658 / 3, 332)
    property real titleSize: FontSize.callout
    property real badgeFontSize: 20
    property real badgeMinimumWidth: 24
    property real badgePadding: 20 / 3
    property real ribbonMinimumWidth: 50

    // Read at every evaluation, settings first: with a setting off the item is not read.
    readonly property var marks: item ? CardInfo.marks(item, CardInfo.showUnwatchCount, CardInfo.showMediaRating)
                                      : ({badge: "", ribbon: ""})

    width: size.width
    spacing: 8

    Item {
        id: artworkStack

        objectName: "artworkStack"
        width: mediaCard.size.width
        height: mediaCard.size.height

        CardShadow {
            blur: 4
            verticalOffset: 2
            opacity: 0.2
        }

        // The picture rounds its own corners and nothing else leaves the card but the ribbon,
        // which clips on its own: a clip around the picture would keep each card out of its
        // neighbours' batches.
        CornerRadius {
            anchors.fill: parent
            radius: 12
            clipsContent: false

            Loader {
                objectName: "artworkEdge"
                anchors.fill: parent
                sourceComponent: CardInfo.reduceCardEffect ? roundedArtwork : borderedArtwork
            }

            Rectangle {
                objectName: "unplayedBadge"
                visible: mediaCard.marks.badge !== ""
                x: parent.width - width - 2
                y: 2
                width: Math.max(mediaCard.badgeMinimumWidth, badgeText.implicitWidth + 2 * mediaCard.badgePadding)
                height: badgeText.implicitHeight + 2 * mediaCard.badgePadding
                radius: Math.min(mediaCard.badgeFontSize, height / 2)
                color: SystemColor.green

                Text {
                    id: badgeText

                    anchors.centerIn: parent
                    text: mediaCard.marks.badge
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: ThemeFont.family
                    font.pixelSize: mediaCard.badgeFontSize
                    font.weight: Font.Medium
                }
            }

            // Cut square at the card's edge.
            Item {
                anchors.fill: parent
                clip: true
                visible: mediaCard.marks.ribbon !== ""

                Rectangle {
                    objectName: "ratingRibbon"
                    visible: mediaCard.marks.ribbon !== ""
                    x: -15
                    y: parent.height - height + 3
                    width: Math.max(mediaCard.ribbonMinimumWidth, ribbonText.implicitWidth + 12)
                    height: ribbonText.implicitHeight + 12
                    rotation: 45
                    color: SystemColor.withOpacity(SystemColor.orange, 0.75)

                    Text {
                        id: ribbonText

                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 4
                        text: mediaCard.marks.ribbon
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.caption
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }

    Text {
        objectName: "title"
        x: mediaCard.size.width * 0.025
        width: mediaCard.size.width * 0.95
        topPadding: 4
        text: mediaCard.item ? mediaCard.item.title : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 1
        elide: Text.ElideRight
        color: "white"
        font.family: ThemeFont.family
        font.pixelSize: mediaCard.titleSize
        font.weight: Font.Normal
    }

    Component {
        id: borderedArtwork

        CardBorder {
            cornerRadius: 12
            clipsContent: false

            ArtworkImage {
                anchors.fill: parent
                radius: 12
                source: mediaCard.item ? mediaCard.item.primaryImage : ""
            }
        }
    }

    Component {
        id: roundedArtwork

        CornerRadius {
            radius: 12
            clipsContent: false

            ArtworkImage {
                anchors.fill: parent
                radius: 12
                source: mediaCard.item ? mediaCard.item.primaryImage : ""
            }
        }
    }
}
