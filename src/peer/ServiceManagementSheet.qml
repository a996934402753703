import QtQuick
import Orvane.Components
import Orvane.Shell
import Orvane.Peer

// The other installations found on the local network: start and stop the search, connect to
// one or disconnect; at the top, whether this one takes videos from them. It owns nothing: it
// shows the peer list and calls it. Opening it starts a search unless one runs; closing it
// changes nothing. Keys alone: the toolbar at the top, the switch below it, then the start
// button or the rows' buttons; Up and Down pass over a row that is connecting.
FocusScope {
    id: sheet

    objectName: "serviceManagementSheet"

    // The peer list it shows; the shared one unless a test hands in its own.
    property BonjourServiceViewModel viewModel: BonjourServiceViewModel
    // The preference of the switch; the shared one unless a test hands in its own.
    property IncomingPeers incoming: IncomingPeers
    readonly property bool showsList: viewModel.services.count > 0
    readonly property alias toolbar: toolbar
    readonly property alias list: list
    readonly property alias incomingSwitch: incomingSwitch

    signal dismissed()

    implicitWidth: 1280
    implicitHeight: 860

    Component.onCompleted: {
        if (!viewModel.isScanning)
            viewModel.startScanning()
        toolbar.enter()
        // The rows are laid out once the sheet is shown.
        Qt.callLater(() => sheet.enterContent())
    }

    BackKey.onPressed: sheet.dismissed()

    // The rows that can take the focus, as indexes.
    function focusableRows() {
        const rows = []
        for (let i = 0; i < rowRepeater.count; ++i) {
            const item = rowRepeater.itemAt(i)
            if (item && item.focusable)
                rows.push(i)
        }
        return rows
    }

    function focusRow(index) {
        const item = rowRepeater.itemAt(index)
        if (!item)
            return false
        list.currentIndex = index
        item.forceActiveFocus()
        return true
    }

    function enterSwitch() {
        incomingSwitch.forceActiveFocus()
        return true
    }

    // Down from the switch: the start button or the first row with a button.
    function enterContent() {
        if (startButton.visible) {
            startButton.forceActiveFocus()
            return true
        }
        const rows = showsList ? focusableRows() : []
        return rows.length > 0 && focusRow(rows[0])
    }

    function moveInList(step) {
        const rows = focusableRows()
        const here = list.currentIndex
        const next = step > 0 ? rows.find(i => i > here) : rows.slice().reverse().find(i => i < here)
        if (next !== undefined)
            return focusRow(next)
        if (step < 0)
            return enterSwitch()
        return false
    }

    // What had the focus went away (the start button with the first peer, a row with its
    // peer): the content takes it, else the toolbar.
    function keepFocus() {
        const item = sheet.Window.activeFocusItem
        if (!item || !item.visible || item === sheet || item === list || item === rowColumn || item === content)
            enterContent() || toolbar.enter()
    }

    onShowsListChanged: Qt.callLater(keepFocus)

    Connections {
        target: sheet.viewModel.services
        function onRowsRemoved() { Qt.callLater(sheet.keepFocus) }
    }

    Rectangle {
        anchors.fill: parent
        radius: 28
        color: "#1c1c20"
    }

    Text {
        id: title

        objectName: "sheetTitle"
        x: 48
        y: 40
        text: qsTr("lan_services")
        textFormat: Text.PlainText
        color: "white"
        font.family: ThemeFont.family
        font.pixelSize: FontSize.largeTitle * 0.75
        font.weight: Font.Bold
    }

    TVToolbarRow {
        id: toolbar

        objectName: "sheetToolbar"
        anchors.right: parent.right
        anchors.rightMargin: 48
        anchors.verticalCenter: title.verticalCenter
        downTarget: null

        Keys.onDownPressed: event => event.accepted = sheet.enterSwitch()

        TVToolbarButton {
            objectName: "closeButton"
            text: qsTr("close")
            onClicked: sheet.dismissed()
        }

        TVToolbarButton {
            objectName: "scanButton"
            symbol: sheet.viewModel.isScanning ? "stop.circle" : "arrow.clockwise"
            onClicked: {
                if (sheet.viewModel.isScanning)
                    sheet.viewModel.stopScanning()
                else
                    sheet.viewModel.startScanning()
            }
        }
    }

    // Whether other installations may send videos here; each connection still asks first.
    FocusScope {
        id: incomingSwitch

        objectName: "incomingSwitch"
        readonly property bool checked: sheet.incoming.acceptIncoming

        function flip() {
            sheet.incoming.acceptIncoming = !checked
        }

        x: 24
        y: 128
        width: parent.width - 48
        height: 80

        Keys.onUpPressed: event => event.accepted = toolbar.enter()
        Keys.onDownPressed: event => event.accepted = sheet.enterContent()
        Keys.onReturnPressed: flip()
        Keys.onEnterPressed: flip()

        Accessible.role: Accessible.CheckBox
        Accessible.checked: checked
        Accessible.name: switchLabel.text

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Qt.rgba(1, 1, 1, incomingSwitch.activeFocus ? 0.14 : 0.06)
        }

        Text {
            id: switchLabel

            objectName: "incomingSwitchLabel"
            x: 24
            width: parent.width - track.width - 72
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("allow_incoming_peers")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
        }

        Rectangle {
            id: track

            objectName: "incomingSwitchTrack"
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            width: 84
            height: 44
            radius: height / 2
            color: incomingSwitch.checked ? SystemColor.green : Qt.rgba(1, 1, 1, 0.2)

            Rectangle {
                x: incomingSwitch.checked ? parent.width - width - 4 : 4
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 18
                color: "white"
            }
        }

        FocusRing {
            anchors.fill: parent
            shown: incomingSwitch.activeFocus
        }

        MouseArea {
            anchors.fill: parent
            onClicked: incomingSwitch.flip()
        }
    }

    Item {
        id: content

        anchors.fill: parent
        anchors.topMargin: 232
        anchors.bottomMargin: 32

        // A LAN holds a handful of installations: every row is made, and the view follows the
        // focus.
        Flickable {
            id: list

            objectName: "serviceList"
            property int currentIndex: -1
            readonly property int count: rowRepeater.count

            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            visible: sheet.showsList
            clip: true
            contentWidth: width
            contentHeight: rowColumn.height
            boundsBehavior: Flickable.StopAtBounds

            function reveal(item) {
                const top = item.y
                if (top < contentY)
                    contentY = top
                else if (top + item.height > contentY + height)
                    contentY = Math.min(contentHeight - height, top + item.height - height)
            }

            Column {
                id: rowColumn

                width: list.width
                spacing: 8

                Repeater {
                    id: rowRepeater

                    model: sheet.viewModel.services

                    delegate: ServiceItemRow {
                        id: rowItem

                        required property int index

                        width: rowColumn.width
                        isConnected: sheet.viewModel.connectedServiceId !== ""
                                     && sheet.viewModel.connectedServiceId === serviceId
                        onConnectRequested: sheet.viewModel.connectService(serviceId)
                        onDisconnectRequested: sheet.viewModel.disconnectService()
                        onActiveFocusChanged: {
                            if (!activeFocus)
                                return
                            list.currentIndex = index
                            list.reveal(rowItem)
                        }
                        Keys.onUpPressed: event => event.accepted = sheet.moveInList(-1)
                        Keys.onDownPressed: event => event.accepted = sheet.moveInList(1)
                    }
                }
            }
        }

        // Scanning, nothing found yet.
        Column {
            objectName: "scanningState"
            anchors.centerIn: parent
            spacing: 24
            visible: !sheet.showsList && sheet.viewModel.isScanning

            Loader {
                anchors.horizontalCenter: parent.horizontalCenter
                active: parent.visible
                sourceComponent: RotatingIndicator {
                    size: 72
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("正在扫描局域网服务...")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.family: ThemeFont.family
                font.pixelSize: FontSize.headline
            }
        }

        // Not scanning, nothing found; or nothing can be found while discovery is not running.
        Column {
            objectName: "emptyState"
            anchors.centerIn: parent
            width: parent.width - 160
            spacing: 24
            visible: !sheet.showsList && !sheet.viewModel.isScanning

            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "wifi.slash"
                size: 96
                color: Qt.rgba(1, 1, 1, 0.6)
            }

            Text {
                objectName: "emptyStateTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: sheet.viewModel.discoveryUnavailable ? qsTr("discovery_not_running")
                                                           : qsTr("no_services_found")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.family: ThemeFont.family
                font.pixelSize: FontSize.headline
                font.weight: Font.DemiBold
            }

            Text {
                objectName: "emptyStateHint"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: sheet.viewModel.discoveryUnavailable ? qsTr("start_discovery_daemon")
                                                           : qsTr("ensure_same_lan_as_server")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.6)
                font.family: ThemeFont.family
                font.pixelSize: FontSize.caption
            }

            TVToolbarButton {
                id: startButton

                objectName: "startScanningButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: parent.visible
                text: qsTr("start_scanning")
                onClicked: sheet.viewModel.startScanning()
                onVisibleChanged: if (!visible) Qt.callLater(sheet.keepFocus)
                Keys.onUpPressed: event => event.accepted = sheet.enterSwitch()
            }
        }
    }

    // The peer list's last failure; "ok" acknowledges it. It keeps the focus while shown.
    Loader {
        id: alert

        objectName: "alert"
        anchors.fill: parent
        z: 10
        active: sheet.viewModel.hasErrorMessage
        property Item focusBefore: null
        onLoaded: {
            focusBefore = sheet.Window.activeFocusItem
            item.forceActiveFocus()
        }
        onActiveChanged: {
            if (active)
                return
            if (focusBefore && focusBefore.visible)
                focusBefore.forceActiveFocus()
            else
                sheet.keepFocus()
        }

        sourceComponent: FocusScope {
            Keys.onPressed: event => {
                event.accepted = true
                if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
                    sheet.viewModel.clearErrorMessage()
            }

            Rectangle {
                anchors.fill: parent
                radius: 28
                color: Qt.rgba(0, 0, 0, 0.6)
            }

            MouseArea {
                anchors.fill: parent
            }

            Rectangle {
                anchors.centerIn: parent
                width: 880
                height: alertColumn.implicitHeight + 96
                radius: 24
                color: "#2a2a30"

                Column {
                    id: alertColumn

                    anchors.centerIn: parent
                    width: parent.width - 96
                    spacing: 32

                    Text {
                        objectName: "alertTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("error")
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.title
                        font.weight: Font.Bold
                    }

                    Text {
                        objectName: "alertMessage"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        visible: text !== ""
                        text: sheet.viewModel.errorMessage
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 6
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.body
                    }

                    TVToolbarButton {
                        objectName: "alertOkButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("ok")
                        focus: true
                        onClicked: sheet.viewModel.clearErrorMessage()
                    }
                }
            }
        }
    }
}
