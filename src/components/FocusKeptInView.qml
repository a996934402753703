import QtQuick

// Keeps the remote on a control the viewer can see. When the item holding it goes (its row
// removed, a list read again shorter or emptied, a control hidden or disabled while work is
// under way, a sheet's content replaced), Qt hands the focus to the nearest scope: the page,
// the sheet, a row of buttons or an emptied list, which draws no ring and may sit out of
// view. The keeper then asks the scope to put the remote where it belongs and scrolls every
// view around that control, and around the line that explains the change, into sight.
//
// Placed inside the scope; it takes no room and draws nothing. A scope whose layers (sheets,
// questions, alerts) keep the remote themselves turns it off (`enabled`) while one is open,
// so that it never reaches under them.
Item {
    id: keeper

    // The page or sheet whose remote is kept.
    required property Item scope
    // Puts the remote on the control that takes it now: the scope's choice.
    required property var land
    // The line that tells the viewer what changed (an empty state, a lost connection, work
    // under way): brought into view with the control when shown.
    property Item explanation: null

    readonly property Item focused: Window.activeFocusItem
    // What held the remote before the last change, and whether the change handed the remote
    // up to a scope around it (the item that had it was disabled or hidden).
    property Item before: null
    property bool fellBack: false

    width: 0
    height: 0

    onFocusedChanged: {
        fellBack = before !== null && focused !== null && before !== focused && within(before, focused)
        before = focused
        // Looked at once the change has settled: a list removes a row and makes the next
        // current in one go, and the scope's own handlers may place the remote themselves.
        Qt.callLater(check)
    }

    // The item holding the remote may stay the focused item while it, or what holds it, is
    // disabled or hidden.
    readonly property bool focusedUsable: focused !== null && focused.visible && focused.enabled

    onFocusedUsableChanged: Qt.callLater(check)
    onEnabledChanged: Qt.callLater(check)

    // Whether the remote holds nothing the viewer can see or use.
    function lost(item) {
        if (!item || item === scope)
            return true
        // A view that holds the remote itself shows it on no row: the row that had it went.
        if (item.contentItem !== undefined && item.contentY !== undefined)
            return true
        for (let at = item; at && at !== scope; at = at.parent)
            if (!at.visible || !at.enabled)
                return true
        return false
    }

    function check() {
        if (!enabled || !scope.activeFocus || !within(focused, scope))
            return
        if (!fellBack && !lost(focused))
            return
        fellBack = false
        land()
        const now = scope.Window.activeFocusItem
        if (now && now !== scope)
            reveal(now)
    }

    // Scrolls each view around the item the least that shows it whole, with the room its ring
    // takes, and the explanation with it where both fit.
    function reveal(item) {
        for (let view = item.parent; view && view !== scope.parent; view = view.parent) {
            if (view.contentY === undefined || view.contentItem === undefined)
                continue
            const margin = 16
            const shown = [item]
            if (explanation && explanation.visible && within(explanation, view.contentItem))
                shown.push(explanation)
            let top = Infinity
            let bottom = -Infinity
            for (const each of shown) {
                const at = each.mapToItem(view.contentItem, 0, 0).y
                top = Math.min(top, at - margin)
                bottom = Math.max(bottom, at + each.height + margin)
            }
            let y = view.contentY
            if (bottom > y + view.height)
                y = bottom - view.height
            if (top < y)
                y = top
            y = Math.min(y, view.originY + view.contentHeight + view.bottomMargin - view.height)
            view.contentY = Math.max(y, view.originY - view.topMargin)
        }
    }

    // Whether `item` is `ancestor` or lies inside it.
    function within(item, ancestor) {
        for (let at = item; at; at = at.parent)
            if (at === ancestor)
                return true
        return false
    }
}
