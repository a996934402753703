import QtQuick
import Orvane.Components

// A person as one compact line, installed with `ActorTemplate.style`: a round 50 × 50
// picture, then the name over the role. It takes no focus and draws no ring.
Row {
    id: card

    required property QtObject configuration
    readonly property var actor: configuration.actor

    spacing: 12

    CornerRadius {
        anchors.verticalCenter: parent.verticalCenter
        width: 50
        height: 50
        radius: 25

        CardArtwork {
            objectName: "artwork"
            anchors.fill: parent
            radius: 25
            source: card.actor.primaryImage
            showsActivity: false
            fades: false
            placeholder: Rectangle {
                radius: 25
                color: SystemColor.withOpacity(SystemColor.gray, 0.2)
            }
        }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter

        Text {
            objectName: "name"
            text: card.actor.name
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: FontSize.headline
            font.weight: Font.DemiBold
        }

        Text {
            objectName: "role"
            text: card.actor.role
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: FontSize.callout
        }
    }
}
