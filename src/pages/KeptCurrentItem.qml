import QtQuick
import Orvane.Pages

// Keeps a list on the same item when its model is replaced (after playback the lists that
// show progress are read again): the item the remote was on is found again by its id, read
// from the delegates' `item`, else the list stays at the same row.
Connections {
    id: keeper

    // The ListView or GridView, whose model is a MediaListModel.
    required property var view
    property string keptId: ""

    target: view ? view.model : null

    function onModelAboutToBeReset() {
        const current = keeper.view.currentItem
        keeper.keptId = current && current.item ? current.item.id : ""
    }

    function onModelReset() {
        const view = keeper.view
        const at = keeper.keptId !== "" ? ListPageSupport.rowOf(view.model, keeper.keptId) : -1
        view.currentIndex = at >= 0 ? at : Math.min(Math.max(view.currentIndex, 0), view.count - 1)
        if (view.currentIndex >= 0)
            view.positionViewAtIndex(view.currentIndex, ListView.Contain)
    }
}
