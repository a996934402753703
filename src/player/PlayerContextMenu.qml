import QtQuick
import Orvane.Components
import Orvane.Shell
import Orvane.Player

// The options menu every control bar opens: the speed, the video, audio and subtitle
// tracks, the two fonts and the comment switch. It marks each list's current choice and
// hands every choice to the bar's action for that list; an action left null makes its rows
// inert. Its content is made when it opens and reads the state only then.
//
// Keys: Up and Down move, Enter or Right opens a submenu or chooses, Left or Back (Escape)
// leaves a submenu, Back on the top list closes the menu.
FocusScope {
    id: menu

    required property var playbackState
    required property var mediaState
    required property var uiState
    required property var settingsState

    // The bar's actions; each takes the row's value (the comment switch takes none).
    property var speedAction: null
    property var audioAction: null
    property var videoAction: null
    property var subtitleAction: null
    property var danmakuAction: null
    property var subtitleFontAction: null
    property var danmakuFontAction: null
    // The installed font families, read once as the menu opens.
    property var fontFamilies: Qt.fontFamilies()

    readonly property var speeds: [0.75, 1.0, 1.25, 1.5, 1.75, 2.75]
    // What the menu shows, taken once as it opens.
    readonly property real playbackSpeed: settingsState.playbackSpeed
    readonly property bool isDanmakuVisible: settingsState.isDanmakuVisible
    readonly property string selectedSubtitleFont: settingsState.selectedSubtitleFont
    readonly property string selectedDanmakuFont: settingsState.selectedDanmakuFont
    // The open submenu's kind, or "" on the top list.
    property string submenu: ""
    readonly property var entries: {
        const list = [{kind: "speed", title: QT_TRANSLATE_NOOP("Orvane", "播放速度"), symbol: "speedometer"}]
        if (videos.count > 0)
            list.push({kind: "video", title: QT_TRANSLATE_NOOP("Orvane", "视频轨道"), symbol: "film.fill"})
        if (audios.count > 0)
            list.push({kind: "audio", title: QT_TRANSLATE_NOOP("Orvane", "音频轨道"), symbol: "speaker.wave.2"})
        if (subtitles.count > 0)
            list.push({kind: "subtitle", title: QT_TRANSLATE_NOOP("Orvane", "字幕轨道"), symbol: "captions.bubble"})
        list.push({kind: "divider"})
        list.push({kind: "subtitleFont", title: QT_TRANSLATE_NOOP("Orvane", "字幕字体"), symbol: "textformat"})
        list.push({kind: "danmakuFont", title: QT_TRANSLATE_NOOP("Orvane", "弹幕字体"), symbol: "textformat"})
        list.push({kind: "danmaku", title: isDanmakuVisible ? QT_TRANSLATE_NOOP("Orvane", "隐藏弹幕") : QT_TRANSLATE_NOOP("Orvane", "显示弹幕"),
            symbol: isDanmakuVisible ? "text.bubble.fill" : "text.bubble"})
        return list
    }
    readonly property var topList: entryList
    readonly property var subList: subLoader.item

    signal closed()

    implicitWidth: 420
    implicitHeight: (subLoader.active ? subLoader.height : entryList.height) + 24

    function openEntry(index) {
        const entry = entries[index]
        if (!entry || entry.kind === "divider")
            return
        if (entry.kind === "danmaku") {
            if (danmakuAction)
                danmakuAction()
            closed()
            return
        }
        submenu = entry.kind
        subLoader.item.forceActiveFocus()
    }

    function leaveSubmenu() {
        submenu = ""
        entryList.forceActiveFocus()
    }

    // A row of a submenu was chosen: its list's action, when there is one, then the menu closes.
    function choose(kind, index) {
        const actions = {
            speed: [speedAction, speeds[index]],
            video: [videoAction, index],
            audio: [audioAction, index],
            subtitle: [subtitleAction, index],
            subtitleFont: [subtitleFontAction, fontFamilies[index]],
            danmakuFont: [danmakuFontAction, fontFamilies[index]]
        }
        const [action, value] = actions[kind]
        if (action)
            action(value)
        closed()
    }

    PlayerTrackListModel { id: videos; mediaState: menu.mediaState; kind: "video" }
    PlayerTrackListModel { id: audios; mediaState: menu.mediaState; kind: "audio" }
    PlayerTrackListModel { id: subtitles; mediaState: menu.mediaState; kind: "subtitle" }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(0.12, 0.12, 0.14, 0.94)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    ListView {
        id: entryList

        objectName: "menuEntries"
        x: 12
        y: 12
        width: parent.width - 24
        height: Math.min(menu.entries.reduce((sum, entry) => sum + (entry.kind === "divider" ? 13 : 56), 0), 600)
        visible: menu.submenu === ""
        focus: true
        clip: true
        keyNavigationEnabled: true
        model: menu.entries

        delegate: Item {
            id: entry

            required property var modelData
            required property int index
            readonly property bool isDivider: modelData.kind === "divider"

            objectName: "entry-" + modelData.kind
            width: entryList.width
            height: isDivider ? 13 : 56

            Rectangle {
                visible: entry.isDivider
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.2)
            }
            Row {
                visible: !entry.isDivider
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16

                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.modelData.symbol ?? ""
                    size: 26
                }
                Text {
                    objectName: "entryTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTranslate("Orvane", entry.modelData.title ?? "")
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: ThemeFont.family
                    font.pixelSize: 24
                }
            }
            SymbolImage {
                visible: !entry.isDivider && entry.modelData.kind !== "danmaku"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 20
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            FocusRing {
                anchors.fill: parent
                shown: entryList.activeFocus && entryList.currentIndex === entry.index
            }
            MouseArea {
                anchors.fill: parent
                onClicked: menu.openEntry(entry.index)
            }
        }

        // The divider is passed over.
        Keys.onUpPressed: event => { event.accepted = step(-1) }
        Keys.onDownPressed: event => { event.accepted = step(1) }
        Keys.onReturnPressed: menu.openEntry(currentIndex)
        Keys.onEnterPressed: menu.openEntry(currentIndex)
        Keys.onRightPressed: menu.openEntry(currentIndex)
        BackKey.onPressed: menu.closed()

        function step(by) {
            let next = currentIndex + by
            if (next >= 0 && next < count && menu.entries[next].kind === "divider")
                next += by
            if (next < 0 || next >= count)
                return true
            currentIndex = next
            return true
        }
    }

    Loader {
        id: subLoader

        objectName: "submenuLoader"
        x: 12
        y: 12
        width: parent.width - 24
        height: item ? item.implicitHeight : 0
        active: menu.submenu !== ""
        sourceComponent: ListView {
            id: rows

            objectName: "submenu-" + menu.submenu
            readonly property string kind: menu.submenu
            readonly property bool isTrackList: kind === "video" || kind === "audio" || kind === "subtitle"
            readonly property bool isFontList: kind === "subtitleFont" || kind === "danmakuFont"

            implicitHeight: Math.min(count * 52, 600)
            // Only the rows on show are made, however long the list.
            cacheBuffer: 0
            clip: true
            keyNavigationEnabled: true
            model: kind === "video" ? videos : kind === "audio" ? audios : kind === "subtitle" ? subtitles
                : kind === "speed" ? menu.speeds : menu.fontFamilies
            highlightMoveDuration: 150

            // The current choice has the focus first.
            Component.onCompleted: {
                let at = -1
                if (isTrackList)
                    at = model.selectedIndex < model.count ? model.selectedIndex : -1
                else if (kind === "speed")
                    at = menu.speeds.findIndex(speed => Math.abs(menu.playbackSpeed - speed) < 0.01)
                else
                    at = menu.fontFamilies.indexOf(kind === "subtitleFont" ? menu.selectedSubtitleFont
                        : menu.selectedDanmakuFont)
                currentIndex = Math.max(0, at)
                positionViewAtIndex(currentIndex, ListView.Contain)
            }

            delegate: Item {
                id: row

                required property int index
                // Track rows read their track's roles; the other rows their value.
                required property var model
                readonly property var modelData: rows.isTrackList ? null : model.modelData
                readonly property string title: rows.isTrackList ? (model.title ?? "") : ""
                readonly property string flag: rows.isTrackList ? (model.flag ?? "") : ""
                readonly property bool isSelected: rows.isTrackList ? (model.isSelected ?? false) : false
                readonly property string text: {
                    if (rows.isTrackList)
                        return (flag !== "" ? flag + " " : "") + (title !== "" ? title : qsTr("unknown"))
                    if (rows.kind === "speed")
                        return Number(modelData).toFixed(2) + "x"
                    return modelData
                }
                readonly property bool isCurrent: {
                    if (rows.isTrackList)
                        return isSelected
                    if (rows.kind === "speed")
                        return Math.abs(menu.playbackSpeed - modelData) < 0.01
                    return modelData === (rows.kind === "subtitleFont" ? menu.selectedSubtitleFont
                        : menu.selectedDanmakuFont)
                }

                objectName: "row" + index
                width: rows.width
                height: 52

                Text {
                    objectName: "rowText"
                    x: 16
                    width: rows.isFontList ? 120 : row.width - 80
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.family: rows.isFontList ? row.modelData
                        : rows.isTrackList ? ThemeFont.emojiFamily : ThemeFont.family
                    font.pixelSize: rows.isFontList ? 16 : rows.isTrackList ? 14 : 24
                }
                SymbolImage {
                    objectName: "checkmark"
                    visible: row.isCurrent
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark"
                    size: 24
                    color: "#0a84ff"
                }
                FocusRing {
                    anchors.fill: parent
                    shown: rows.activeFocus && rows.currentIndex === row.index
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: menu.choose(rows.kind, row.index)
                }
            }

            Keys.onReturnPressed: menu.choose(kind, currentIndex)
            Keys.onEnterPressed: menu.choose(kind, currentIndex)
            Keys.onLeftPressed: menu.leaveSubmenu()
            BackKey.onPressed: menu.leaveSubmenu()
        }
    }
}
