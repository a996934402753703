import QtQuick
import Orvane.Components
import Orvane.IPTV
import Orvane.Shell

// The recently played channels, newest first, each once, with when it was last played and
// a button that plays it again; below them, while there is a history, the button that
// clears it. Up and Down walk the rows and the clear button.
FocusScope {
    id: view

    objectName: "playbackHistoryView"

    property IPTVPlayerIntegration playerIntegration: IPTVPlayerIntegration
    property var rows: []

    function reload() {
        rows = playerIntegration ? playerIntegration.recentChannelRows(10) : []
    }

    Component.onCompleted: reload()

    Connections {
        target: view.playerIntegration

        function onPlaybackHistoryChanged() {
            view.reload()
        }
    }

    Keys.onDownPressed: event => {
        event.accepted = list.activeFocus && list.currentIndex === list.count - 1 && clearButton.visible
        if (event.accepted)
            clearButton.forceActiveFocus()
    }
    Keys.onUpPressed: event => {
        event.accepted = clearButton.activeFocus && list.count > 0
        if (event.accepted)
            list.forceActiveFocus()
    }

    Text {
        objectName: "historyTitle"
        x: 80
        y: 64
        text: qsTr("播放历史")
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 44
        font.weight: Font.Bold
    }

    Text {
        id: section

        x: 80
        y: 150
        text: qsTr("最近播放")
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 28
    }

    ListView {
        id: list

        objectName: "historyList"
        x: 80
        anchors.top: section.bottom
        anchors.topMargin: 16
        width: parent.width - 160
        height: Math.min(contentHeight, parent.height - y - 200)
        focus: true
        clip: true
        spacing: 12
        keyNavigationEnabled: true
        model: view.rows

        delegate: IPTVHistoryRowView {
            required property var modelData

            width: ListView.view.width
            focus: ListView.isCurrentItem
            row: modelData
            playerIntegration: view.playerIntegration
            onPlayRequested: view.playerIntegration.playFromHistory(modelData.channelId)
        }
    }

    TVToolbarButton {
        id: clearButton

        objectName: "clearHistoryButton"
        x: 80
        anchors.top: list.bottom
        anchors.topMargin: 32
        visible: view.playerIntegration ? view.playerIntegration.hasHistory : false
        symbol: "trash"
        symbolColor: "#FF453A"
        text: qsTr("清除播放历史")
        onClicked: view.playerIntegration.clearHistory()
    }
}
