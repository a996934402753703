import QtQuick
import Orvane.Player

// Stands in for the side panel's playlist page until the interface layers land: the
// season's entries down the right edge, one cell each, made only as they scroll into view.
// Up and Down move, Escape closes the panel; choosing an entry comes with the real panel.
FocusScope {
    id: panel

    required property var mediaState
    required property var uiState

    readonly property alias list: list

    width: 520

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.08, 0.08, 0.1, 0.92)
    }

    ListView {
        id: list

        objectName: "playlist"
        anchors.fill: parent
        anchors.topMargin: 60
        anchors.bottomMargin: 60
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 8
        focus: true
        clip: true
        model: PlaylistItemsModel {
            mediaState: panel.mediaState
        }
        delegate: PlaylistItemCell {
            required property int index
            width: list.width
        }
        highlightFollowsCurrentItem: true
        highlight: Rectangle {
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.12)
        }
    }

    Keys.onEscapePressed: uiState.showingSidePanel = false
}
