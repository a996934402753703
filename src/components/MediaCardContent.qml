import QtQuick
import Orvane.Components

// The drawing of a media card that the focusable card style and the plain media view
// share: the artwork with its unplayed badge and rating ribbon, and the title below. The
// metrics differ between the two (see MediaItemCardStyle and MediaItemView).
//
// A grid makes a row of these for each row it scrolls in, so the card holds as few items
// as it can: the picture rounds its own corners, and the badge and the ribbon are made the
// first time the card has one to show (most cards never show a badge), then kept.
Column {
    id: mediaCard

    property var item
    property size size: Qt.size(658 / 3, 332)
    property real titleSize: FontSize.callout
    property real badgeFontSize: 20
    property real badgeMinimumWidth: 24
    property real badgePadding: 20 / 3
    property real ribbonMinimumWidth: 50
    // False while the card's host does not draw it: the title is laid out when it is drawn,
    // so a card made ahead below the screen loads no fonts for a title no one sees yet.
    property bool titled: true

    // Read at every evaluation, settings first: with a setting off the item is not read.
    readonly property var marks: item ? CardInfo.marks(item, CardInfo.showUnwatchCount, CardInfo.showMediaRating)
                                      : ({badge: "", ribbon: ""})

    width: size.width
    spacing: 8

    // Nothing around the picture clips: the picture rounds its own corners and the ribbon is
    // cut at the card's edge on its own; a clip around the picture would keep each card out of
    // its neighbours' batches.
    Item {
        id: artworkStack

        objectName: "artworkStack"
        width: mediaCard.size.width
        height: mediaCard.size.height

        // The shadow, the border ring and the ribbon's band, each at the opacity it is drawn
        // at, in one picture: drawn from it, those of every card on screen merge into one draw.
        CardSheet {
            id: cardSheet
        }

        // Its middle lies within the picture's rounded corners: the picture hides it.
        CardShadow {
            objectName: "cardShadow"
            blur: 4
            verticalOffset: 2
            // The sheet's shadow carries the 0.2.
            opacity: cardSheet.drawn ? 1 : 0.2
            sheet: cardSheet.drawn ? cardSheet : null
            coverPicture: artwork.picture
            covered: artwork.shownWhole
        }

        ArtworkImage {
            id: artwork

            anchors.fill: parent
            radius: 12
            source: mediaCard.item ? mediaCard.item.primaryImage : ""
        }

        // The thin white border over the picture; with reduced card effects the corners are
        // only rounded.
        CardStroke {
            objectName: "defaultStroke"
            visible: !CardInfo.reduceCardEffect
            sheet: cardSheet.drawn ? cardSheet : null
        }

        Loader {
            id: badge

            x: parent.width - width - 2
            y: 2
            active: mediaCard.marks.badge !== "" || badge.item !== null
            sourceComponent: Rectangle {
                objectName: "unplayedBadge"
                visible: mediaCard.marks.badge !== ""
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
        }

        // Cut square at the card's edge: on the hardware scene graphs the band is drawn as the
        // part that shows and its label moved along it to lie inside the card, so no clip keeps
        // the card's pieces out of its neighbours' batches. A label too long to fit, and the
        // software scene graph, clip.
        Loader {
            id: ribbon

            anchors.fill: parent
            active: mediaCard.marks.ribbon !== "" || ribbon.item !== null
            sourceComponent: Item {
                id: ribbonArea

                readonly property color colour: SystemColor.withOpacity(SystemColor.orange, 0.75)
                readonly property bool meshed: GraphicsInfo.api !== GraphicsInfo.Software
                                               && GraphicsInfo.api !== GraphicsInfo.Unknown
                // The label's move along the band, from where it is centred on it.
                readonly property real shift: {
                    // Read here so that the move follows the band and the card's size.
                    cut.band, cut.angle, cut.width, cut.height
                    return cut.labelShift(ribbonText.text, ribbonText.font,
                                          Qt.point((label.width - ribbonText.implicitWidth) / 2,
                                                   ribbonText.y + ribbonText.baselineOffset))
                }

                clip: !meshed || isNaN(shift)
                visible: mediaCard.marks.ribbon !== ""

                RibbonBand {
                    id: cut

                    objectName: "ribbonBand"
                    anchors.fill: parent
                    visible: ribbonArea.meshed
                    band: Qt.rect(label.x, label.y, label.width, label.height)
                    angle: label.rotation
                    color: ribbonArea.colour
                    // The same colour, from the card's sheet.
                    source: cardSheet.drawn ? cardSheet : null
                    sourceRect: cardSheet.ribbon
                }

                // Drawn by the band on the hardware scene graphs: a clear rectangle draws nothing.
                Rectangle {
                    id: label

                    objectName: "ratingRibbon"
                    visible: mediaCard.marks.ribbon !== ""
                    x: -15
                    y: parent.height - height + 3
                    width: Math.max(mediaCard.ribbonMinimumWidth, ribbonText.implicitWidth + 12)
                    height: ribbonText.implicitHeight + 12
                    rotation: 45
                    color: ribbonArea.meshed ? "transparent" : ribbonArea.colour

                    Text {
                        id: ribbonText

                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.horizontalCenterOffset: isNaN(ribbonArea.shift) ? 0 : ribbonArea.shift
                        // A pixel above the band's middle: a rating's three figures then fit
                        // inside the card's corner.
                        y: 3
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
        text: mediaCard.item && mediaCard.titled ? mediaCard.item.title : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 1
        elide: Text.ElideRight
        color: "white"
        font.family: ThemeFont.family
        font.pixelSize: mediaCard.titleSize
        font.weight: Font.Normal
    }
}
