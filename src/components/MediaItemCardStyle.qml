import QtQuick
import Orvane.Components

// The poster card of a media item, installed with `MediaItemTemplate.style`. It is one
// focus target, padded by 8, whose focus shows only as the green ring; Enter activates
// the card (its host decides what that does). The artwork is `size`, 658/3 × 332 unless
// the host gives another.
TVFocusEffect {
    id: card

    required property QtObject configuration
    property size size: Qt.size(658 / 3, 332)
    // See MediaCardContent.titled.
    property bool titled: true

    focus: true
    Accessible.role: Accessible.Button
    Accessible.name: configuration.item ? configuration.item.title : ""
    Keys.onReturnPressed: configuration.activate()
    Keys.onEnterPressed: configuration.activate()

    MediaCardContent {
        objectName: "cardContent"
        item: card.configuration.item
        size: card.size
        titled: card.titled
    }
}
