import QtQuick
import QtQuick.Window

// A settings detail page: its title, then its sections down the page from the leading edge.
// Up and Down move between the rows (anything inside that sets `settingsRow`), Left and
// Right between rows side by side; the remote stays on the page at its edges. A page taller
// than the stage scrolls so that the item holding the remote stays in sight.
FocusScope {
    id: form

    property string title
    default property alias content: column.data

    width: 1920
    height: 1080

    // The first row in the page's own order: nothing is laid out yet.
    Component.onCompleted: {
        const all = collect(column, [])
        if (all.length > 0)
            all[0].focus = true
    }

    function collect(item, found) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (child.settingsRow === true)
                found.push(child)
            else
                collect(child, found)
        }
        return found
    }

    // The rows in reading order.
    function rows() {
        return collect(column, []).map(row => ({ row: row, at: row.mapToItem(form, 0, 0) }))
                                  .sort((a, b) => a.at.y - b.at.y || a.at.x - b.at.x)
                                  .map(entry => entry.row)
    }

    function move(key) {
        const all = rows()
        const current = all.find(row => row.activeFocus)
        if (!current)
            return
        const from = current.mapToItem(form, 0, 0)
        const sameLine = row => Math.abs(row.mapToItem(form, 0, 0).y - from.y) < 4
        let candidates = []
        if (key === Qt.Key_Down)
            candidates = all.filter(row => row.mapToItem(form, 0, 0).y > from.y + 4)
        else if (key === Qt.Key_Up)
            candidates = all.filter(row => row.mapToItem(form, 0, 0).y < from.y - 4).reverse()
        else if (key === Qt.Key_Right)
            candidates = all.filter(row => sameLine(row) && row.mapToItem(form, 0, 0).x > from.x)
        else if (key === Qt.Key_Left)
            candidates = all.filter(row => sameLine(row) && row.mapToItem(form, 0, 0).x < from.x).reverse()
        if (candidates.length === 0)
            return
        // Up lands on the first row of the line above, as Down does on the line below.
        let target = candidates[0]
        if (key === Qt.Key_Up) {
            const line = target.mapToItem(form, 0, 0).y
            target = all.find(row => Math.abs(row.mapToItem(form, 0, 0).y - line) < 4)
        }
        target.forceActiveFocus()
    }

    Text {
        id: heading

        objectName: "pageTitle"
        x: 80
        y: 60
        text: form.title
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 48
        font.bold: true
    }

    Flickable {
        id: flick

        objectName: "formFlick"
        x: 80
        y: heading.y + heading.height + 36
        width: form.width - 2 * x
        // Stops above the television's overscan band at the bottom.
        height: form.height - y - 60
        contentWidth: width
        contentHeight: column.height + 60
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Behavior on contentY {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }

        Column {
            id: column

            width: flick.width
            spacing: 36
        }
    }

    // Scrolls just enough to show the item with the remote, with a margin for its ring.
    function reveal(item) {
        let inside = false
        for (let parent = item; parent && !inside; parent = parent.parent)
            inside = parent === column
        if (!inside)
            return
        const top = column.mapFromItem(item, 0, 0).y - 24
        const bottom = top + item.height + 48
        const limit = Math.max(0, flick.contentHeight - flick.height)
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top)
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(limit, bottom - flick.height)
    }

    Connections {
        target: form.Window.window

        function onActiveFocusItemChanged() {
            form.reveal(form.Window.window ? form.Window.window.activeFocusItem : null)
        }
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            move(event.key)
            event.accepted = true
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            move(event.key)
            event.accepted = true
        }
    }
}
