import QtQuick
import Orvane.Components
import Orvane.IPTV
import Orvane.Shell

// One channel of the playback history: its name, its category and when it was last
// played, and "play". Enter plays it.
FocusScope {
    id: rowView

    objectName: "historyRow"
    // "name", "category" and "lastPlayed" (absent when never played).
    property var row: ({})
    // Tells how long ago the row was last played.
    property IPTVPlayerIntegration playerIntegration: IPTVPlayerIntegration

    signal playRequested()

    height: 112

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, rowView.activeFocus ? 0.14 : 0.06)
    }

    Column {
        x: 32
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - playButton.width - 96
        spacing: 4

        Text {
            objectName: "historyName"
            width: parent.width
            elide: Text.ElideRight
            text: rowView.row.name ?? ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 30
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "historyCategory"
            width: parent.width
            elide: Text.ElideRight
            // The key of channels without a group, in the interface's language (told here, so
            // that it follows a change of language).
            text: rowView.row.category === "未分类" ? qsTranslate("Orvane", "未分类") : (rowView.row.category ?? "")
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 24
        }
        Text {
            objectName: "historyLastPlayed"
            visible: rowView.row.lastPlayed !== undefined
            text: visible && rowView.playerIntegration
                  ? qsTr("最后播放: %1").arg(rowView.playerIntegration.lastPlayedText(rowView.row.lastPlayed)) : ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 24
        }
    }

    TVToolbarButton {
        id: playButton

        objectName: "historyPlayButton"
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        symbol: "play.fill"
        text: qsTr("播放")
        onClicked: rowView.playRequested()
    }
}
