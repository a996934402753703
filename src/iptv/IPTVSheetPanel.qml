import QtQuick

// The frame of the live tab's sheets: the page dimmed behind and kept from clicks, and a
// centred panel with its title and toolbar on top and a body below. A body taller than the
// stage allows scrolls, always far enough to show the focused item whole.
Item {
    id: frame

    property alias title: titleText.text
    // The toolbar row, at the top right.
    property alias toolbar: toolbarSlot.data
    default property alias body: bodyColumn.data
    property int panelWidth: 1200
    property alias bodySpacing: bodyColumn.spacing
    // The tallest body shown whole: a body with a list of its own sizes it to fit.
    readonly property real maximumBodyHeight: frame.height - 120 - head.height - 12 - 32 - 48 - 32
    readonly property Item focusedItem: Window.activeFocusItem
    // While the focus is in one of these, the body shows its end too (what follows them
    // takes no focus, so it is seen this way).
    property list<Item> endItems

    anchors.fill: parent

    function within(item, ancestor) {
        for (let at = item; at; at = at.parent)
            if (at === ancestor)
                return true
        return false
    }

    function scrollTo(y) {
        flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
    }

    // The item the body must show for the focus: a list inside the body scrolls to its own
    // focused row, so the body shows the list.
    function shownFor(focused) {
        let shown = focused
        for (let at = focused; at && at !== bodyColumn; at = at.parent)
            if (at.contentY !== undefined)
                shown = at
        return shown
    }

    function showFocused() {
        if (flick.contentY > flick.contentHeight - flick.height)
            scrollTo(flick.contentY)
        if (!frame.focusedItem || !within(frame.focusedItem, bodyColumn))
            return
        const item = shownFor(frame.focusedItem)
        if (Array.from(frame.endItems).some(end => within(item, end))) {
            scrollTo(flick.contentHeight)
            return
        }
        const top = item.mapToItem(bodyColumn, 0, 0).y + bodyColumn.y
        const bottom = top + item.height
        const margin = 24
        if (top - margin < flick.contentY)
            scrollTo(top - margin)
        else if (bottom + margin > flick.contentY + flick.height)
            scrollTo(bottom + margin - flick.height)
    }

    onFocusedItemChanged: showFocused()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: panel

        anchors.centerIn: parent
        width: frame.panelWidth
        height: Math.min(frame.height - 120, head.height + flick.contentHeight + 96 + 12)
        radius: 28
        color: "#1c1c20"

        Item {
            id: head

            x: 48
            y: 48
            width: parent.width - 96
            height: Math.max(titleText.implicitHeight, toolbarSlot.height)

            Text {
                id: titleText

                objectName: "sheetTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - toolbarSlot.width - 24
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 40
                font.weight: Font.Bold
            }

            Item {
                id: toolbarSlot

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width
                height: childrenRect.height
            }
        }

        Flickable {
            id: flick

            objectName: "sheetBody"
            // Room around the body for the focused item's ring and growth.
            x: 32
            anchors.top: head.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 32
            width: parent.width - 64
            contentHeight: bodyColumn.implicitHeight + 32
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            // A body that grew or shrank under the focus (an opened list) still shows it.
            onContentHeightChanged: Qt.callLater(frame.showFocused)
            onHeightChanged: Qt.callLater(frame.showFocused)

            Behavior on contentY {
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }

            Column {
                id: bodyColumn

                x: 16
                y: 16
                width: flick.width - 32
                spacing: 28
            }
        }
    }
}
