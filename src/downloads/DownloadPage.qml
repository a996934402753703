import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Downloads
import Orvane.Shell

// The download tab's page: the connection to an aria2 daemon, the form that adds a link, and
// the daemon's tasks. Its model is made the first time the page is shown, so an automatic
// connection's alert appears where the viewer looks; the list is polled while the page is
// shown and connected.
//
// Keys: Up and Down walk the rows (toolbar, connect, address, secret, auto-connect, add, link,
// folder, then the tasks); Left and Right move along a row. A text field takes typing and
// leaves on Up and Down. The alert takes the focus (Enter or Back dismisses it); the loading
// overlay takes every key but Back.
FocusScope {
    id: page

    objectName: "downloadPage"

    property QtObject navigator: null
    property AppTheme theme: ViewStore.theme
    // Made on first show unless a host hands one in.
    property DownloadPageViewModel viewModel: null
    readonly property bool connected: viewModel ? viewModel.isConnected : false
    readonly property bool loading: viewModel ? viewModel.isLoading : false
    readonly property alias toolbar: toolbar
    readonly property alias list: list
    readonly property alias connectButton: connectButton
    readonly property alias urlField: urlField
    readonly property alias secretField: secretField
    readonly property alias autoConnectSwitch: autoConnectSwitch
    readonly property alias addButton: addButton
    readonly property alias linkField: linkField
    readonly property alias directoryField: directoryField
    readonly property alias addSection: addSection
    // The item to give the focus back to once the alert or the loading overlay is gone, and
    // whether one of them took it (a Loader also reports a change of `active` as it is made).
    property Item focusBefore: null
    property bool layerTookFocus: false
    // The item the remote goes back to from the moment the layer has gone until it is there.
    property Item focusReturning: null
    // The folder picker of "browse" is open.
    property bool choosingFolder: false

    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    Component {
        id: modelMaker

        DownloadPageViewModel {}
    }

    function ensureModel() {
        if (!page.viewModel)
            page.viewModel = modelMaker.createObject(page)
    }

    Component.onCompleted: if (visible) ensureModel()
    onVisibleChanged: if (visible) ensureModel()

    Binding {
        target: page.viewModel
        property: "shown"
        value: page.visible
        when: page.viewModel !== null
    }

    // The rows Up and Down walk, top to bottom; each is an item or a list of items (Left and
    // Right move along it). Hidden and disabled items are skipped.
    function rows() {
        return [[toolbar], [connectButton], [urlField], [secretField], [autoConnectSwitch], [addButton],
                [linkField], [directoryField, browseButton], [list]]
    }

    function usable(item) {
        if (item === list)
            return list.count > 0
        if (item === toolbar)
            return toolbar.focusable().length > 0
        return item.visible && item.enabled
    }

    function rowIndexOfFocus() {
        const all = rows()
        for (let i = 0; i < all.length; ++i)
            if (all[i].some(item => item.activeFocus))
                return i
        return -1
    }

    // Enters the row at its usable item nearest, across, to the item that has the focus (the
    // task's delete button at the right goes up to "browse", not to the folder field).
    function enterRow(items, from) {
        const usableItems = items.filter(candidate => usable(candidate))
        if (usableItems.length === 0)
            return false
        const centre = item => item.mapToItem(page, item.width / 2, 0).x
        const across = from ? centre(from) : 0
        const item = usableItems.reduce((best, candidate) =>
            Math.abs(centre(candidate) - across) < Math.abs(centre(best) - across) ? candidate : best)
        if (item === toolbar)
            return toolbar.enter()
        item.forceActiveFocus()
        if (item === list)
            page.revealList()
        else if ((item === directoryField || item === browseButton) && list.count === 0)
            page.revealBelowForms(item)
        else
            page.reveal(item)
        return true
    }

    function moveRow(step) {
        const all = rows()
        let at = rowIndexOfFocus()
        if (at < 0)
            return false
        const from = page.Window.activeFocusItem
        for (let next = at + step; next >= 0 && next < all.length; next += step)
            if (enterRow(all[next], from))
                return true
        return false
    }

    function moveAlong(step) {
        const row = rows()[rowIndexOfFocus()] ?? []
        const items = row.filter(item => usable(item))
        const at = items.findIndex(item => item.activeFocus)
        const target = items[at + step]
        if (at < 0 || !target)
            return false
        target.forceActiveFocus()
        return true
    }

    function reveal(item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 40 < flick.contentY)
            flick.contentY = Math.max(0, top - 40)
        else if (bottom + 40 > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, bottom + 40 - flick.height)
    }

    // The list's problem line sits below the fold under the forms, where no focus leads while
    // there are no rows: it is brought into view as it appears, as far as the focused item
    // stays in view. Worked out from the layout, not from `contentY`, which glides.
    function revealListProblem() {
        if (listProblemText.text === "")
            return
        // The columns place the line only as the scene is next drawn.
        listProblemText.parent.forceLayout()
        sections.forceLayout()
        const lowest = Math.max(0, sections.implicitHeight - flick.height)
        let y = Math.min(lowest, listProblemText.mapToItem(sections, 0, listProblemText.height + 8).y - flick.height)
        // While the alert or another layer holds the remote, what stays in view is where the
        // remote goes back to as the layer closes.
        const focused = page.focusReturning ? page.focusReturning
                        : page.layerTookFocus && page.focusBefore ? page.focusBefore : page.Window.activeFocusItem
        for (let at = focused; at; at = at.parent) {
            if (at === flick.contentItem) {
                // Its top as it stands once it has grown with the focus (by up to 8% about its
                // centre), which it may still be doing.
                y = Math.min(y, focused.mapToItem(sections, 0, 0).y - Math.ceil(focused.height * 0.04))
                break
            }
        }
        if (y > flick.contentY)
            flick.contentY = y
    }

    // With no rows, the last form row is as far as the focus goes: what the list section says
    // in place of rows (no tasks, or why none can be read) is brought into view from there,
    // as far as the focused item stays in view.
    // One target: contentY is animated, so a second reveal would read the old value back and
    // undo the first.
    function revealBelowForms(focused) {
        const top = item => item.mapToItem(flick.contentItem, 0, 0).y
        const listBottom = top(listSection) + listSection.height
        const focusedTop = top(focused)
        let y = Math.min(listBottom + 40 - flick.height, focusedTop - 40)
        y = Math.max(y, focusedTop + focused.height + 40 - flick.height)
        flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, y))
    }

    // The rows went from under the remote (the list read again empty, or the connection gone):
    // it lands where the page says why, brought into view with it. Still connected, that is
    // the last form row, above what the list section says in place of rows; otherwise the
    // connect button, beside the status that says what became of the connection.
    function landOutsideList() {
        const landing = page.connected ? directoryField : connectButton
        landing.forceActiveFocus()
        // Once the list and what replaces it have followed the count, and the columns have
        // placed them (they do as the scene is next drawn): a target worked out before would
        // lie past the shorter page's end.
        Qt.callLater(() => {
            emptyState.parent.forceLayout()
            sections.forceLayout()
            if (landing === directoryField)
                page.revealBelowForms(landing)
            else
                page.reveal(landing)
        })
    }

    // The list read again shorter under the remote: it stays on a row that is left, and the
    // page, which the shorter list may leave scrolled past its rows, brings that row into view
    // once the list and the columns have followed the count.
    function revealFocusedRow() {
        Qt.callLater(() => {
            list.forceLayout()
            sections.forceLayout()
            const focused = page.Window.activeFocusItem
            if (focused && list.activeFocus)
                page.reveal(focused)
        })
    }

    function revealList() {
        flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, listSection.y))
    }

    Keys.onUpPressed: event => event.accepted = moveRow(-1)
    Keys.onDownPressed: event => event.accepted = moveRow(1)
    Keys.onLeftPressed: event => event.accepted = moveAlong(-1)
    Keys.onRightPressed: event => event.accepted = moveAlong(1)

    // Focus lands on the connect button when the page takes it and nothing inside holds it.
    onActiveFocusChanged: {
        if (activeFocus)
            Qt.callLater(() => {
                if (page.Window.activeFocusItem === page)
                    connectButton.forceActiveFocus()
            })
    }

    PageBackgroundView {
        anchors.fill: parent
        background: page.theme ? page.theme.style : null
    }

    Text {
        objectName: "title"
        x: 80
        y: 64
        text: qsTr("download_management")
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 44
        font.weight: Font.Bold
    }

    TVToolbarRow {
        id: toolbar

        objectName: "downloadToolbar"
        anchors.right: parent.right
        anchors.rightMargin: 80
        y: 60

        RefreshButton {
            objectName: "refreshButton"
            enabled: page.connected
            task: () => page.viewModel.startRefresh()
        }
    }

    component Section: Rectangle {
        default property alias content: sectionColumn.data
        property string icon: ""
        property color iconColor: "white"
        property string title: ""
        property alias trailing: trailingRow.data

        width: flick.width
        height: sectionColumn.implicitHeight + 64
        radius: 24
        color: Qt.rgba(0.12, 0.12, 0.14, 0.72)

        Column {
            id: sectionColumn

            x: 32
            y: 32
            width: parent.width - 64
            spacing: 24

            Item {
                width: parent.width
                height: Math.max(64, trailingRow.implicitHeight)

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: icon
                        size: 40
                        color: iconColor
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: title
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 34
                        font.weight: Font.DemiBold
                    }
                }

                Row {
                    id: trailingRow

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 24
                }
            }
        }
    }

    Flickable {
        id: flick

        objectName: "downloadFlick"
        x: 80
        y: 150
        width: parent.width - 160
        height: parent.height - y - 60
        contentHeight: sections.implicitHeight
        clip: true
        interactive: false
        boundsBehavior: Flickable.StopAtBounds

        Behavior on contentY {
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }

        Column {
            id: sections

            width: flick.width
            spacing: 20

            Section {
                objectName: "connectionSection"
                icon: "link"
                iconColor: "#0A84FF"
                title: qsTr("aria2_connection_settings")
                trailing: [
                    Text {
                        objectName: "connectionStatus"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.viewModel ? page.viewModel.connectionStatusText : ""
                        textFormat: Text.PlainText
                        color: page.connected ? "#34C759" : Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 24
                        width: Math.min(implicitWidth, 640)
                        elide: Text.ElideRight
                    },
                    DownloadButton {
                        id: connectButton

                        objectName: "connectButton"
                        // Where the focus lands when the page takes it.
                        focus: true
                        text: page.viewModel ? page.viewModel.connectionButtonTitle : ""
                        enabled: page.viewModel !== null && !page.loading
                        onClicked: page.viewModel.startToggleConnection()
                    }
                ]

                DownloadTextField {
                    id: urlField

                    objectName: "urlField"
                    width: parent.width
                    label: qsTr("HTTP URL:")
                    placeholder: qsTr("http://127.0.0.1:6800/jsonrpc")
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    problem: page.viewModel && page.viewModel.isInsecureEndpoint
                             ? qsTr("aria2_insecure_endpoint") : ""
                    text: page.viewModel ? page.viewModel.aria2Url : ""
                    onEdited: {
                        page.viewModel.aria2Url = text
                        page.viewModel.settingsChanged()
                    }
                }

                DownloadTextField {
                    id: secretField

                    objectName: "secretField"
                    width: parent.width
                    label: qsTr("Secret Token:")
                    placeholder: qsTr("enter_aria2c_secret_optional")
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    text: page.viewModel ? page.viewModel.aria2Secret : ""
                    onEdited: page.viewModel.aria2Secret = text
                    // Stored once the viewer is done with it, not a keystroke at a time.
                    onEditingFinished: if (page.viewModel) page.viewModel.secretEditingFinished()
                }

                Row {
                    width: parent.width
                    spacing: 16

                    Text {
                        width: 260
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("auto_connect_colon")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.pixelSize: 28
                    }

                    Switch {
                        id: autoConnectSwitch

                        objectName: "autoConnectSwitch"
                        focusPolicy: Qt.StrongFocus
                        checked: page.viewModel ? page.viewModel.autoConnect : false
                        scale: activeFocus ? 1.08 : 1
                        Accessible.name: qsTr("auto_connect_colon")
                        Keys.onReturnPressed: toggle()
                        Keys.onEnterPressed: toggle()
                        onCheckedChanged: if (page.viewModel && checked !== page.viewModel.autoConnect) {
                            page.viewModel.autoConnect = checked
                            page.viewModel.settingsChanged()
                        }

                        Behavior on scale {
                            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                        }

                        indicator: Rectangle {
                            implicitWidth: 96
                            implicitHeight: 52
                            radius: height / 2
                            color: autoConnectSwitch.checked ? "#34C759" : Qt.rgba(1, 1, 1, 0.2)

                            Rectangle {
                                x: autoConnectSwitch.checked ? parent.width - width - 4 : 4
                                y: 4
                                width: parent.height - 8
                                height: width
                                radius: width / 2
                                color: "white"

                                Behavior on x {
                                    NumberAnimation { duration: 150 }
                                }
                            }

                            Rectangle {
                                objectName: "focusRing"
                                anchors.fill: parent
                                anchors.margins: -8
                                radius: height / 2
                                color: "transparent"
                                border.width: 4
                                border.color: "#34C759"
                                visible: autoConnectSwitch.activeFocus
                            }
                        }
                        contentItem: Item {}
                    }
                }
            }

            Section {
                id: addSection

                objectName: "addSection"
                opacity: page.connected ? 1.0 : 0.6
                icon: "plus.circle"
                iconColor: "#34C759"
                title: qsTr("add_download")
                trailing: [
                    DownloadButton {
                        id: addButton

                        objectName: "addButton"
                        text: qsTr("add_download")
                        enabled: page.connected && !page.loading
                        onClicked: page.viewModel.startAddDownload()
                    }
                ]

                DownloadTextField {
                    id: linkField

                    objectName: "linkField"
                    width: parent.width
                    label: qsTr("download_link_colon")
                    placeholder: qsTr("enter_download_link_http_ftp_magnet")
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    text: page.viewModel ? page.viewModel.newDownloadUrl : ""
                    onEdited: page.viewModel.newDownloadUrl = text
                    onAccepted: if (addButton.enabled) page.viewModel.startAddDownload()
                }

                Item {
                    width: parent.width
                    height: directoryField.height

                    DownloadTextField {
                        id: directoryField

                        objectName: "directoryField"
                        width: parent.width - (browseButton.visible ? browseButton.width + 24 : 0)
                        label: qsTr("download_directory_colon")
                        placeholder: qsTr("select_download_directory")
                        text: page.viewModel ? page.viewModel.downloadDirectory : ""
                        onEdited: {
                            page.viewModel.downloadDirectory = text
                            page.viewModel.settingsChanged()
                        }
                    }

                    DownloadButton {
                        id: browseButton

                        objectName: "browseButton"
                        anchors.right: parent.right
                        anchors.top: parent.top
                        // A folder of this machine means something only to a daemon that runs here.
                        visible: page.viewModel ? page.viewModel.isLoopbackEndpoint : false
                        symbol: "folder"
                        text: qsTr("browse")
                        onClicked: page.choosingFolder = true
                    }
                }
            }

            Section {
                id: listSection

                objectName: "listSection"
                icon: "list.bullet"
                iconColor: "#FF9F0A"
                title: qsTr("download_list")

                // Why the daemon's list is not shown, though the daemon answers.
                Text {
                    id: listProblemText

                    objectName: "listProblem"
                    width: parent.width
                    visible: text !== ""
                    text: page.viewModel ? page.viewModel.listProblem : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "#FF9F0A"
                    font.pixelSize: 26
                    onTextChanged: Qt.callLater(page.revealListProblem)
                }

                // The rows are not all the daemon has: the page keeps the first of each list.
                Text {
                    objectName: "listCutShort"
                    width: parent.width
                    visible: page.viewModel ? page.viewModel.listCutShort : false
                    text: qsTr("download_list_cut_short").arg(page.viewModel ? page.viewModel.listedTasksPerList : 0)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 24
                }

                Column {
                    id: emptyState

                    objectName: "emptyState"
                    width: parent.width
                    // No tasks is not what a list that could not be read says.
                    visible: list.count === 0 && (!page.viewModel || page.viewModel.listProblem === "")
                    topPadding: 40
                    bottomPadding: 40
                    spacing: 16

                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "arrow.down.circle"
                        size: 96
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("no_download_tasks")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 34
                        font.weight: Font.DemiBold
                    }

                    // Connected, the list is simply empty: the way on is the link above, not a
                    // connection the viewer already has.
                    Text {
                        objectName: "emptyStateHint"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: page.connected ? qsTr("add_a_link_to_download") : qsTr("connect_to_aria2c_and_add_tasks")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 24
                    }
                }

                ListView {
                    id: list

                    objectName: "downloadList"
                    width: parent.width
                    // The list scrolls itself within one screen, creating only the rows in view.
                    height: count === 0 ? 0 : Math.min(contentHeight, flick.height - 160)
                    visible: count > 0
                    spacing: 16
                    clip: true
                    keyNavigationEnabled: false
                    highlightMoveDuration: 200
                    preferredHighlightBegin: 0
                    preferredHighlightEnd: height
                    highlightRangeMode: ListView.ApplyRange
                    boundsBehavior: Flickable.StopAtBounds
                    model: page.viewModel ? page.viewModel.downloads : null
                    onCountChanged: {
                        if (currentIndex < 0 && count > 0)
                            currentIndex = 0
                        // The last task gone: the focus must not stay on nothing.
                        if (count === 0 && activeFocus)
                            page.landOutsideList()
                        else if (activeFocus)
                            page.revealFocusedRow()
                    }

                    Keys.onUpPressed: event => {
                        event.accepted = currentIndex > 0
                        if (event.accepted)
                            decrementCurrentIndex()
                    }
                    Keys.onDownPressed: event => {
                        event.accepted = currentIndex < count - 1
                        if (event.accepted)
                            incrementCurrentIndex()
                    }

                    delegate: DownloadItemView {
                        required property var model
                        required property int index

                        objectName: "downloadRow"
                        width: ListView.view.width
                        focus: ListView.isCurrentItem
                        gid: model.gid
                        displayName: model.displayName
                        status: model.status
                        statusText: model.statusText
                        sizeText: model.sizeText
                        progress: model.progress
                        progressText: model.progressText
                        speedText: model.speedText
                        isOperating: model.isOperating
                        onPauseRequested: page.viewModel.startPause(gid)
                        onResumeRequested: page.viewModel.startResume(gid)
                        onRemoveRequested: page.viewModel.startDelete(gid)
                    }
                }
            }
        }
    }

    // The folder picker of "browse": it takes the focus and gives it back when it closes.
    Loader {
        id: folderSheet

        objectName: "folderSheetLayer"
        anchors.fill: parent
        z: 5
        active: page.choosingFolder
        onLoaded: {
            page.focusBefore = page.Window.activeFocusItem
            page.layerTookFocus = true
            item.open(page.viewModel.browseStartFolder())
        }
        onActiveChanged: if (!active && !loadingOverlay.active && !alert.active) page.restoreFocus()

        sourceComponent: DownloadFolderSheet {
            onChosen: folder => {
                page.viewModel.chooseDirectory(folder)
                page.choosingFolder = false
            }
            onCancelled: page.choosingFolder = false
        }
    }

    // Covers the page while the model connects or adds: every key but Back stops here.
    Loader {
        id: loadingOverlay

        objectName: "loadingOverlay"
        anchors.fill: parent
        active: page.loading
        onLoaded: {
            page.focusBefore = page.Window.activeFocusItem
            page.layerTookFocus = true
            item.forceActiveFocus()
        }
        // An alert shown meanwhile keeps the focus; it gives it back when dismissed.
        onActiveChanged: if (!active && !alert.active) page.layerClosed()

        sourceComponent: FocusScope {
            Keys.onPressed: event => {
                event.accepted = event.key !== Qt.Key_Escape && event.key !== Qt.Key_Back
            }

            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.3)
            }

            MouseArea {
                anchors.fill: parent
            }

            Rectangle {
                anchors.centerIn: parent
                width: box.implicitWidth + 96
                height: box.implicitHeight + 96
                radius: 24
                color: Qt.rgba(0.12, 0.12, 0.14, 0.9)

                Column {
                    id: box

                    anchors.centerIn: parent
                    spacing: 32

                    RotatingIndicator {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 58
                    }

                    Text {
                        text: qsTr("处理中...")
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 28
                    }
                }
            }
        }
    }

    // The alert or the loading overlay went: the folder picker, when it is still open, has the
    // remote again; otherwise the item that had it before.
    function layerClosed() {
        if (folderSheet.item)
            folderSheet.item.forceActiveFocus()
        else
            page.restoreFocus()
    }

    // Once the layer is gone: destroying a focused item hands the focus to its scope (the
    // Loader), which would take it back from an item restored earlier.
    function restoreFocus() {
        if (!page.layerTookFocus)
            return
        const item = page.focusBefore
        page.focusBefore = null
        page.layerTookFocus = false
        page.focusReturning = item
        Qt.callLater(() => {
            page.focusReturning = null
            // The page's own focus child for the next time it takes the focus, in place of the
            // empty Loader.
            connectButton.focus = true
            if (item && item.visible && item.enabled) {
                item.forceActiveFocus()
            } else {
                // It went meanwhile (a row the list lost): the connect button, brought into view.
                connectButton.forceActiveFocus()
                page.reveal(connectButton)
            }
        })
    }

    // The model's one alert: it takes the focus; Enter or Back dismisses it.
    Loader {
        id: alert

        objectName: "alert"
        anchors.fill: parent
        z: 10
        active: page.viewModel ? page.viewModel.showingAlert : false
        onLoaded: {
            if (!page.layerTookFocus)
                page.focusBefore = page.Window.activeFocusItem
            page.layerTookFocus = true
            item.forceActiveFocus()
        }
        onActiveChanged: if (!active && !loadingOverlay.active) page.layerClosed()

        sourceComponent: FocusScope {
            function dismiss() {
                page.viewModel.showingAlert = false
            }

            Keys.onPressed: event => {
                event.accepted = true
                if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
                    dismiss()
            }

            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.5)
            }

            MouseArea {
                anchors.fill: parent
            }

            Rectangle {
                anchors.centerIn: parent
                width: 900
                height: alertColumn.implicitHeight + 96
                radius: 28
                color: "#1c1c20"

                Column {
                    id: alertColumn

                    x: 48
                    y: 48
                    width: parent.width - 96
                    spacing: 28

                    Text {
                        objectName: "alertTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: page.viewModel ? page.viewModel.alertTitle : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "white"
                        font.pixelSize: 36
                        font.weight: Font.Bold
                    }

                    Text {
                        objectName: "alertMessage"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: page.viewModel ? page.viewModel.alertMessage : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 8
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.pixelSize: 28
                    }

                    DownloadButton {
                        objectName: "alertOkButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("ok")
                        focus: true
                        onClicked: parent.parent.parent.dismiss()
                    }
                }
            }
        }
    }
}
