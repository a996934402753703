import QtQuick
import Orvane.Components

// Stands in for the player's context menu until the interface layers land: the rates to
// play at, one per row. Its actions are signals; a bar leaves out the ones it has no
// handler for. Up and Down move, Enter chooses, Escape closes.
FocusScope {
    id: menu

    required property var playbackState
    required property var mediaState
    required property var uiState
    required property var settingsState

    readonly property var rates: [0.5, 0.75, 1.0, 1.25, 1.5, 2.0]

    signal playbackSpeedChange(real rate)
    signal selectAudio(int index)
    signal selectVideo(int index)
    signal selectSubtitle(int index)
    signal toggleDanmaku()
    signal selectSubtitleFont(string fontName)
    signal selectDanmakuFont(string fontName)
    signal closed()

    implicitWidth: 200
    implicitHeight: rows.implicitHeight + 24

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(0.12, 0.12, 0.14, 0.92)
    }

    ListView {
        id: rows

        objectName: "rateList"
        x: 12
        y: 12
        width: parent.width - 24
        implicitHeight: contentHeight
        height: contentHeight
        focus: true
        interactive: false
        keyNavigationEnabled: true
        model: menu.rates
        currentIndex: Math.max(0, menu.rates.indexOf(menu.settingsState.playbackSpeed))
        keyNavigationWraps: false

        delegate: Item {
            id: row

            required property real modelData
            required property int index

            width: rows.width
            height: 44

            Text {
                anchors.centerIn: parent
                text: row.modelData + "×"
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24
                font.bold: row.modelData === menu.settingsState.playbackSpeed
            }
            FocusRing {
                anchors.fill: parent
                shown: rows.activeFocus && rows.currentIndex === row.index
            }
        }

        Keys.onReturnPressed: menu.choose(currentIndex)
        Keys.onEnterPressed: menu.choose(currentIndex)
    }

    function choose(index) {
        playbackSpeedChange(rates[index])
        closed()
    }

    Keys.onEscapePressed: closed()
}
