import QtQuick

// The layers an item opens over itself (sheets, a question, alerts), each a Loader that
// calls opened() when it has loaded and closed() when it turns inactive. The topmost open
// layer holds the remote, whichever opened or closed last; once none is open, what held the
// remote before the first one opened gets it back, else the host's content. One layer may
// close as the next opens (a question, then its outcome), so a close is looked at once both
// have happened.
//
// While the host does not hold the remote (a page left in the background), a layer takes
// no remote: it becomes the host's focus child, and has the remote when the host next does.
//
// A popup of the host outside the stack (a menu) gives the remote back through handBack()
// when it closes, so that a layer opened meanwhile gets it, as every layer's close does.
QtObject {
    id: stack

    // The item the layers cover: a FocusScope.
    required property Item host
    // Topmost first.
    property list<Loader> layers
    // Whether the remote is with the host now.
    property var holdsRemote: () => stack.host.activeFocus
    // Gives the host's content the remote, when what held it before is gone.
    property var focusContent: () => {}
    // What held the remote before the first layer opened; an opener may name it itself.
    property Item focusBefore: null
    property bool shown: false

    function topmost() {
        return Array.from(stack.layers).find(layer => layer.active && layer.item) ?? null
    }

    function inLayer(item) {
        const all = Array.from(stack.layers)
        for (let at = item; at; at = at.parent)
            if (all.includes(at))
                return true
        return false
    }

    // The topmost open layer takes the remote, or, while the host is without it, becomes
    // the host's focus child.
    function focusTopmost() {
        const open = stack.topmost()
        if (!open)
            return false
        if (stack.holdsRemote()) {
            open.item.forceActiveFocus()
        } else {
            open.item.focus = true
            open.focus = true
        }
        return true
    }

    // Only an item of the host's own can be given the remote back: the host itself, or what
    // holds it (a page stack), passes it on to the host's focus child, which may then be a
    // closed layer's empty Loader.
    function inHost(item) {
        for (let at = item ? item.parent : null; at; at = at.parent)
            if (at === stack.host)
                return !stack.inLayer(item)
        return false
    }

    function opened(loader) {
        const focused = stack.host.Window.activeFocusItem
        if (!stack.shown && !stack.focusBefore && stack.holdsRemote() && stack.inHost(focused))
            stack.focusBefore = focused
        stack.shown = true
        stack.focusTopmost()
    }

    // A popup that held the remote has closed: the topmost open layer takes it, and `item`
    // (what held it before the popup) gets it back once no layer is open.
    function handBack(item) {
        item.forceActiveFocus()
        if (!stack.topmost())
            return
        if (!stack.focusBefore)
            stack.focusBefore = item
        stack.focusTopmost()
    }

    // A Loader starts active, so each reports a change to inactive as its host is made: only
    // the layers that did open count.
    function closed() {
        Qt.callLater(() => {
            if (!stack.shown || stack.focusTopmost())
                return
            stack.shown = false
            const item = stack.focusBefore
            stack.focusBefore = null
            // An empty Loader would stay the host's focus child; without one the host finds
            // its content itself when it takes the remote.
            for (const layer of Array.from(stack.layers))
                layer.focus = false
            if (!stack.holdsRemote())
                return
            if (item && item.visible && item.enabled)
                item.forceActiveFocus()
            else
                stack.focusContent()
        })
    }
}
