import QtQuick
import Orvane.Components
import Orvane.Player

// The column that slides in from the right edge of the player: the track panel (tracks,
// comments, picture) for the kind "track", the playlist for "playlist", nothing for the
// other kinds. A track row reports its choice and then asks to be closed; a playlist row
// only reports. Up and Down move through the rows, Left and Right between the orientation
// buttons, Enter chooses, Back (Escape) asks to be closed.
FocusScope {
    id: panel

    required property string type
    required property var viewModel
    property bool isVisible: false
    // The device class; this program always runs as the TV (16).
    property int deviceType: 16
    // What the comment search sheet hangs from (the player page).
    property Item sheetHost: null

    readonly property real columnWidth: 420
    // A television may hide this much of each edge: the panel, its frame too, stays inside.
    readonly property real overscanMargin: 80
    readonly property real overscanTop: 60
    // The spacer at the top and foot of each panel (the title bar's height, never below 40).
    readonly property real titleBarHeight: 40
    readonly property alias column: column
    readonly property var playlist: playlistLoader.item
    // The comment search sheet is open over the page.
    readonly property bool showingSearchSheet: trackLoader.item ? trackLoader.item.showingSearchSheet : false

    signal select(int index, string type)
    signal selectDanmaku(var anime, var episode)
    signal close()

    function chooseTrack(index, kind) {
        select(index, kind)
        close()
    }

    PlayerLayoutState {
        id: layout
        viewModel: panel.viewModel
    }

    Rectangle {
        id: column

        objectName: "panelColumn"
        width: panel.columnWidth
        height: panel.height - 2 * panel.overscanTop
        y: panel.overscanTop
        // In: its right edge on the margin. Out: just beyond the stage's right edge.
        x: panel.isVisible ? panel.width - panel.overscanMargin - width : panel.width
        visible: x < panel.width
        radius: 16
        clip: true
        color: Qt.rgba(0.09, 0.09, 0.11, 0.9)

        Behavior on x {
            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
        }

        // Taps on the panel stop here.
        MouseArea {
            anchors.fill: parent
        }

        Loader {
            id: trackLoader

            objectName: "trackPanel"
            anchors.fill: parent
            active: panel.type === "track" && column.visible
            focus: active
            sourceComponent: trackPanel
        }

        Loader {
            id: playlistLoader

            objectName: "playlistPanel"
            anchors.fill: parent
            active: panel.type === "playlist" && column.visible
            focus: active
            sourceComponent: playlistPanel
        }
    }

    BackKey.onPressed: panel.close()

    Component {
        id: trackPanel

        Flickable {
            id: flick

            objectName: "trackFlick"
            readonly property bool showingSearchSheet: danmakuSection.showingDanmakuSearch

            contentHeight: rows.height
            clip: true
            focus: true

            // The focusable rows in the order they are shown.
            function focusables() {
                const found = []
                const walk = item => {
                    for (let i = 0; i < item.children.length; ++i) {
                        const child = item.children[i]
                        if (!child.visible)
                            continue
                        if (child.panelFocusable === true)
                            found.push(child)
                        else
                            walk(child)
                    }
                }
                walk(rows)
                return found
            }

            function moveFocus(by, sameRow) {
                const list = focusables()
                let at = list.findIndex(item => item.activeFocus)
                if (at < 0) {
                    if (list.length > 0)
                        list[0].forceActiveFocus()
                    return
                }
                const key = list[at].rowKey
                let next = at + by
                if (sameRow) {
                    if (key === "" || next < 0 || next >= list.length || list[next].rowKey !== key)
                        return
                } else {
                    while (key !== "" && next >= 0 && next < list.length && list[next].rowKey === key)
                        next += by
                }
                if (next < 0 || next >= list.length)
                    return
                list[next].forceActiveFocus()
                const top = list[next].mapToItem(rows, 0, 0).y
                const bottom = top + list[next].height
                if (top < contentY + panel.titleBarHeight)
                    contentY = Math.max(0, top - panel.titleBarHeight)
                else if (bottom > contentY + height - panel.titleBarHeight)
                    contentY = Math.min(contentHeight - height, bottom - height + panel.titleBarHeight)
            }

            // The panel opens on the track that plays, the sound before the subtitles; never on
            // a list's first row, which turns the kind off. Placed once the rows are made: by
            // then Back may have closed the panel, and a row of a closing panel must not take
            // the remote back from the bar (it would stay in the hidden panel once the row goes).
            function focusCurrentTrack() {
                if (!panel.isVisible)
                    return
                const list = focusables()
                const chosen = kind => list.find(item => item.isSelected === true && item.index > 0
                                                 && item.objectName.startsWith(kind + "Row"))
                const start = chosen("audio") || chosen("subtitle") || chosen("video")
                    || list.find(item => item.index > 0 && item.objectName.indexOf("Row") > 0)
                if (!start) {
                    moveFocus(1, false)
                    return
                }
                start.forceActiveFocus()
                const top = start.mapToItem(rows, 0, 0).y
                contentY = Math.max(0, Math.min(contentHeight - height, top - panel.titleBarHeight))
            }

            Component.onCompleted: Qt.callLater(focusCurrentTrack)

            Keys.onUpPressed: moveFocus(-1, false)
            Keys.onDownPressed: moveFocus(1, false)
            Keys.onLeftPressed: moveFocus(-1, true)
            Keys.onRightPressed: moveFocus(1, true)

            Column {
                id: rows

                width: flick.width

                Item { width: 1; height: panel.titleBarHeight }

                Repeater {
                    model: [
                        {kind: "video", header: QT_TRANSLATE_NOOP("Orvane", "视频轨道")},
                        {kind: "audio", header: QT_TRANSLATE_NOOP("Orvane", "音频轨道")},
                        {kind: "subtitle", header: QT_TRANSLATE_NOOP("Orvane", "字幕轨道")}
                    ]

                    Column {
                        id: section

                        required property var modelData

                        objectName: modelData.kind + "Section"
                        width: rows.width

                        PlayerTrackListModel {
                            id: tracks
                            mediaState: panel.viewModel.mediaState
                            kind: section.modelData.kind
                        }
                        PanelSectionHeader {
                            objectName: "header"
                            key: section.modelData.header
                            visible: tracks.count > 0
                        }
                        Repeater {
                            model: tracks

                            TrackItemCell {
                                x: 6
                                width: section.width - 12
                                objectName: section.modelData.kind + "Row" + index
                                onActivated: panel.chooseTrack(index, section.modelData.kind)
                            }
                        }
                    }
                }

                PanelSectionHeader { key: QT_TRANSLATE_NOOP("Orvane", "弹幕轨道") }
                DanmakuTrackSection {
                    id: danmakuSection

                    width: rows.width
                    settingsState: panel.viewModel.settingsState
                    sheetHost: panel.sheetHost
                    onSelectDanmaku: (anime, episode) => panel.selectDanmaku(anime, episode)
                }
                PanelSectionHeader { key: QT_TRANSLATE_NOOP("Orvane", "画面设置") }
                VideoDisplaySection {
                    width: rows.width
                    television: panel.deviceType === 16
                    videoUIState: panel.viewModel.videoUIState
                    layoutState: layout
                }
                Item { width: 1; height: panel.titleBarHeight }
            }
        }
    }

    Component {
        id: playlistPanel

        ListView {
            id: list

            objectName: "playlist"
            focus: true
            clip: true
            topMargin: panel.titleBarHeight
            bottomMargin: 20
            leftMargin: 12
            rightMargin: 12
            keyNavigationEnabled: true
            highlightMoveDuration: 150
            model: PlaylistItemsModel {
                mediaState: panel.viewModel.mediaState
            }
            delegate: PlaylistItemCell {
                id: cell

                required property int index

                width: list.width - 24

                FocusRing {
                    anchors.fill: parent
                    shown: list.activeFocus && list.currentIndex === cell.index
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: panel.select(cell.index, "playlist")
                }
            }

            // Opens on the entry that plays, in view, rather than on the first.
            Component.onCompleted: {
                const playing = model.playingRow()
                if (playing < 0)
                    return
                currentIndex = playing
                positionViewAtIndex(playing, ListView.Center)
            }

            Keys.onReturnPressed: panel.select(currentIndex, "playlist")
            Keys.onEnterPressed: panel.select(currentIndex, "playlist")
        }
    }
}
