import QtQuick
import Orvane.Components

// A wide 16:9 banner for one featured item: its backdrop (or primary image) darkened
// towards the bottom, with the title and a line of year and genres. A tap emits `tapped`.
// It takes no focus of its own.
Item {
    id: banner

    property var media
    readonly property var texts: media ? CardInfo.heroBanner(media) : ({subtitle: "", accessibleName: "", artwork: ""})

    signal tapped()

    implicitWidth: 640
    implicitHeight: width * 9 / 16
    Accessible.role: Accessible.Button
    Accessible.name: texts.accessibleName
    Accessible.description: qsTr("Double tap to view details")

    CardBorder {
        anchors.fill: parent
        cornerRadius: 16

        ArtworkImage {
            objectName: "heroArtwork"
            anchors.fill: parent
            radius: 16
            source: banner.texts.artwork
            fadeDuration: 300
        }

        Rectangle {
            anchors.fill: parent
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.7) }
            }
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            padding: 16
            spacing: 8

            Text {
                objectName: "heroTitle"
                width: parent.width - 32
                text: banner.media ? banner.media.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                style: Text.Raised
                styleColor: Qt.rgba(0, 0, 0, 0.5)
                font.pixelSize: 24
                font.bold: true
            }

            Text {
                objectName: "heroSubtitle"
                visible: text !== ""
                width: parent.width - 32
                text: banner.texts.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: SystemColor.gray
                font.pixelSize: 14
            }
        }
    }

    TapHandler {
        onTapped: banner.tapped()
    }
}
