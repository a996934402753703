import QtQuick
import Orvane.Shell

// The theme's page background, following every background the theme is given. No page
// places it.
Item {
    id: view

    property AppTheme theme: ViewStore.theme
    readonly property PageBackground style: theme ? theme.style : null

    // Until the components draw a page background themselves: its image, stretched, nearly
    // opaque.
    Image {
        objectName: "backgroundImage"
        anchors.fill: parent
        source: view.style ? view.style.bgImage : ""
        fillMode: Image.Stretch
        opacity: 0.95
        asynchronous: true
    }
}
