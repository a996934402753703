import QtQuick
import Orvane.Components

// The card of one carousel page, installed with `CarouselCardTemplate.style`: the logo (or
// the title while there is none), the year and genres, the overview and the rating row,
// centred at the bottom of the page. It fills the page; its focus shows only as the green
// ring, and nothing moves or scales with it. Enter activates the card.
FocusScope {
    id: card

    required property QtObject configuration
    readonly property var item: configuration.currentItem
    readonly property int padding: 8

    focus: true
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: item.title
    Keys.onReturnPressed: configuration.activate()
    Keys.onEnterPressed: configuration.activate()

    Column {
        id: content

        objectName: "cardContent"
        x: card.padding + 20
        width: card.width - 2 * x
        // 6 above and 22 below the stack, which sits at the bottom of the page.
        y: card.height - card.padding - 22 - height
        spacing: 8

        Item {
            id: logoBlock

            objectName: "logoBlock"
            width: parent.width
            height: logo.status === Image.Ready ? Math.min(120, logo.paintedHeight) : titleText.implicitHeight

            Image {
                id: logo

                objectName: "logo"
                width: parent.width
                height: 120
                anchors.bottom: parent.bottom
                asynchronous: true
                fillMode: Image.PreserveAspectFit
                // Decoded at the height it is shown: with both sides given, a fitted picture
                // is decoded to cover them, a wide logo at the panel's whole width.
                sourceSize.height: Math.ceil(120 * Screen.devicePixelRatio)
                source: width > 0 && /^https?:\/\//i.test(card.item.logo) ? card.item.logo : ""
                opacity: status === Image.Ready ? 1 : 0
                visible: status === Image.Ready

                Behavior on opacity {
                    NumberAnimation { duration: 600; easing.type: Easing.InOutQuad }
                }
            }

            // Stands in for the logo while it loads, when it fails and when there is none.
            Text {
                id: titleText

                objectName: "titleText"
                width: parent.width
                anchors.bottom: parent.bottom
                visible: logo.status !== Image.Ready
                text: card.item.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.family: ThemeFont.family
                font.pixelSize: FontSize.largeTitle
                font.weight: Font.Bold
            }
        }

        Text {
            objectName: "metadataLine"
            width: parent.width
            visible: card.configuration.hasMetadataLine
            text: card.configuration.metadataLine
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.9)
            font.pixelSize: FontSize.headline
        }

        Text {
            objectName: "overview"
            x: 40
            width: parent.width - 80
            visible: card.configuration.hasOverview
            text: card.configuration.overview
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: FontSize.callout
        }

        Row {
            objectName: "ratingRow"
            anchors.horizontalCenter: parent.horizontalCenter
            height: Math.max(childrenRect.height, FontSize.callout)
            spacing: 10

            Repeater {
                model: card.configuration.ratings

                RatingIndicator {
                    required property var modelData

                    rating: modelData
                }
            }
        }
    }

    FocusRing {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: 0
        // The panel's own corners.
        radius: 16
        shown: card.activeFocus
    }
}
