import QtQuick
import Orvane.Components

// Stands in for the components' tag chips until they land: one rounded chip per text in
// wrapping rows, in the "volcano" colours of the colour table.
WrappingHStack {
    id: tags

    property var tags: []
    readonly property var chipColors: ORVXColorScheme.colorSet("volcano")

    spacing: 8

    Repeater {
        model: tags.tags

        Rectangle {
            required property string modelData

            objectName: "genreChip"
            implicitWidth: Math.min(label.implicitWidth + 10, 480)
            implicitHeight: label.implicitHeight + 10
            radius: 5
            color: tags.chipColors.background ?? "red"
            border.width: 1
            border.color: tags.chipColors.border ?? "blue"

            Text {
                id: label

                anchors.centerIn: parent
                width: Math.min(implicitWidth, 470)
                text: parent.modelData
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: ThemeFont.family
                font.pixelSize: 26
                color: tags.chipColors.color ?? "black"
            }
        }
    }
}
