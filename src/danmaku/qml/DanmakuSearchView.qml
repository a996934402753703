import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Danmaku
import Orvane.Shell

// The sheet that finds the episode whose comments show: the viewer types an anime name and
// searches, opens one of the anime found and chooses one of its episodes, which goes back
// through `selectEpisode` with the whole anime. The sheet never closes itself; "cancel" and
// Back on the result area ask through `close`. Its model lives as long as the sheet.
//
// Keys: the search field comes first; Enter there or on "search" searches and moves to the
// results. Up and Down move through the rows, Enter opens an anime or, on an episode's
// "select", chooses it. Back on an episode list goes back to the results. A search that failed
// says why and puts the remote on "retry", Up from which is the field.
FocusScope {
    id: sheet

    readonly property DanmakuSearchViewModel viewModel: DanmakuSearchViewModel {}
    readonly property bool showingEpisodes: !!viewModel.selectedAnime
    readonly property bool searchable: viewModel.searchText.trim() !== ""

    signal selectEpisode(var anime, var episode)
    signal close()

    // A blank keyword searches nothing and the focus stays in the field, where it is seen.
    function runSearch() {
        if (!sheet.searchable)
            return
        sheet.viewModel.startSearch()
        sheet.focusContent()
    }

    function focusContent() {
        if (sheet.showingEpisodes)
            episodePage.enter()
        else if (retryButton.visible)
            retryButton.forceActiveFocus()
        else
            results.forceActiveFocus()
    }

    // A search that found nothing leaves the remote where it can be seen: on "retry" when the
    // search failed, else in the field.
    function keepFocusSeen() {
        if (sheet.viewModel.isLoading || !resultArea.activeFocus || results.count > 0)
            return
        if (retryButton.visible)
            retryButton.forceActiveFocus()
        else
            field.forceActiveFocus()
    }

    function backToResults() {
        sheet.viewModel.deselectAnime()
        results.forceActiveFocus()
    }

    function back() {
        if (sheet.showingEpisodes)
            backToResults()
        else
            sheet.close()
    }

    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("弹幕搜索")

    BackKey.onPressed: sheet.back()

    // The sheet's face, reaching below its bottom edge so only the top corners are round.
    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -radius
        radius: 24
        color: "#1c1c1e"

        // A tap that no control takes leaves the search field.
        MouseArea {
            anchors.fill: parent
            onClicked: if (field.activeFocus) sheet.focusContent()
        }
    }

    Rectangle {
        objectName: "dragIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 72
        height: 6
        radius: 3
        color: Qt.rgba(1, 1, 1, 0.35)
    }

    Column {
        id: column

        x: 80
        y: 24
        width: sheet.width - 160
        height: sheet.height - y - 24

        // The toolbar: "cancel" at the leading end, the title in the middle.
        Item {
            id: toolbar

            width: column.width
            height: 80

            TVToolbarRow {
                id: toolbarRow

                objectName: "toolbar"
                anchors.verticalCenter: parent.verticalCenter
                downTarget: field

                TVToolbarButton {
                    objectName: "cancelButton"
                    text: qsTr("cancel")
                    onClicked: sheet.close()
                }
            }
            Text {
                objectName: "sheetTitle"
                anchors.centerIn: parent
                text: qsTr("弹幕搜索")
                textFormat: Text.PlainText
                color: "white"
                font.family: ThemeFont.family
                font.pixelSize: FontSize.title
                font.weight: Font.DemiBold
            }
        }

        // The search row, above both pages.
        Item {
            id: searchRow

            width: column.width
            height: 96

            Rectangle {
                id: field

                objectName: "searchField"
                x: 0
                width: searchRow.width - searchButton.width - 24
                height: 64
                anchors.verticalCenter: parent.verticalCenter
                radius: 12
                focus: true
                activeFocusOnTab: true
                color: Qt.rgba(1, 1, 1, activeFocus || input.activeFocus ? 0.18 : 0.08)
                border.width: input.activeFocus ? 4 : 0
                border.color: "#34C759"
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("搜索动画名称")

                onActiveFocusChanged: if (activeFocus) input.forceActiveFocus()

                TextInput {
                    id: input

                    objectName: "searchInput"
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    verticalAlignment: TextInput.AlignVCenter
                    clip: true
                    color: "white"
                    selectionColor: "#34C759"
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.body + 4
                    text: sheet.viewModel.searchText
                    onTextEdited: sheet.viewModel.searchText = text
                    onAccepted: sheet.runSearch()
                    Keys.onUpPressed: toolbarRow.enter()
                    Keys.onDownPressed: sheet.focusContent()
                    Keys.onRightPressed: event => {
                        event.accepted = input.cursorPosition === input.length && sheet.searchable
                        if (event.accepted)
                            searchButton.forceActiveFocus()
                    }
                }
                Text {
                    anchors.fill: input
                    verticalAlignment: Text.AlignVCenter
                    visible: input.text === ""
                    text: qsTr("搜索动画名称")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.4)
                    font: input.font
                    elide: Text.ElideRight
                }
            }

            TVButton {
                id: searchButton

                objectName: "searchButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: sheet.searchable
                text: qsTr("search")
                Accessible.name: text
                opacity: enabled ? 1 : 0.4
                onClicked: sheet.runSearch()
                Keys.onLeftPressed: input.forceActiveFocus()
                Keys.onUpPressed: toolbarRow.enter()
                Keys.onDownPressed: sheet.focusContent()

                contentItem: Text {
                    text: searchButton.text
                    textFormat: Text.PlainText
                    verticalAlignment: Text.AlignVCenter
                    color: "white"
                    font.family: ThemeFont.family
                    font.pixelSize: FontSize.title
                }
            }
        }

        Rectangle {
            width: column.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.2)
        }

        Item {
            id: content

            width: column.width
            height: column.height - toolbar.height - searchRow.height - 1

            // The result area: the spinner, the results or the empty hint.
            FocusScope {
                id: resultArea

                objectName: "resultArea"
                anchors.fill: parent
                visible: !sheet.showingEpisodes
                Keys.onUpPressed: field.forceActiveFocus()

                Column {
                    objectName: "loading"
                    anchors.centerIn: parent
                    visible: sheet.viewModel.isLoading
                    spacing: 16

                    BusyIndicator {
                        anchors.horizontalCenter: parent.horizontalCenter
                        running: parent.visible
                        scale: 1.2
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("搜索中...")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.caption
                    }
                }

                ListView {
                    id: results

                    objectName: "results"
                    anchors.fill: parent
                    // Always shown, empty while loading, so it keeps the focus it is given.
                    focus: true
                    clip: true
                    spacing: 8
                    topMargin: 16
                    bottomMargin: 16
                    keyNavigationEnabled: true
                    highlightMoveDuration: 150
                    model: sheet.viewModel.searchResults
                    ScrollBar.vertical: ScrollBar {
                        policy: results.count > 0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    }

                    delegate: AnimeSearchResultCell {
                        required property int index
                        required property var model

                        objectName: "animeCell" + index
                        animeTitle: model.animeTitle
                        typeDescription: model.typeDescription
                        episodeCount: model.episodeCount
                        width: results.width - 24
                        x: 4
                        focused: results.activeFocus && results.currentIndex === index
                        onTap: {
                            results.currentIndex = index
                            sheet.viewModel.selectAnimeAt(index)
                            episodePage.enter()
                        }
                    }

                    Keys.onUpPressed: event => {
                        event.accepted = currentIndex > 0
                        if (event.accepted)
                            decrementCurrentIndex()
                        else
                            field.forceActiveFocus()
                    }
                    // A new list starts at its first row, which shows the focus.
                    onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0
                    Keys.onReturnPressed: currentItem && currentItem.tap()
                    Keys.onEnterPressed: currentItem && currentItem.tap()
                }

                // Why the search found nothing, in words: the service said no (with its own
                // reason when it gave one), or the search failed; with a way to try again.
                Column {
                    id: problem

                    objectName: "searchProblem"
                    anchors.centerIn: parent
                    width: parent.width - 160
                    visible: !sheet.viewModel.isLoading && (sheet.viewModel.refused || sheet.viewModel.failure !== "")
                    spacing: 16

                    readonly property string title: {
                        if (sheet.viewModel.refused)
                            return qsTr("弹幕服务拒绝了这次搜索")
                        switch (sheet.viewModel.failure) {
                        case "noService":
                            return qsTr("尚未设置弹幕服务地址，请在设置中填写")
                        case "noAnswer":
                            return qsTr("无法连接弹幕服务，请检查网络连接")
                        case "serviceFailed":
                            return qsTr("弹幕服务出错（HTTP %1）").arg(sheet.viewModel.failureStatus)
                        case "unreadable":
                            return qsTr("无法读取弹幕服务的回答")
                        }
                        return ""
                    }

                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "exclamationmark.triangle"
                        size: 48
                        color: SystemColor.orange
                    }
                    Text {
                        objectName: "problemTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: problem.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "white"
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.headline
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "refusalMessage"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        visible: text !== ""
                        text: sheet.viewModel.refusalMessage
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.caption
                    }
                    // Nothing to try again while no service is set.
                    TVButton {
                        id: retryButton

                        objectName: "retryButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: sheet.viewModel.failure !== "noService"
                        text: qsTr("retry")
                        Accessible.name: text
                        onClicked: sheet.runSearch()
                        Keys.onUpPressed: field.forceActiveFocus()

                        contentItem: Text {
                            text: retryButton.text
                            textFormat: Text.PlainText
                            verticalAlignment: Text.AlignVCenter
                            color: "white"
                            font.family: ThemeFont.family
                            font.pixelSize: FontSize.title
                        }
                    }
                }

                Column {
                    objectName: "emptyHint"
                    anchors.centerIn: parent
                    visible: !sheet.viewModel.isLoading && results.count === 0 && !problem.visible
                    spacing: 16

                    SymbolImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "magnifyingglass"
                        size: 48
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("输入动画名称进行搜索")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.headline
                        font.weight: Font.DemiBold
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("搜索弹弹Play数据库中的弹幕")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.family: ThemeFont.family
                        font.pixelSize: FontSize.caption
                    }
                }
            }

            // The episode page of the opened anime.
            FocusScope {
                id: episodePage

                objectName: "episodePage"
                anchors.fill: parent
                visible: sheet.showingEpisodes

                readonly property var anime: sheet.viewModel.selectedAnime

                function enter() {
                    if (episodes.count > 0) {
                        episodes.currentIndex = 0
                        episodes.forceActiveFocus()
                    } else {
                        backButton.forceActiveFocus()
                    }
                }

                Item {
                    id: header

                    width: parent.width
                    height: info.implicitHeight + 32

                    Column {
                        id: info

                        y: 16
                        width: parent.width - backButton.width - 32
                        spacing: 8

                        Text {
                            objectName: "headerTitle"
                            width: info.width
                            text: episodePage.anime ? (episodePage.anime.animeTitle ?? qsTr("unknown_anime")) : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: "white"
                            font.family: ThemeFont.family
                            font.pixelSize: FontSize.headline
                            font.weight: Font.DemiBold
                        }
                        Text {
                            objectName: "headerType"
                            width: info.width
                            visible: !!episodePage.anime && episodePage.anime.typeDescription !== undefined
                            text: episodePage.anime ? (episodePage.anime.typeDescription ?? "") : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.family: ThemeFont.family
                            font.pixelSize: FontSize.caption
                        }
                        Text {
                            objectName: "headerCount"
                            text: qsTr("共 %lld 集").replace("%lld", episodes.count)
                            textFormat: Text.PlainText
                            color: SystemColor.blue
                            font.family: ThemeFont.family
                            font.pixelSize: FontSize.caption
                        }
                    }

                    TVButton {
                        id: backButton

                        objectName: "backButton"
                        anchors.right: parent.right
                        y: 16
                        padding: 12
                        text: qsTr("返回搜索")
                        Accessible.name: text
                        onClicked: sheet.backToResults()
                        Keys.onUpPressed: field.forceActiveFocus()
                        Keys.onDownPressed: event => {
                            event.accepted = episodes.count > 0
                            if (event.accepted)
                                episodePage.enter()
                        }

                        contentItem: Row {
                            spacing: 4

                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "ic_fluent_chevron_left_24_filled"
                                size: 14
                                color: SystemColor.blue
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: backButton.text
                                textFormat: Text.PlainText
                                color: SystemColor.blue
                                font.family: ThemeFont.family
                                font.pixelSize: 16
                            }
                        }
                    }
                }

                Rectangle {
                    id: divider

                    anchors.top: header.bottom
                    width: parent.width
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.2)
                }

                ListView {
                    id: episodes

                    objectName: "episodes"
                    anchors.top: divider.bottom
                    anchors.bottom: parent.bottom
                    width: parent.width
                    clip: true
                    spacing: 4
                    topMargin: 16
                    bottomMargin: 16
                    keyNavigationEnabled: true
                    highlightMoveDuration: 150
                    model: sheet.viewModel.episodes
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

                    delegate: EpisodeCell {
                        required property int index
                        required property var model

                        objectName: "episodeCell" + index
                        episodeId: model.episodeId
                        episodeTitle: model.episodeTitle
                        width: episodes.width - 24
                        x: 4
                        focus: ListView.isCurrentItem
                        onTap: sheet.selectEpisode(episodePage.anime, model.episode)
                    }

                    Keys.onUpPressed: event => {
                        event.accepted = currentIndex > 0
                        if (event.accepted)
                            decrementCurrentIndex()
                        else
                            backButton.forceActiveFocus()
                    }
                }
            }
        }
    }

    // A search that found nothing leaves the focus where it can be seen.
    Connections {
        target: sheet.viewModel
        function onIsLoadingChanged() {
            // The results come in just after the loading state ends.
            if (!sheet.viewModel.isLoading)
                Qt.callLater(sheet.keepFocusSeen)
        }
    }
}
