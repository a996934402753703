import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Pages
import Orvane.Shell

// The search tab's page: a keyword field whose Return (or the button beside it) searches
// the current server, or plays the text when it is a link that would play (the application's
// own links that would not are refused with a notice). While nothing is typed or shown
// the server's suggested titles are offered as chips; Enter on a chip searches its title.
// Results come as a grid of cards; Enter on one opens the item.
FocusScope {
    id: page

    // Its own background hides the material the tab's stack puts under it.
    readonly property bool backgroundOpaque: pageBackground.opaque

    objectName: "searchPage"

    property QtObject navigator: null
    property AppTheme theme: ViewStore.theme
    readonly property alias pageState: pageState
    readonly property alias field: field
    readonly property alias grid: grid
    // On screen or coming onto it: the top of its stack from the start of the push, or shown
    // outside a stack.
    readonly property bool onScreen: visible && (StackView.view ? StackView.status === StackView.Active
                                                                  || StackView.status === StackView.Activating
                                                                : true)
    // The result card with its focus padding, and the gap between rows.
    readonly property int cardWidth: 336
    readonly property int rowSpacing: 20

    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    onOnScreenChanged: if (onScreen) pageState.appeared()
    Component.onCompleted: if (onScreen) pageState.appeared()

    // Below the field: the chips while they show, else the results.
    function enterBelow() {
        if (chipsLoader.item) {
            chipsLoader.item.enter()
            return true
        }
        if (grid.count > 0) {
            grid.forceActiveFocus()
            return true
        }
        return false
    }

    SearchPageState {
        id: pageState

        objectName: "searchPageState"
    }

    PageBackgroundView {
        id: pageBackground

        anchors.fill: parent
        background: page.theme ? page.theme.style : null
    }

    FocusScope {
        id: searchRow

        objectName: "searchRow"
        x: 80
        y: 60
        width: page.width - 160
        height: Math.max(fieldBox.height, searchButton.height)
        focus: true

        Keys.onDownPressed: event => event.accepted = page.enterBelow()

        Item {
            id: fieldBox

            width: searchRow.width - searchButton.width - 8
            height: 80
            anchors.verticalCenter: parent.verticalCenter

            TextField {
                id: field

                objectName: "searchField"
                anchors.fill: parent
                anchors.margins: 6
                focus: true
                leftPadding: 20
                text: pageState.searchText
                placeholderText: qsTr("enter_search_keywords")
                Accessible.name: qsTr("enter_search_keywords")
                color: "white"
                placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
                font.family: ThemeFont.family
                font.pixelSize: FontSize.headline
                inputMethodHints: Qt.ImhNoPredictiveText
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(1, 1, 1, field.activeFocus ? 0.14 : 0.08)
                }
                onTextEdited: pageState.searchText = text
                onAccepted: pageState.submit()
                // At the end of the text Right goes on to the button; elsewhere it moves the
                // cursor.
                Keys.onRightPressed: event => {
                    event.accepted = cursorPosition === length
                    if (event.accepted)
                        searchButton.forceActiveFocus()
                }
            }

            FocusRing {
                anchors.fill: parent
                shown: field.activeFocus
            }
        }

        TVButton {
            id: searchButton

            objectName: "searchButton"
            anchors.left: fieldBox.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("search")
            KeyNavigation.left: field
            onClicked: pageState.submit()
            contentItem: SymbolImage {
                objectName: "searchSymbol"
                name: pageState.isUrl ? "play" : "magnifyingglass"
                size: FontSize.title
            }
        }
    }

    Loader {
        id: chipsLoader

        objectName: "chipsLoader"
        x: 80 + 8
        y: searchRow.y + searchRow.height + 24
        width: page.width - 160 - 16
        active: pageState.showsChips && pageState.recommendations.length > 0
        sourceComponent: TagViewList {
            objectName: "chips"
            width: chipsLoader.width
            tags: pageState.recommendations

            function enter() {
                for (let i = 0; i < children.length; ++i) {
                    if (children[i].objectName === "tag0") {
                        children[i].forceActiveFocus()
                        return
                    }
                }
            }

            // The chips have no action of their own: Enter searches the focused one's title.
            // The chips go away once the field holds the title, so the focus goes to the
            // field first.
            function selectFocused() {
                const chip = page.Window.activeFocusItem
                if (!chip || chip.text === undefined)
                    return
                const title = chip.text
                field.forceActiveFocus()
                pageState.selectChip(title)
            }

            Keys.onUpPressed: field.forceActiveFocus()
            Keys.onReturnPressed: selectFocused()
            Keys.onEnterPressed: selectFocused()
        }
    }

    GridView {
        id: grid

        // As many columns as the cards fit, each card centred in its column.
        readonly property int columns: Math.max(1, Math.floor((width - 2 * focusRoom + 8) / (page.cardWidth + 8)))

        // Room inside the clip for a focused card's growth and ring at the grid's sides.
        readonly property int focusRoom: 24

        objectName: "resultGrid"
        x: 80 - focusRoom
        // The first row keeps its place; the margin inside the clip leaves a focused card
        // room to grow.
        y: searchRow.y + searchRow.height + 4
        topMargin: 20
        leftMargin: focusRoom
        rightMargin: focusRoom
        width: page.width - 160 + 2 * focusRoom
        height: page.height - y - 60
        cellWidth: (width - 2 * focusRoom) / columns
        cellHeight: 180 + 8 + FontSize.headline * 1.4 + 16 + page.rowSpacing
        clip: true
        keyNavigationEnabled: true
        highlightMoveDuration: 200
        highlightRangeMode: GridView.ApplyRange
        preferredHighlightBegin: 24
        preferredHighlightEnd: height - 24
        boundsBehavior: Flickable.StopAtBounds
        model: pageState.medias
        onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

        // Back from the player, the page shrinks by the tab bar's height: the card the remote is
        // on stays in view.
        HighlightKeptInRange {
            view: grid
        }

        ScrollIndicator.vertical: ScrollIndicator {
            objectName: "searchScrollIndicator"
            visible: !AppearancesSettings.hideListScrollBar
        }

        Keys.onUpPressed: event => {
            if (currentIndex >= columns) {
                moveCurrentIndexUp()
            } else {
                field.forceActiveFocus()
            }
        }

        delegate: FocusScope {
            id: cell

            required property var model

            width: GridView.view.cellWidth
            height: GridView.view.cellHeight

            SearchMediaResultView {
                objectName: "resultCard"
                anchors.horizontalCenter: parent.horizontalCenter
                focus: true
                media: cell.model.item
                Keys.onReturnPressed: page.openResult(cell.model.item)
                Keys.onEnterPressed: page.openResult(cell.model.item)
            }
        }
    }

    ErrorHUD {
        objectName: "searchNotice"
        anchors.fill: parent
        // Off the field the message speaks of.
        low: true
        isShowing: pageState.notice !== ""
        message: pageState.notice
        onDismissRequested: pageState.clearNotice()
    }

    function openResult(item) {
        if (page.navigator)
            page.navigator.navigate(item)
    }
}
