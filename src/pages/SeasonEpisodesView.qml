import QtQuick
import Orvane.Components
import Orvane.Player

// A season's episodes as a row of 320 × 180 media cards; Enter on a card plays that episode.
// It shows the list it is given and never asks the server for anything.
ListView {
    id: row

    // A MediaListModel of Orvane.Shell.
    property var medias: null
    // What plays an episode: openVideo(item).
    property var launcher: MobileVideoPlayerHelper

    objectName: "seasonEpisodes"
    orientation: ListView.Horizontal
    spacing: 12
    implicitHeight: 180 + 3 * 8 + 40
    keyNavigationEnabled: true
    // The row follows the current card, clear of its ends.
    highlightMoveDuration: 200
    highlightRangeMode: ListView.ApplyRange
    preferredHighlightBegin: 24
    preferredHighlightEnd: width - 24
    cacheBuffer: 320
    model: medias
    // A list filled after it was made has no current card; the remote needs one.
    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

    MediaItemTemplate.style: MediaItemCardStyle { size: Qt.size(320, 180) }

    // Back from the player, the episode that played keeps the remote.
    KeptCurrentItem {
        view: row
    }

    delegate: MediaItemTemplateView {
        required property var model

        objectName: "episodeCard"
        item: model.item
        onActivated: row.launcher.openVideo(model.item)
    }
}
