import QtQuick
import Orvane.Pages

// Keeps a list on the same item when its model is replaced (after playback the lists that
// show progress are read again): the item the remote was on is found again by its id, read
// from the delegates' `item`, else the list stays at the same row.
QtObject {
    id: keeper

    // The ListView or GridView, whose model is a MediaListModel.
    required property var view
    property string keptId: ""

    function remember() {
        const current = view.currentItem
        keptId = current && current.item ? current.item.id : ""
    }

    function restore() {
        const at = keptId !== "" ? ListPageSupport.rowOf(view.model, keptId) : -1
        view.currentIndex = at >= 0 ? at : Math.min(Math.max(view.currentIndex, 0), view.count - 1)
        if (view.currentIndex >= 0)
            view.positionViewAtIndex(view.currentIndex, ListView.Contain)
    }

    readonly property Connections watcher: Connections {
        target: keeper.view ? keeper.view.model : null

        function onModelAboutToBeReset() { keeper.remember() }
        function onModelReset() { keeper.restore() }
    }
}
