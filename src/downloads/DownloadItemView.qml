import QtQuick
import Orvane.Components
import Orvane.Shell

// One task of the download list: its name, status badge, sizes, progress and speed, and its
// buttons: pause for an active task, resume for a paused one, remove for every task. Left and
// Right move between the buttons. While one of them runs, the row is covered and its buttons
// are disabled; the focus stays on the row and then returns to the same place, where resume
// has replaced pause or the other way round.
FocusScope {
    id: row

    property string gid: ""
    property string displayName: ""
    property string status: ""
    property string statusText: ""
    property string sizeText: ""
    property real progress: 0
    property string progressText: ""
    property string speedText: ""
    property bool isOperating: false

    signal pauseRequested()
    signal resumeRequested()
    signal removeRequested()

    readonly property bool hasToggle: status === "active" || status === "paused"
    readonly property color statusColor: ({
        active: "#34C759", waiting: "#0A84FF", paused: "#FF9F0A",
        error: "#FF453A", complete: "#BF5AF2", removed: "#8E8E93"
    })[status] ?? "#8E8E93"
    // Which button had the focus when the row started working: 0 the first, 1 remove.
    property int keptButton: 0
    readonly property alias toggleButton: toggle
    readonly property alias removeButton: remove

    implicitHeight: content.implicitHeight + 48
    Accessible.role: Accessible.ListItem
    Accessible.name: displayName + ", " + statusText

    function focusButtons() {
        ;(keptButton === 0 && toggle.visible ? toggle : remove).forceActiveFocus()
    }

    function run(signalToSend, button) {
        keptButton = button
        // The buttons are about to be disabled: the row itself keeps the focus meanwhile.
        row.forceActiveFocus()
        signalToSend()
    }

    onIsOperatingChanged: if (!isOperating && row.activeFocus) Qt.callLater(row.focusButtons)
    onHasToggleChanged: if (!hasToggle && toggle.activeFocus) remove.forceActiveFocus()
    onActiveFocusChanged: if (activeFocus && !isOperating && !toggle.activeFocus && !remove.activeFocus)
                              Qt.callLater(() => { if (row.activeFocus && !row.isOperating) row.focusButtons() })

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.08)
        border.width: row.activeFocus && !toggle.activeFocus && !remove.activeFocus ? 4 : 0
        border.color: "#34C759"
    }

    Column {
        id: content

        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        Item {
            width: parent.width
            height: Math.max(info.implicitHeight, buttons.implicitHeight)

            Column {
                id: info

                width: parent.width - buttons.width - 24
                spacing: 8

                Text {
                    objectName: "name"
                    width: parent.width
                    text: row.displayName
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 32
                    font.weight: Font.DemiBold
                    maximumLineCount: 2
                    wrapMode: Text.WrapAnywhere
                    elide: Text.ElideRight
                }

                Item {
                    width: parent.width
                    height: badge.height

                    Rectangle {
                        id: badge

                        objectName: "badge"
                        width: badgeText.implicitWidth + 16
                        height: badgeText.implicitHeight + 4
                        radius: 8
                        color: Qt.rgba(row.statusColor.r, row.statusColor.g, row.statusColor.b, 0.2)

                        Text {
                            id: badgeText

                            anchors.centerIn: parent
                            text: row.statusText
                            textFormat: Text.PlainText
                            color: row.statusColor
                            font.pixelSize: 24
                        }
                    }

                    Text {
                        objectName: "size"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.sizeText
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 24
                    }
                }
            }

            Row {
                id: buttons

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16

                DownloadButton {
                    id: toggle

                    objectName: row.status === "paused" ? "resumeButton" : "pauseButton"
                    visible: row.hasToggle
                    enabled: !row.isOperating
                    focus: true
                    symbol: row.status === "paused" ? "play.circle" : "pause.circle"
                    symbolColor: row.status === "paused" ? "#34C759" : "#FF9F0A"
                    symbolSize: 48
                    Accessible.name: (row.status === "paused" ? qsTr("resume") : qsTr("pause"))
                    KeyNavigation.right: remove
                    onClicked: row.run(row.status === "paused" ? row.resumeRequested : row.pauseRequested, 0)
                }

                DownloadButton {
                    id: remove

                    objectName: "removeButton"
                    enabled: !row.isOperating
                    focus: !row.hasToggle
                    symbol: "trash.circle"
                    symbolColor: "#FF453A"
                    symbolSize: 48
                    Accessible.name: qsTr("delete")
                    KeyNavigation.left: toggle.visible ? toggle : null
                    onClicked: row.run(row.removeRequested, 1)
                }
            }
        }

        Column {
            width: parent.width
            spacing: 8

            Item {
                width: parent.width
                height: progressLabel.implicitHeight

                Text {
                    id: progressLabel

                    objectName: "progress"
                    text: row.progressText
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 24
                }

                Text {
                    objectName: "speed"
                    anchors.right: parent.right
                    visible: row.status === "active"
                    text: row.speedText
                    textFormat: Text.PlainText
                    color: "#0A84FF"
                    font.pixelSize: 24
                }
            }

            Rectangle {
                width: parent.width
                height: 8
                radius: 4
                color: Qt.rgba(1, 1, 1, 0.15)

                Rectangle {
                    objectName: "bar"
                    width: parent.width * Math.max(0, Math.min(row.progress, 100)) / 100
                    height: parent.height
                    radius: 4
                    color: row.statusColor
                }
            }
        }
    }

    Loader {
        objectName: "operatingOverlay"
        anchors.fill: parent
        active: row.isOperating
        sourceComponent: Rectangle {
            radius: 16
            color: Qt.rgba(0.1, 0.1, 0.12, 0.75)

            RotatingIndicator {
                anchors.centerIn: parent
                size: 40
            }
        }
    }
}
