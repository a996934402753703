import QtQuick
import Orvane.Components

// One rating: the source's logo (an asset name beginning with "logo_") or a symbol tinted
// with `color`, then the rating text. `rating` takes what CardInfo's source functions give
// (CardInfo.imdb(7.46)); the three parts may also be set on their own.
Row {
    id: indicator

    property var rating: ({})
    property string icon: rating.icon ?? ""
    property string value: rating.value ?? ""
    property color color: rating.color ?? "white"
    readonly property bool iconIsAsset: icon.startsWith("logo_")

    spacing: 4

    SymbolImage {
        objectName: "ratingIcon"
        anchors.verticalCenter: parent.verticalCenter
        name: indicator.icon
        size: FontSize.callout
        color: indicator.iconIsAsset ? "white" : indicator.color
    }

    Text {
        objectName: "ratingValue"
        anchors.verticalCenter: parent.verticalCenter
        text: indicator.value
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: FontSize.callout
        font.weight: Font.Medium
    }
}
