import QtQuick
import Orvane.Components
import Orvane.Shell

// The theme's page background, following every background the theme is given, drawn by the
// viewer's background setting. No page places it.
Item {
    id: view

    property AppTheme theme: ViewStore.theme
    readonly property PageBackground style: theme ? theme.style : null

    PageBackgroundView {
        anchors.fill: parent
        background: view.style
    }
}
