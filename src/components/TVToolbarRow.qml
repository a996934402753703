import QtQuick

// The toolbar of a page on the TV, where pages have no navigation bar: its buttons in a
// focusable row at the top of the page. Up from the page's content comes here through
// enter(); Up here is left to the tab bar above; Down goes to `downTarget`. Left and Right
// move along the row, which remembers its button when the focus leaves and returns.
FocusScope {
    id: toolbar

    default property alias buttons: row.data
    property alias spacing: row.spacing
    // Where Down goes: usually the page's content.
    property Item downTarget: null

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    function focusable() {
        const list = []
        for (let i = 0; i < row.children.length; ++i) {
            const child = row.children[i]
            if (child.visible && child.enabled && child.focusPolicy !== Qt.NoFocus)
                list.push(child)
        }
        return list
    }

    // Takes the focus from the content below, on the button it had last. False when the
    // row holds the focus already or has nothing to focus: the page then lets Up go on to
    // the tab bar. A page calls it from its Up handler:
    //     Keys.onUpPressed: event => event.accepted = toolbar.enter()
    function enter() {
        const list = focusable()
        if (toolbar.activeFocus || list.length === 0)
            return false
        const remembered = list.find(button => button.focus)
        ;(remembered ?? list[0]).forceActiveFocus()
        return true
    }

    function move(step) {
        const list = focusable()
        const index = list.findIndex(button => button.activeFocus)
        const next = index + step
        if (index < 0 || next < 0 || next >= list.length)
            return false
        list[next].forceActiveFocus()
        return true
    }

    Keys.onLeftPressed: event => event.accepted = move(-1)
    Keys.onRightPressed: event => event.accepted = move(1)
    Keys.onDownPressed: event => {
        event.accepted = toolbar.downTarget !== null
        if (event.accepted)
            toolbar.downTarget.forceActiveFocus()
    }

    Row {
        id: row

        spacing: 24
    }
}
