import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.IPTV
import Orvane.Shell

// The live tab's page: the stored channels as a grid of cards, narrowed by a category menu
// and a typed search; Enter on a card plays the channel. The toolbar's menu adds and
// manages playlist sources and refreshes them all; F5 reads the stored lists again.
//
// Keys: Up and Down walk the rows (toolbar, search and category, the empty state's
// buttons, then the grid or the state's button); Left and Right move along a row, and
// between the category button and the toolbar at the header's right end. Up from the
// grid's top row reaches the header. A sheet or the alert takes the focus and gives it
// back when it closes; so do the two menus, through the same layer stack.
FocusScope {
    id: page

    objectName: "liveTVPage"

    property QtObject navigator: null
    property AppTheme theme: ViewStore.theme
    // Made with the page unless a host hands one in.
    property LiveTVViewModel viewModel: null
    readonly property string contentState: !viewModel ? "loading"
                                           : (viewModel.isLoading || viewModel.isReading) ? "loading"
                                           : viewModel.showsEmptyState ? "empty"
                                           : viewModel.hasFilteredChannels ? "grid" : "noMatch"
    readonly property alias grid: grid
    readonly property alias toolbar: toolbar
    readonly property alias searchField: searchField

    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    Component {
        id: modelMaker

        LiveTVViewModel {}
    }

    Component.onCompleted: if (!viewModel) viewModel = modelMaker.createObject(page)

    // The columns of 176-pixel cells (a card and its gap) that fit, never fewer than one.
    function columnsFor(width) {
        return isFinite(width) ? Math.max(1, Math.floor((width - 32) / 176)) : 1
    }

    function rows() {
        return [[toolbar], [searchField, clearButton, categoryButton], [smallAddButton, smallManageButton],
                [grid, emptyAddButton, noMatchButton], [emptyManageButton]]
    }

    function usable(item) {
        if (item === toolbar)
            return toolbar.focusable().length > 0
        if (item === grid)
            return page.contentState === "grid" && grid.count > 0
        return item.visible && item.enabled
    }

    function rowIndexOfFocus() {
        const all = rows()
        for (let i = 0; i < all.length; ++i)
            if (all[i].some(item => item.activeFocus))
                return i
        return -1
    }

    function enterRow(items) {
        const item = items.find(candidate => usable(candidate))
        if (!item)
            return false
        if (item === toolbar)
            return toolbar.enter()
        item.forceActiveFocus()
        return true
    }

    function moveRow(step) {
        const all = rows()
        const at = rowIndexOfFocus()
        if (at < 0)
            return false
        for (let next = at + step; next >= 0 && next < all.length; next += step)
            if (enterRow(all[next]))
                return true
        return false
    }

    // The lines Left and Right walk, left to right as on screen. The toolbar's button sits at
    // the header's right end, above and right of the category button, so the search row's
    // line runs on to it: Left from the button reaches the categories, Right from them the
    // button. The grid walks its own cards.
    function lines() {
        return [[searchField, clearButton, categoryButton, toolbar], [smallAddButton, smallManageButton]]
    }

    function moveAlong(step) {
        const line = lines().find(items => items.some(item => item.activeFocus)) ?? []
        const items = line.filter(item => usable(item))
        const at = items.findIndex(item => item.activeFocus)
        const target = items[at + step]
        if (at < 0 || !target)
            return false
        if (target === toolbar)
            return toolbar.enter()
        target.forceActiveFocus()
        return true
    }

    // Where the focus goes when the page takes it, or when what held it went away.
    function focusContent() {
        for (const item of [grid, emptyAddButton, noMatchButton, searchField])
            if (usable(item)) {
                item.forceActiveFocus()
                return
            }
    }

    Keys.onUpPressed: event => event.accepted = moveRow(-1)
    Keys.onDownPressed: event => event.accepted = moveRow(1)
    Keys.onLeftPressed: event => event.accepted = moveAlong(-1)
    Keys.onRightPressed: event => event.accepted = moveAlong(1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F5 && viewModel) {
            viewModel.startLoadData()
            event.accepted = true
        }
    }

    onActiveFocusChanged: {
        if (activeFocus)
            Qt.callLater(() => {
                if (page.Window.activeFocusItem === page)
                    page.focusContent()
            })
    }
    // The focused control may vanish with its state (a grid emptied, the empty state gone).
    onContentStateChanged: Qt.callLater(() => {
        const focused = page.Window.activeFocusItem
        if (page.activeFocus && (focused === page || (focused && !focused.visible)))
            page.focusContent()
    })

    PageBackgroundView {
        anchors.fill: parent
        background: page.theme ? page.theme.style : null
    }

    Text {
        objectName: "title"
        x: 80
        y: 64
        text: qsTr("live_tv")
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 44
        font.weight: Font.Bold
    }

    TVToolbarRow {
        id: toolbar

        objectName: "liveToolbar"
        anchors.right: parent.right
        anchors.rightMargin: 80
        y: 56

        TVToolbarButton {
            id: menuButton

            objectName: "moreButton"
            symbol: "ellipsis.circle"
            Accessible.name: qsTr("more")
            onClicked: {
                // Right-aligned with its button, which sits near the screen's right edge.
                pageMenu.popup(menuButton, menuButton.width - pageMenu.width, menuButton.height + 8)
                // The remote starts on the first entry.
                pageMenu.currentIndex = 0
            }
        }
    }

    Menu {
        id: pageMenu

        // A sheet asked for by an entry, opened once the menu has closed: a menu that closes
        // with the remote gives it back to the window after its closing transition, which
        // would take it from a sheet opened before.
        property var openAfterClosing: null

        objectName: "pageMenu"
        BackKey.onPressed: pageMenu.close()
        onClosed: {
            const open = pageMenu.openAfterClosing
            pageMenu.openAfterClosing = null
            layers.handBack(menuButton)
            if (open) {
                // The entry goes with the menu: the sheet gives the remote back to the menu's button.
                if (!layers.focusBefore)
                    layers.focusBefore = menuButton
                open()
            }
        }
        background: Rectangle {
            implicitWidth: 520
            radius: 12
            color: "#1f2633"
        }

        LiveTVMenuItem {
            objectName: "addSourceEntry"
            symbol: "plus.circle"
            text: qsTr("add_datasource")
            onTriggered: pageMenu.openAfterClosing = () => page.viewModel.showAddDataSource()
        }
        LiveTVMenuItem {
            objectName: "manageSourcesEntry"
            symbol: "list.bullet"
            text: qsTr("manage_datasources")
            onTriggered: pageMenu.openAfterClosing = () => page.viewModel.showManageDataSources()
        }
        MenuSeparator {}
        LiveTVMenuItem {
            objectName: "refreshEntry"
            symbol: "arrow.clockwise"
            text: qsTr("refresh")
            enabled: page.viewModel ? page.viewModel.canRefresh : false
            onTriggered: page.viewModel.startRefresh()
        }
    }

    // The header: the search field and the category menu; below them, while there is no
    // channel at all, the two source buttons.
    Rectangle {
        id: header

        objectName: "header"
        x: 0
        y: 140
        width: parent.width
        height: headerColumn.implicitHeight + 32
        color: Qt.rgba(0.1, 0.1, 0.12, 0.55)

        Column {
            id: headerColumn

            x: 80
            y: 16
            width: parent.width - 160
            spacing: 12

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24

                FocusScope {
                    id: searchBox

                    width: 760
                    height: 72

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Qt.rgba(1, 1, 1, searchField.activeFocus ? 0.18 : 0.1)
                    }

                    FocusRing {
                        anchors.fill: parent
                        anchors.margins: -6
                        radius: 16
                        shown: searchField.activeFocus
                    }

                    SymbolImage {
                        id: glass

                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 32
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }

                    TextField {
                        id: searchField

                        objectName: "searchField"
                        anchors.left: glass.right
                        anchors.leftMargin: 12
                        anchors.right: clearButton.visible ? clearButton.left : parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: qsTr("search")
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
                        color: "white"
                        font.pixelSize: 30
                        background: null
                        inputMethodHints: Qt.ImhNoPredictiveText
                        text: page.viewModel ? page.viewModel.searchText : ""
                        onTextEdited: page.viewModel.searchText = text
                        // Enter leaves the field for the results.
                        onAccepted: page.moveRow(1)
                        // Left and Right move the cursor; at an end they move along the row.
                        Keys.onLeftPressed: event => {
                            event.accepted = cursorPosition > 0
                            if (event.accepted)
                                cursorPosition -= 1
                        }
                        Keys.onRightPressed: event => {
                            event.accepted = cursorPosition < length
                            if (event.accepted)
                                cursorPosition += 1
                        }
                    }

                    TVButton {
                        id: clearButton

                        objectName: "clearSearchButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        padding: 12
                        visible: page.viewModel ? page.viewModel.searchText !== "" : false
                        Accessible.name: qsTr("clear_search")
                        onClicked: {
                            page.viewModel.clearSearch()
                            searchField.forceActiveFocus()
                        }
                        contentItem: SymbolImage {
                            name: "xmark.circle.fill"
                            size: 28
                            color: Qt.rgba(1, 1, 1, clearButton.activeFocus ? 1 : 0.6)
                        }
                        // Sized to the symbol, inside the field; the ring and the growth are
                        // every button's.
                        background: Item {
                            FocusRing {
                                objectName: "focusRing"
                                anchors.fill: parent
                                radius: height / 2
                                shown: clearButton.activeFocus
                            }
                        }
                    }
                }

                TVButton {
                    id: categoryButton

                    objectName: "categoryButton"
                    height: 72
                    Accessible.name: page.viewModel ? page.viewModel.selectedCategory : ""
                    onClicked: {
                        categoryMenu.popup(categoryButton, 0, categoryButton.height + 8)
                        // Down from the chip in force reaches the next one.
                        categoryMenu.currentIndex = page.viewModel.selectedCategoryIndex
                    }
                    contentItem: Row {
                        spacing: 12

                        Text {
                            objectName: "categoryLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 420)
                            elide: Text.ElideRight
                            text: page.viewModel ? page.viewModel.selectedCategory : ""
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 28
                        }

                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.down"
                            size: 24
                            color: "white"
                        }
                    }
                }
            }

            Row {
                objectName: "sourceButtonsRow"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24
                visible: page.viewModel ? page.viewModel.showsEmptyState : false

                TVToolbarButton {
                    id: smallAddButton

                    objectName: "smallAddButton"
                    symbol: "plus.circle"
                    text: qsTr("add_datasource")
                    onClicked: page.viewModel.showAddDataSource()
                }
                TVToolbarButton {
                    id: smallManageButton

                    objectName: "smallManageButton"
                    symbol: "list.bullet"
                    text: qsTr("manage_datasources")
                    onClicked: page.viewModel.showManageDataSources()
                }
            }
        }
    }

    Menu {
        id: categoryMenu

        objectName: "categoryMenu"
        BackKey.onPressed: categoryMenu.close()
        onClosed: layers.handBack(categoryButton)
        // Long playlists have many categories: the menu scrolls within the stage.
        height: Math.min(implicitHeight, page.height - 360)
        background: Rectangle {
            implicitWidth: 560
            radius: 12
            color: "#1f2633"
        }

        Instantiator {
            model: page.viewModel ? page.viewModel.categories : []
            delegate: LiveTVMenuItem {
                required property string modelData
                required property int index

                objectName: "categoryEntry" + index
                text: modelData
                symbol: page.viewModel && index === page.viewModel.selectedCategoryIndex ? "checkmark" : ""
                onTriggered: page.viewModel.selectCategoryAt(index)
            }
            onObjectAdded: (index, object) => categoryMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => categoryMenu.removeItem(object)
        }
    }

    // The content area: exactly one of loading, empty, the grid and no match.
    Item {
        id: content

        objectName: "content"
        anchors.top: header.bottom
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right

        Column {
            objectName: "loadingState"
            anchors.centerIn: parent
            spacing: 24
            visible: page.contentState === "loading"

            RotatingIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 70
                visible: parent.visible
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.viewModel && page.viewModel.statusMessage !== "" && page.viewModel.isLoading
                      ? page.viewModel.statusMessage : qsTr("加载中...")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 28
            }
        }

        Column {
            objectName: "emptyState"
            anchors.centerIn: parent
            spacing: 24
            visible: page.contentState === "empty"

            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "tv.slash"
                size: 96
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("no_channels")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 40
                font.weight: Font.DemiBold
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("add_iptv_datasource_to_start")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 28
            }
            TVToolbarButton {
                id: emptyAddButton

                objectName: "emptyAddButton"
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "plus.circle"
                text: qsTr("add_datasource")
                onClicked: page.viewModel.showAddDataSource()
            }
            TVToolbarButton {
                id: emptyManageButton

                objectName: "emptyManageButton"
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "list.bullet"
                text: qsTr("manage_datasources")
                onClicked: page.viewModel.showManageDataSources()
            }
        }

        Column {
            objectName: "noMatchState"
            anchors.centerIn: parent
            spacing: 24
            visible: page.contentState === "noMatch"

            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "magnifyingglass"
                size: 80
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("no_matching_channels_found")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 34
                font.weight: Font.DemiBold
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("try_adjusting_search_or_category")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 28
            }
            TVToolbarButton {
                id: noMatchButton

                objectName: "noMatchClearButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("clear_search")
                onClicked: {
                    page.viewModel.clearSearch()
                    page.viewModel.selectCategoryAt(0)
                }
            }
        }

        GridView {
            id: grid

            // The item the remote is on, kept across a replaced list.
            property string keptId: ""
            readonly property int columns: page.columnsFor(page.width)
            // What a focused card's growth and ring take past its cell.
            readonly property int focusRoom: 8

            objectName: "channelGrid"
            visible: page.contentState === "grid"
            anchors.fill: parent
            // The columns are centred on the stage, clear of its edges; the clip reaches past
            // the outer columns by the room a focused card's growth and ring take.
            anchors.leftMargin: Math.max(80, (parent.width - columns * cellWidth) / 2) - focusRoom
            anchors.rightMargin: anchors.leftMargin
            leftMargin: focusRoom
            rightMargin: focusRoom
            topMargin: 24
            bottomMargin: 24
            cellWidth: 176
            cellHeight: 156
            clip: true
            keyNavigationEnabled: true
            highlightMoveDuration: 200
            highlightRangeMode: GridView.ApplyRange
            preferredHighlightBegin: 24
            preferredHighlightEnd: height - 24
            boundsBehavior: Flickable.StopAtBounds
            // A new filter that moves the current card far moves the view: its cards are
            // rebound where it lands instead of made anew.
            reuseItems: true
            model: page.viewModel ? page.viewModel.filteredChannels : null
            onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

            Keys.onUpPressed: event => {
                if (currentIndex >= columns) {
                    moveCurrentIndexUp()
                    event.accepted = true
                } else {
                    event.accepted = page.moveRow(-1)
                }
            }

            Connections {
                target: page.viewModel ? page.viewModel.filteredChannels : null

                function onRowsAboutToBeReplaced() {
                    grid.keptId = grid.currentItem ? grid.currentItem.channelId : ""
                }
                // Told before the kept rows change: the view moves to the card first, so the
                // change then rebinds only the cards it shows there.
                function onRowsReplaced() {
                    const row = grid.keptId !== "" ? page.viewModel.filteredChannels.rowOf(grid.keptId) : -1
                    grid.currentIndex = row >= 0 ? row : (grid.count > 0 ? 0 : -1)
                    if (grid.currentIndex >= 0)
                        grid.positionViewAtIndex(grid.currentIndex, GridView.Contain)
                }
            }

            ScrollIndicator.vertical: ScrollIndicator {}

            // Back from the player, the page shrinks by the tab bar's height: the card the
            // remote is on stays in view.
            HighlightKeptInRange {
                view: grid
            }

            delegate: Item {
                required property int index
                required property string channelId
                required property string name
                required property string category
                required property string logoUrl

                width: grid.cellWidth
                height: grid.cellHeight

                ChannelCardView {
                    objectName: "channelCard"
                    anchors.centerIn: parent
                    focus: parent.GridView.isCurrentItem
                    name: parent.name
                    category: parent.category
                    logoUrl: parent.logoUrl
                    onTapped: {
                        grid.currentIndex = parent.index
                        page.viewModel.playChannelAt(parent.index)
                    }
                }
            }
        }
    }

    Rectangle {
        id: footer

        objectName: "footer"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 120
        color: Qt.rgba(0.1, 0.1, 0.12, 0.55)

        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(0.56, 0.56, 0.58, 0.6)
        }

        Column {
            x: 80
            y: 16
            spacing: 4

            Text {
                objectName: "channelCountText"
                // While an operation runs this line is its progress, which the loading state
                // in the middle shows already: it is told once.
                opacity: page.viewModel && page.viewModel.isLoading && page.viewModel.statusMessage !== "" ? 0 : 1
                text: page.viewModel ? page.viewModel.channelCountText : ""
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 26
            }
            Row {
                spacing: 32

                Text {
                    objectName: "dataSourceText"
                    text: page.viewModel ? page.viewModel.dataSourceText : ""
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 24
                }
                Text {
                    objectName: "lastUpdateText"
                    visible: text !== ""
                    text: page.viewModel ? page.viewModel.lastUpdateText : ""
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 24
                }
            }
        }

        RotatingIndicator {
            objectName: "footerSpinner"
            anchors.right: parent.right
            anchors.rightMargin: 80
            anchors.verticalCenter: parent.verticalCenter
            size: 44
            visible: page.viewModel ? page.viewModel.isLoading : false
        }
    }

    // Whether the remote is with this page: it is on screen and it, or its stack, holds the
    // focus. A page made or left in the background must not pull the remote from the tab bar
    // or another tab when a layer of its own opens or closes.
    function holdsRemote() {
        const stack = page.StackView.view
        return page.visible && (page.activeFocus || (stack !== null && stack.activeFocus))
    }

    // The sheets and the alert: the topmost open one holds the remote, and once none is open
    // what held it before gets it back. Opened while the page does not hold the remote, a
    // layer becomes the page's focus child and takes the remote when the page does.
    IPTVLayerStack {
        id: layers

        host: page
        layers: [alert, manageSheet, addSheet]
        holdsRemote: () => page.holdsRemote()
        focusContent: () => page.focusContent()
    }

    // A change of the stored sources the page learnt of (a refresh of them all, a late
    // outcome) is shown by an open management sheet too.
    Connections {
        target: page.viewModel

        function onSourcesChanged() {
            if (manageSheet.item)
                manageSheet.item.model.startLoad()
        }
    }

    Loader {
        id: addSheet

        objectName: "addSheet"
        anchors.fill: parent
        z: 5
        active: page.viewModel ? page.viewModel.showingAddDataSource : false
        onLoaded: layers.opened(addSheet)
        onActiveChanged: if (!active) layers.closed()

        sourceComponent: AddDataSourceView {
            presenter: page.viewModel
            onDataSourceAdded: page.viewModel.startLoadData()
            onCloseRequested: page.viewModel.hideAddDataSource()
        }
    }

    Loader {
        id: manageSheet

        objectName: "manageSheet"
        anchors.fill: parent
        z: 5
        active: page.viewModel ? page.viewModel.showingManageDataSources : false
        onLoaded: layers.opened(manageSheet)
        onActiveChanged: if (!active) layers.closed()

        sourceComponent: ManageDataSourcesView {
            presenter: page.viewModel
            onDataSourcesChanged: page.viewModel.startLoadData()
            onCloseRequested: page.viewModel.hideManageDataSources()
        }
    }

    Loader {
        id: alert

        objectName: "alert"
        anchors.fill: parent
        z: 10
        active: page.viewModel ? page.viewModel.showingAlert : false
        onLoaded: layers.opened(alert)
        onActiveChanged: if (!active) layers.closed()

        sourceComponent: IPTVAlert {
            title: page.viewModel ? page.viewModel.alertTitle : ""
            message: page.viewModel ? page.viewModel.alertMessage : ""
            onDismissed: page.viewModel.dismissAlert()
        }
    }
}
