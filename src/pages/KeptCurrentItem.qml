import QtQuick
import Orvane.Pages
import Orvane.Player

// Keeps a list on the same item when its model is replaced (after playback the lists that
// show progress are read again): the item the remote was on is found again by its id, read
// from the delegates' `item` (or `media`), else the list stays at the same row. When a player
// page closes, the list moves to the item it played last: after episodes that followed one
// another, the remote is back on the last one, not on the first. A list that does not hold
// that item yet (the history before it is read again) moves to it when its next reload
// brings it.
QtObject {
    id: keeper

    // The ListView or GridView, whose model is a MediaListModel.
    required property var view
    property string keptId: ""
    // The item a closed player played last, awaited from the next reload.
    property string followedId: ""

    function remember() {
        const current = view.currentItem
        const shown = current ? (current.item ?? current.media) : null
        keptId = shown ? shown.id : ""
    }

    function restore() {
        let at = followedId !== "" ? ListPageSupport.rowOf(view.model, followedId) : -1
        if (at >= 0)
            keptId = followedId
        else if (keptId !== "")
            at = ListPageSupport.rowOf(view.model, keptId)
        followedId = ""
        view.currentIndex = at >= 0 ? at : Math.min(Math.max(view.currentIndex, 0), view.count - 1)
        if (view.currentIndex >= 0)
            view.positionViewAtIndex(view.currentIndex, ListView.Contain)
    }

    function follow(itemId) {
        const at = ListPageSupport.rowOf(view.model, itemId)
        followedId = at < 0 ? itemId : ""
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
