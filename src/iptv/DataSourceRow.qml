import QtQuick
import Orvane.Components
import Orvane.IPTV

// One stored playlist source in the management sheet: its name, channel count, state badge,
// address and last update, a row of actions ("refresh", "edit", "details", "delete" and the
// enabled switch), and, while open, its details with the categories of its channels. The
// details are worked out again only when the source changes.
//
// Keys: Left and Right walk the actions; Enter presses one or flips the switch. "refresh"
// and the switch do nothing while the list is busy (a refresh or an edit runs), nor while
// the source's switch is being saved.
FocusScope {
    id: row

    required property int index
    required property string sourceId
    required property string name
    required property string url
    required property var channelCount
    required property bool isEnabled
    required property string updatedText
    required property bool isToggling
    required property var revision

    property DataSourceManagementViewModel manager: null
    // Untyped on purpose: the compiled form of a typed lookup of the view's height crashes
    // this Qt's ahead-of-time compiled code.
    readonly property var listView: ListView.view
    property bool showingDetails: false
    // The details, made when shown and again whenever the source changes.
    readonly property var details: showingDetails && manager ? (revision, manager.detailsOf(sourceId)) : null
    // A download runs (a refresh, an edit's new address): a source has one at a time.
    readonly property bool busy: manager ? manager.isLoading || manager.isUpdating : false
    readonly property var controls: [refreshButton, editButton, detailsButton, deleteButton, enabledSwitch]

    // The list should scroll down to show from this height of its content on.
    signal revealRequested(real contentY)

    width: ListView.view ? ListView.view.width : 1200
    height: content.implicitHeight + 48

    function focusControl(column) {
        const control = controls[Math.max(0, Math.min(column, controls.length - 1))]
        control.forceActiveFocus()
    }

    function focusedColumn() {
        return controls.findIndex(control => control.activeFocus)
    }

    function move(step) {
        const next = focusedColumn() + step
        if (next < 0 || next >= controls.length)
            return false
        focusControl(next)
        return true
    }

    // An opened block may reach below the list: the list is asked to scroll down to show it,
    // as far as it can with the row's actions still in sight.
    function reveal() {
        const view = row.listView
        if (view && showingDetails)
            row.revealRequested(Math.min(row.y + row.height - view.height, row.y + content.y + actionRow.y - 16))
    }

    onHeightChanged: if (showingDetails && ListView.isCurrentItem) Qt.callLater(reveal)
    Keys.onLeftPressed: event => event.accepted = move(-1)
    Keys.onRightPressed: event => event.accepted = move(1)

    component ActionButton: TVButton {
        id: action

        property string symbol
        // Shown, and focusable, but pressing does nothing while false.
        property bool available: true

        padding: 12
        Accessible.name: text
        // Dimmed, its focus ring not: the focus stays as visible as ever.
        contentItem: Row {
            spacing: 8
            opacity: action.available ? 1 : 0.4

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: action.symbol
                size: 28
                visible: action.symbol !== ""
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: action.text
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        radius: 16
        color: Qt.rgba(1, 1, 1, row.activeFocus ? 0.08 : 0.04)
    }

    Column {
        id: content

        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(titleColumn.implicitHeight, badge.height)

            Column {
                id: titleColumn

                width: parent.width - badge.width - 24
                spacing: 4

                Text {
                    objectName: "sourceName"
                    width: parent.width
                    text: row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: row.isEnabled ? "white" : Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 30
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "channelCountText"
                    text: qsTr("%1 个频道").arg(row.channelCount)
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 26
                }
            }

            Rectangle {
                id: badge

                readonly property color tint: row.isEnabled ? "#34C759" : "#8E8E93"

                objectName: "stateBadge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 24
                height: badgeText.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.2)

                Text {
                    id: badgeText

                    anchors.centerIn: parent
                    text: row.isEnabled ? qsTr("enabled") : qsTr("disabled")
                    textFormat: Text.PlainText
                    color: badge.tint
                    font.pixelSize: 24
                    font.weight: Font.Medium
                }
            }
        }

        Text {
            objectName: "sourceUrl"
            width: parent.width
            text: row.url
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 24
        }

        Text {
            objectName: "updatedText"
            width: parent.width
            text: qsTr("更新时间: %1").arg(row.updatedText)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 24
        }

        Item {
            id: actionRow

            width: parent.width
            height: actions.height

            Row {
                id: actions

                spacing: 16

                ActionButton {
                    id: refreshButton

                    objectName: "refreshButton"
                    symbol: "arrow.clockwise"
                    text: qsTr("refresh")
                    available: !row.busy && !row.isToggling
                    onClicked: if (available) {
                        row.manager.startRefresh(row.sourceId)
                    }
                }
                ActionButton {
                    id: editButton

                    objectName: "editButton"
                    symbol: "pencil"
                    text: qsTr("edit")
                    onClicked: row.manager.startEditing(row.sourceId)
                }
                ActionButton {
                    id: detailsButton

                    objectName: "detailsButton"
                    symbol: row.showingDetails ? "chevron.up" : "chevron.down"
                    text: qsTr("details")
                    onClicked: row.showingDetails = !row.showingDetails
                }
                ActionButton {
                    id: deleteButton

                    objectName: "deleteButton"
                    symbol: "trash"
                    text: qsTr("delete")
                    onClicked: row.manager.confirmDelete(row.sourceId)
                }
            }

            TVButton {
                id: enabledSwitch

                readonly property bool available: !row.busy && !row.isToggling

                objectName: "enabledSwitch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                padding: 12
                checkable: false
                Accessible.role: Accessible.CheckBox
                Accessible.name: row.name
                Accessible.checked: row.isEnabled
                onClicked: if (available) {
                    row.manager.setSourceEnabled(row.sourceId, !row.isEnabled)
                }
                contentItem: Rectangle {
                    implicitWidth: 96
                    implicitHeight: 52
                    radius: height / 2
                    opacity: enabledSwitch.available ? 1 : 0.4
                    color: row.isEnabled ? "#34C759" : Qt.rgba(1, 1, 1, 0.2)

                    Rectangle {
                        x: row.isEnabled ? parent.width - width - 4 : 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44
                        height: 44
                        radius: 22
                        color: "white"

                        Behavior on x {
                            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
                        }
                    }
                }
            }
        }

        Column {
            objectName: "detailsBlock"
            width: parent.width
            spacing: 8
            visible: row.details !== null

            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.15)
            }
            DetailRow {
                objectName: "channelCountDetail"
                title: qsTr("频道数量")
                value: row.details ? String(row.details.channelCount) : ""
            }
            DetailRow {
                objectName: "categoryCountDetail"
                title: qsTr("分类数量")
                value: row.details ? String(row.details.categoryCount) : ""
            }
            DetailRow {
                objectName: "createdDetail"
                title: qsTr("创建时间")
                value: row.details ? row.details.createdText : ""
            }
            Column {
                objectName: "categoryBlock"
                width: parent.width
                spacing: 8
                visible: row.details !== null && row.details.categoryCount > 0

                Text {
                    text: qsTr("频道分类:")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 24
                    font.weight: Font.Medium
                }
                GridView {
                    id: chips

                    readonly property int columns: Math.max(1, Math.floor(width / 220))

                    objectName: "categoryChips"
                    width: parent.width
                    height: Math.ceil(count / columns) * cellHeight
                    cellWidth: width / columns
                    cellHeight: 48
                    interactive: false
                    model: row.details ? row.details.categories : []

                    delegate: Item {
                        required property string modelData

                        width: chips.cellWidth
                        height: chips.cellHeight

                        Rectangle {
                            anchors.centerIn: parent
                            width: Math.min(parent.width - 8, chipText.implicitWidth + 24)
                            height: chipText.implicitHeight + 8
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.15)

                            Text {
                                id: chipText

                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, parent.parent.width - 32)
                                text: modelData
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: "white"
                                font.pixelSize: 24
                            }
                        }
                    }
                }
            }
        }
    }
}
