import QtQuick
import Orvane.Components
import Orvane.Danmaku
import Orvane.Shell

// The comment section of the side panel: a switch that shows or hides the comments, and the
// row that opens the episode search. The search sheet covers the bottom 600 pixels of its
// host (the player page) over everything else of the page; a chosen episode goes out
// through `selectDanmaku` and closes the sheet, and the focus comes back to the row.
Column {
    id: section

    required property var settingsState
    property bool showingDanmakuSearch: false
    // What the sheet hangs from: the panel's clip must not cut it, and the app's own notices
    // and questions, which stand over the pages, must not be covered by it. The item the
    // whole stage hangs from when none is given.
    property Item sheetHost: null

    signal selectDanmaku(var anime, var episode)

    onShowingDanmakuSearchChanged: sheet.parent = showingDanmakuSearch ? hostItem() : section

    function closeSearch() {
        showingDanmakuSearch = false
        searchRow.forceActiveFocus()
    }

    function hostItem() {
        if (sheetHost)
            return sheetHost
        let item = section
        while (item.parent && item.parent !== section.Window.contentItem)
            item = item.parent
        return item
    }

    spacing: 8

    PanelRow {
        objectName: "danmakuSwitchRow"
        width: section.width - 10
        x: 5
        onActivated: section.settingsState.isDanmakuVisible = !section.settingsState.isDanmakuVisible

        PanelRowLabel {
            symbol: "text.bubble"
            title: qsTr("弹幕显示")

            Rectangle {
                objectName: "danmakuSwitch"
                readonly property bool checked: section.settingsState.isDanmakuVisible
                width: 52
                height: 30
                radius: 15
                color: checked ? "#30d158" : Qt.rgba(1, 1, 1, 0.25)

                Rectangle {
                    width: 26
                    height: 26
                    radius: 13
                    y: 2
                    x: parent.checked ? parent.width - width - 2 : 2
                    color: "white"

                    Behavior on x {
                        NumberAnimation { duration: 150 }
                    }
                }
            }
        }
    }

    PanelRow {
        id: searchRow

        objectName: "danmakuSearchRow"
        width: section.width - 10
        x: 5
        onActivated: section.showingDanmakuSearch = true

        PanelRowLabel {
            symbol: "magnifyingglass"
            title: "搜索弹幕"

            SymbolImage {
                name: "chevron.right"
                size: 20
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
    }

    Loader {
        id: sheet

        objectName: "danmakuSearchSheet"
        // Made only once it hangs from the stage: moved there afterwards, it would lose the
        // focus it took.
        active: section.showingDanmakuSearch && parent !== section
        // Back home in the column it keeps the stage's size the sheet gave it; hidden, the
        // column leaves no room for it and the picture rows stay where they were.
        visible: parent !== section
        z: 1000
        onLoaded: item.forceActiveFocus()

        sourceComponent: FocusScope {
            width: sheet.parent ? sheet.parent.width : 0
            height: sheet.parent ? sheet.parent.height : 0

            // Behind the sheet everything is dimmed; a tap there closes it.
            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.4)

                MouseArea {
                    anchors.fill: parent
                    onClicked: section.closeSearch()
                }
            }

            DanmakuSearchView {
                objectName: "danmakuSearchView"
                anchors.bottom: parent.bottom
                width: parent.width
                height: 600
                focus: true
                onSelectEpisode: (anime, episode) => {
                    section.selectDanmaku(anime, episode)
                    section.closeSearch()
                }
                onClose: section.closeSearch()
            }
        }
    }
}
