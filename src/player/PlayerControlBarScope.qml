import QtQuick

// The keys of a control bar: Left and Right move the focus along the shown `controls`, in
// order, and stop at either end; the play/pause control (`initial`) has the focus first.
FocusScope {
    id: scope

    property var controls: []
    property Item initial

    function move(step) {
        const shown = controls.filter(control => control.visible)
        const at = shown.findIndex(control => control.activeFocus)
        const next = at + step
        if (at < 0 || next < 0 || next >= shown.length)
            return false
        shown[next].forceActiveFocus()
        return true
    }

    Component.onCompleted: if (initial) initial.focus = true

    Keys.onLeftPressed: event => { event.accepted = move(-1) }
    Keys.onRightPressed: event => { event.accepted = move(1) }
}
