import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Pages
import Orvane.Server
import Orvane.Shell

// The account tab's page: the configured sites as a grid of cards, the current one marked.
// Enter on a card makes it current; its menu edits or deletes it. Settings and "add a site"
// sit in the toolbar row above; with no site the hint shows and "+" holds the focus. The
// sign-in form, the site editor and the delete question open over the page, take the focus
// and give it back to the card when they close; Back closes them.
FocusScope {
    id: page

    objectName: "accountPage"

    property QtObject navigator: null
    property AppTheme theme: ViewStore.theme
    // The shared LoginManager, or any object with its properties and invokables.
    property QtObject loginManager: LoginManager
    readonly property alias pageState: pageState
    readonly property alias grid: grid
    readonly property bool onScreen: visible && (StackView.view ? StackView.status === StackView.Active : true)
    readonly property bool sheetOpen: addSheet.active || editSheet.item !== null || deleteDialog.active
    // The card the focus goes back to when a sheet closes; "+" when empty.
    property string returnSiteId: ""
    // The site to sign in again once its editor has closed.
    property string signInSiteId: ""
    // The card that had the focus when the list began to reload; null when none had it.
    property var reloadFocusId: null

    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    onOnScreenChanged: if (onScreen) pageState.appeared()
    Component.onCompleted: if (onScreen) pageState.appeared()

    // Where the remote lands: on the highlighted card, else on "+", so a first run is no
    // dead end.
    function enterFirst() {
        if (grid.count === 0) {
            addButton.forceActiveFocus()
            return
        }
        const row = grid.model.indexOf(pageState.selectedSiteId)
        if (row >= 0)
            grid.currentIndex = row
        grid.forceActiveFocus()
    }

    function focusSite(siteId) {
        const row = grid.model.indexOf(siteId)
        if (row < 0 || sheetOpen)
            return false
        grid.currentIndex = row
        grid.forceActiveFocus()
        return true
    }

    // Focus goes back to "+" after the sign-in form it opened.
    function giveFocusBack() {
        if (focusSite(returnSiteId))
            return
        if (returnSiteId === "")
            addButton.forceActiveFocus()
        else
            enterFirst()
    }

    function openAddSheet() {
        returnSiteId = ""
        showAddSheet(null)
    }

    function showAddSheet(fields) {
        addSheet.fields = fields
        addSheet.active = true
    }

    function closeAddSheet() {
        addSheet.active = false
        giveFocusBack()
    }

    // A site just added is current and what the viewer wants to see: Home loads and shows it.
    function signedIn() {
        HomePageSupport.refreshAllPageData()
        TabViewModel.tab.selectedTabIndex = "home"
    }

    function openEditor(siteId) {
        returnSiteId = siteId
        pageState.editSite(siteId)
        if (pageState.siteToEdit)
            editSheet.setSource("SiteEditView.qml", { editor: pageState.siteToEdit })
    }

    function closeEditor() {
        // The sheet goes before its editor.
        editSheet.source = ""
        pageState.closeEditor()
        if (signInSiteId !== "") {
            const fields = pageState.signInFields(signInSiteId)
            signInSiteId = ""
            // The focus goes back to the edited card once the sign-in is over.
            showAddSheet(fields)
            return
        }
        giveFocusBack()
    }

    function askToDelete(siteId) {
        returnSiteId = siteId
        pageState.askToDelete(siteId)
    }

    function closeDeleteDialog(confirmed) {
        if (confirmed)
            pageState.deleteConfirmedSite()
        else
            pageState.cancelDelete()
        giveFocusBack()
    }

    onActiveFocusChanged: {
        if (activeFocus)
            Qt.callLater(() => {
                if (page.Window.activeFocusItem === page)
                    page.enterFirst()
            })
    }

    AccountPageState {
        id: pageState

        objectName: "accountPageState"
    }

    Connections {
        target: pageState.sites

        // A reload rebuilds the cards: the focus stays on the same site, or moves on when
        // that site is gone ("+" when none is left).
        function onModelAboutToBeReset() {
            if (grid.activeFocus && grid.currentItem)
                page.reloadFocusId = grid.currentItem.siteId
            else if (grid.count === 0 && addButton.activeFocus)
                page.reloadFocusId = "" // the list was still loading: the first cards take the focus
            else
                page.reloadFocusId = null
        }

        function onModelReset() {
            const keep = page.reloadFocusId
            page.reloadFocusId = null
            if (keep === null)
                return
            Qt.callLater(() => {
                if (!page.sheetOpen && !page.focusSite(keep))
                    page.enterFirst()
            })
        }
    }

    Connections {
        target: pageState.siteToEdit

        function onSaved(needsSignIn) {
            pageState.reloadSites()
            if (needsSignIn)
                page.signInSiteId = pageState.siteToEdit.siteId
        }

        function onDismissRequested() {
            page.closeEditor()
        }
    }

    PageBackgroundView {
        anchors.fill: parent
        background: page.theme ? page.theme.style : null
    }

    TVToolbarRow {
        id: toolbar

        objectName: "accountToolbar"
        x: 80
        y: 60
        downTarget: grid.count > 0 ? grid : null

        TVToolbarButton {
            objectName: "settingsButton"
            symbol: "gear"
            onClicked: if (page.navigator) page.navigator.navigate(pageState.settingsRoute())
            Accessible.name: qsTr("settings")
        }

        TVToolbarButton {
            id: addButton

            objectName: "addSiteButton"
            symbol: "plus"
            onClicked: page.openAddSheet()
            Accessible.name: qsTr("add_new_site")
        }
    }

    GridView {
        id: grid

        objectName: "siteGrid"
        readonly property int columns: Math.max(1, Math.floor(width / cellWidth))

        x: 80
        y: toolbar.y + toolbar.height + 40
        width: page.width - 160
        height: page.height - y - 60
        // A card is 320 wide within its focus padding; 16 between cards.
        cellWidth: 336 + 16
        cellHeight: 280 + 16
        clip: true
        model: pageState.sites
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationWraps: false
        // The view follows the current card, clear of its edges.
        highlightMoveDuration: 200
        highlightRangeMode: GridView.ApplyRange
        preferredHighlightBegin: 24
        preferredHighlightEnd: height - 24
        SiteItemTemplate.style: SiteItemCardStyle {}

        Keys.onUpPressed: event => {
            if (grid.currentIndex < grid.columns)
                event.accepted = toolbar.enter()
            else
                event.accepted = false
        }

        delegate: SiteItemTemplateView {
            id: card

            required property int index
            required property var model
            readonly property string siteId: model.siteId

            objectName: "siteCard"
            site: model.site
            width: 336
            focus: GridView.isCurrentItem
            isSelected: pageState.selectedSiteId === siteId
            isCurrent: pageState.currentSiteId === siteId
            editAction: () => page.openEditor(card.siteId)
            // The current site cannot be deleted from its card.
            deleteAction: pageState.currentSiteId === siteId ? undefined : () => page.askToDelete(card.siteId)
            onActivated: {
                grid.currentIndex = card.index
                pageState.selectSite(card.siteId)
            }

            // The current site's server stopped answering: a badge on the card's lower edge,
            // over its focus ring.
            Rectangle {
                objectName: "siteStatus"
                z: 2
                visible: card.isCurrent && !ServerReachability.reachable
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.verticalCenter: parent.bottom
                width: statusText.implicitWidth + 32
                height: statusText.implicitHeight + 12
                radius: height / 2
                color: SystemColor.red

                Text {
                    id: statusText

                    anchors.centerIn: parent
                    text: qsTr("site_not_reachable")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: FontSize.body
                    font.weight: Font.DemiBold
                }
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {
            visible: !AppearancesSettings.hideListScrollBar
        }
    }

    Text {
        objectName: "emptyHint"
        visible: grid.count === 0
        x: 80
        y: grid.y
        width: page.width - 160
        text: qsTr("点击窗口右上角➕添加新站点")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: FontSize.headline
        font.family: ThemeFont.family
    }

    Loader {
        id: addSheet

        // What the form starts with when a site signs in again.
        property var fields: null

        objectName: "addSiteSheet"
        anchors.fill: parent
        active: false
        z: 10
        sourceComponent: SignInSheet {
            loginManager: page.loginManager
            fields: addSheet.fields
            onSignedIn: {
                pageState.reloadSites()
                page.closeAddSheet()
                page.signedIn()
            }
            onDismissed: page.closeAddSheet()
        }
        onLoaded: item.forceActiveFocus()
    }

    // Made with the editor as a plain value: a binding would read the editor while it is
    // going away.
    Loader {
        id: editSheet

        objectName: "editSiteSheet"
        anchors.fill: parent
        z: 10
        onLoaded: item.forceActiveFocus()
    }

    Connections {
        target: editSheet.item

        function onCancel() {
            page.closeEditor()
        }
    }

    Loader {
        id: deleteDialog

        objectName: "deleteDialogLoader"
        anchors.fill: parent
        active: pageState.showDeleteConfirmation
        z: 10
        sourceComponent: AccountDeleteDialog {
            siteName: pageState.siteToDeleteName
            onCancel: page.closeDeleteDialog(false)
            onConfirm: page.closeDeleteDialog(true)
        }
        onLoaded: item.forceActiveFocus()
    }
}
