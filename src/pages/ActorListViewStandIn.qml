import QtQuick
import Orvane.Components

// Stands in for the components' actor row until it lands: one focusable card per person
// (picture 150 wide, name, role). Opening a person's page comes with the real row.
ListView {
    id: row

    // Maps with id, name, role and image (the picture address).
    property var actors: []
    property QtObject navigator: null

    objectName: "actorRow"
    orientation: ListView.Horizontal
    spacing: 16
    implicitHeight: 340
    clip: true
    keyNavigationEnabled: true
    model: actors
    // A list filled after it was made has no current card; the remote needs one.
    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

    delegate: TVFocusEffect {
        id: card

        required property var modelData

        focus: true
        Column {
            width: 150
            spacing: 4

            ArtworkImage {
                width: 150
                height: 225
                source: card.modelData.image
            }
            Repeater {
                model: [card.modelData.name, card.modelData.role]
                Text {
                    required property string modelData
                    required property int index

                    width: 150
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: ThemeFont.family
                    font.pixelSize: 26
                    color: index === 0 ? "white" : Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }
    }
}
