import QtQuick
import Orvane.Pages
import Orvane.Player

// Keeps a list on the same item when its model is replaced (after playback the lists that
// show progress are read again): the item the remote was on is found again by its id, read
// from the delegates' `item` (or `media`), else the list stays at the same row. When a player
// page closes, the list moves to the item it played last, when it holds it: after episodes
// that followed one another, the remote is back on the last one, not on the first.
QtObject {
    id: keeper

    // The ListView or GridView, whose model is a MediaListModel.
    required property var view
    property string keptId: ""

    function remember() {
        const current = view.currentItem
        const shown = current ? (current.item ?? current.media) : null
        keptId = shown ? shown.id : ""
    }

    function restore() {
        const at = keptId !== "" ? ListPageSupport.rowOf(view.model, keptId) : -1
        view.currentIndex = at >= 0 ? at : Math.min(Math.max(view.currentIndex, 0), view.count - 1)
        if (view.currentIndex >= 0)
            view.positionViewAtIndex(view.currentIndex, ListView.Contain)
    }

    function follow(itemId) {
        const at = ListPageSupport.rowOf(view.model, itemId)
        if (at < 0)
            return
        keptId = itemId
        view.currentIndex = at
        // A list with a highlight range keeps the current item, grown with its ring, inside
        // that range by itself; placing it at the very edge would cut the ring.
        if (view.highlightRangeMode === ListView.NoHighlightRange)
            view.positionViewAtIndex(at, ListView.Contain)
    }

    readonly property Connections player: Connections {
        target: MobileVideoPlayerHelper

        function onPlayerClosed(itemId) { keeper.follow(itemId) }
    }

    readonly property Connections watcher: Connections {
        target: keeper.view ? keeper.view.model : null

        function onModelAboutToBeReset() { keeper.remember() }
        function onModelReset() { keeper.restore() }
    }
}
