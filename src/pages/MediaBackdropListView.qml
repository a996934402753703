import QtQuick
import Orvane.Components

// The strip of backdrop thumbnails under the large backdrop. Enter on a thumbnail (or a
// click) makes it the large one by writing its position in `backdrops` to
// `selectedBackdropIndex`; the selected thumbnail is outlined in red. Equal addresses are
// separate thumbnails; empty ones (an item without backdrops keeps one) are none, and without
// a thumbnail the strip takes no room.
ListView {
    id: strip

    property var backdrops: []
    property int selectedBackdropIndex: 0
    signal selected(int index)

    objectName: "backdropPicker"
    orientation: ListView.Horizontal
    spacing: 8
    visible: count > 0
    implicitHeight: count > 0 ? 135 + 2 * 3 + 2 * 3.5 : 0
    clip: true
    keyNavigationEnabled: true
    highlightFollowsCurrentItem: false
    model: {
        const shown = [];
        for (let i = 0; i < backdrops.length; ++i) {
            if (backdrops[i] !== "")
                shown.push({ address: backdrops[i], position: i });
        }
        return shown;
    }
    // A list filled after it was made has no current card; the remote needs one.
    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

    delegate: Item {
        id: thumbnail

        required property int index
        required property var modelData
        readonly property int position: modelData.position
        readonly property bool outlined: position === strip.selectedBackdropIndex

        objectName: "backdropThumbnail" + index
        width: 240 + 2 * 3 + 2 * 3.5
        height: 135 + 2 * 3 + 2 * 3.5
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("backdrop %1").arg(index + 1)

        Keys.onReturnPressed: strip.selected(position)
        Keys.onEnterPressed: strip.selected(position)

        ArtworkImage {
            objectName: "thumbnailImage"
            anchors.fill: parent
            anchors.margins: 3 + 3.5
            source: thumbnail.modelData.address
        }

        Rectangle {
            objectName: "selectionOutline"
            anchors.fill: parent
            anchors.margins: 3.5
            radius: 8
            color: "transparent"
            border.width: 2
            border.color: thumbnail.outlined ? "red" : "transparent"
        }

        FocusRing {
            anchors.fill: parent
            shown: thumbnail.activeFocus
        }

        MouseArea {
            anchors.fill: parent
            onClicked: strip.selected(thumbnail.position)
        }
    }
}
