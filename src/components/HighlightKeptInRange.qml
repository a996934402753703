import QtQuick

// Keeps a vertical list or grid's highlight inside its preferred highlight range when the view
// changes height. The view keeps its range by itself only while the highlight moves: the page
// under the player grows by the tab bar's height, and a view that reached its current item
// while tall (the item the remote went to, or the one a list read again put elsewhere) would
// come back from the player with that item below its edge.
QtObject {
    id: keeper

    // The ListView or GridView, with a highlight range.
    required property Flickable view

    // Scrolls the view the least that brings the highlight within the range, inside the
    // view's bounds.
    function keepInRange() {
        const highlight = view.highlightItem
        if (!highlight || view.currentIndex < 0)
            return
        const top = highlight.y
        const bottom = top + highlight.height
        let y = view.contentY
        if (bottom > y + view.preferredHighlightEnd)
            y = bottom - view.preferredHighlightEnd
        if (top < y + view.preferredHighlightBegin)
            y = top - view.preferredHighlightBegin
        y = Math.min(y, view.originY + view.contentHeight + view.bottomMargin - view.height)
        view.contentY = Math.max(y, view.originY - view.topMargin)
    }

    // A range bound to the height follows it only after the height's own signal has gone out.
    readonly property Connections resize: Connections {
        target: keeper.view

        function onHeightChanged() { keeper.keepInRange() }
        function onPreferredHighlightEndChanged() { keeper.keepInRange() }
    }
}
