import QtQuick
import Orvane.Components
import Orvane.Shell

// The root of the interface: one tab per top-level page, each with its own stack of pages.
// The tabs sit in a sidebar on the left or in a bar along the top, as the viewer chose.
FocusScope {
    id: root

    objectName: "mobileRootPage"

    // The root page's argument (RootPageArgs), given by the main window.
    property var args
    // The device class the tabs are chosen for; this program always runs as the TV.
    property int deviceType: 16
    // Told by each stack whether it shows its root page.
    property AppTheme theme: null
    // The tab position; follows the viewer's setting.
    property string position: RootTabs.position

    readonly property bool sidebar: position === "left"
    property var tabs: RootTabs.tabs(deviceType)
    readonly property int currentIndex: Math.max(0, tabs.findIndex(row => row.tab === TabViewModel.tab.selectedTabIndex))
    // The shown tab's stack; null until it is made (see the stacks below).
    readonly property Item currentStack: stacks.count > currentIndex && stacks.itemAt(currentIndex)
        ? stacks.itemAt(currentIndex).item : null

    // Television sets may hide this much of each edge: nothing to read or focus goes there.
    readonly property size overscan: Qt.size(80, 60)

    width: 1920
    height: 1080

    // Keeps the home rows just restored from the cache (the other program reads them).
    Component.onCompleted: ViewStore.saveHomeCache()

    // Set once the window has taken its first frame (the tab bar) for drawing. The tab shown
    // at start makes its page only then, so that the page is made while that frame is drawn
    // and its pictures load, rather than before the window shows at all.
    readonly property bool windowSynced: firstFrame.drawn

    FirstFrameWatch {
        id: firstFrame
    }

    Connections {
        target: RootTabs
        function onPagesChanged() { root.tabs = RootTabs.tabs(root.deviceType) }
    }

    function selectTab(index) {
        if (index < 0 || index >= tabs.length)
            return
        TabViewModel.tab.selectedTabIndex = tabs[index].tab
    }

    // For the stacks: the tab bar, shown unless the player hides it, and the pages kept ready.
    readonly property bool tabBarShown: bar.visible

    function focusTabBar() {
        bar.forceActiveFocus()
    }

    // The tab shown at start has made its page: a page that asks for the remote at start
    // (the home page with no server) takes it, unless the viewer has moved it already.
    property bool startFocusPlaced: false
    function placeStartFocus() {
        const page = currentStack ? currentStack.currentItem : null
        if (startFocusPlaced || !page)
            return
        startFocusPlaced = true
        // The bar's focus within the root, not its active focus: a window the desktop has not
        // made active yet holds no active focus, and the remote still starts where it is put.
        if (page.takesFocusAtStart === true && bar.focus)
            page.forceActiveFocus()
    }
    onWindowSyncedChanged: if (windowSynced) Qt.callLater(placeStartFocus)

    function takeReadyPage(component, args) {
        return readyPages.take(component, args)
    }

    function isReadyPage(item) {
        return isWithin(item, readyHolder)
    }

    // Whether `item` is `ancestor` or lies inside it.
    function isWithin(item, ancestor) {
        for (let p = item; p; p = p.parent) {
            if (p === ancestor)
                return true
        }
        return false
    }

    function enterPage() {
        const slot = stacks.count > currentIndex ? stacks.itemAt(currentIndex) : null
        if (!slot)
            return
        // The viewer may be quicker than the window's first frame.
        slot.makeRootPage()
        if (currentStack.currentItem)
            currentStack.currentItem.forceActiveFocus()
    }

    FocusScope {
        id: bar

        objectName: "tabBar"
        visible: TabViewModel.ui.visible
        focus: true
        x: 0
        y: 0
        // The panel runs to the stage's edges; the buttons keep out of the overscan margins.
        width: root.sidebar ? root.overscan.width + 320 : root.width
        height: root.sidebar ? root.height : root.overscan.height + 100

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0.06, 0.08, 0.11, 0.92)
        }

        Grid {
            id: buttons

            x: root.sidebar ? root.overscan.width : (bar.width - width) / 2
            y: root.sidebar ? root.overscan.height + 60 : root.overscan.height
            columns: root.sidebar ? 1 : root.tabs.length
            spacing: root.sidebar ? 12 : 8

            Repeater {
                model: root.tabs

                Item {
                    id: button

                    required property var modelData
                    required property int index
                    readonly property bool selected: index === root.currentIndex

                    objectName: "tab_" + modelData.tab
                    width: root.sidebar ? 280 : label.implicitWidth + 74
                    height: 80

                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: button.selected ? Qt.rgba(1, 1, 1, bar.activeFocus ? 0.25 : 0.12) : "transparent"
                    }
                    SymbolImage {
                        id: icon
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        name: button.modelData.icon
                        size: root.sidebar ? 36 : 30
                    }
                    Text {
                        id: label
                        anchors.left: icon.right
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTranslate("Orvane", button.modelData.titleKey)
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: root.sidebar ? 32 : 28
                    }
                    FocusRing {
                        anchors.fill: parent
                        shown: bar.activeFocus && button.selected
                    }
                }
            }
        }

        Keys.onPressed: event => {
            const previous = root.sidebar ? Qt.Key_Up : Qt.Key_Left
            const next = root.sidebar ? Qt.Key_Down : Qt.Key_Right
            const into = root.sidebar ? Qt.Key_Right : Qt.Key_Down
            if (event.key === previous) {
                root.selectTab(root.currentIndex - 1)
            } else if (event.key === next) {
                root.selectTab(root.currentIndex + 1)
            } else if (event.key === into || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                root.enterPage()
            } else {
                return
            }
            event.accepted = true
        }
    }

    // The tabs' stacks of pages. A stack is the controls library's StackView, and that library's
    // types (with its style's) take tens of milliseconds to load: a tab's slot makes its stack
    // from its file when the tab first shows once the window's first frame (the tab bar) has
    // been taken for drawing, or when a page is routed to the tab, so that frame waits for none
    // of it, and the shown tab's page for no other tab's stack.
    Repeater {
        id: stacks

        model: root.tabs

        Loader {
            id: slot

            required property var modelData
            required property int index
            readonly property RouterHolder router: RouterHolder {
                theme: root.theme
            }

            objectName: "tabSlot_" + modelData.tab
            x: root.sidebar && bar.visible ? bar.width : 0
            y: !root.sidebar && bar.visible ? bar.height : 0
            width: root.width - x
            height: root.height - y
            visible: index === root.currentIndex

            function makeStack() {
                if (!item)
                    setSource("TabStack.qml", {
                        objectName: "stack_" + modelData.tab,
                        rootPage: root,
                        router: router,
                        page: modelData.page
                    })
            }

            // The tab's page is made the first time the tab shows, then kept: a page for every
            // tab at start-up would hold back the first frame for pages nobody may open.
            function makeRootPage() {
                makeStack()
                item.makeRootPage()
            }

            function show() {
                if (root.windowSynced)
                    makeRootPage()
                router.shown()
            }

            Component.onCompleted: if (visible) show()
            onVisibleChanged: if (visible) show()

            Connections {
                target: root
                function onWindowSyncedChanged() {
                    if (slot.visible)
                        slot.makeRootPage()
                }
            }

            Connections {
                target: slot.router
                function onPushed(component, properties, material) {
                    // A page routed to a tab not shown yet still goes over the tab's own page.
                    slot.makeRootPage()
                    slot.item.pushRoute(component, properties, material)
                }
                function onReplaced(component, properties, material) {
                    slot.makeRootPage()
                    slot.item.replaceRoute(component, properties, material)
                }
                function onPopped() {
                    if (slot.item)
                        slot.item.popRoute()
                }
                function onQuitAsked() { quitConfirm.ask() }
            }
        }
    }

    // The pages the route table keeps ready wait here, hidden, at the stacks' size: a key
    // that opens one shows it in the next frame instead of building it first.
    Item {
        id: readyHolder

        visible: false
        width: root.currentStack ? root.currentStack.width : root.width
        height: root.currentStack ? root.currentStack.height : root.height
    }

    ReadyPages {
        id: readyPages

        holder: readyHolder
        active: true
    }

    // Told once each time the media server stops answering, whatever was asking it (a load,
    // a refresh, a play). Low on the screen: a play that failed with it says why on a card in
    // the middle (PlayerFailureCard keeps clear of this band).
    ErrorHUD {
        objectName: "serverNotice"
        anchors.fill: parent
        z: 9
        low: true
        isShowing: ServerReachability.noticeShowing
        message: qsTr("server_not_reachable")
        onDismissRequested: ServerReachability.clearNotice()
    }

    // Back at a tab's root in full screen asks first; Stay (or Back) hands the remote back to
    // where it was.
    Loader {
        id: quitConfirm

        property Item returnFocus: null

        function ask() {
            if (active)
                return
            returnFocus = root.Window.activeFocusItem
            active = true
        }

        function close() {
            const target = returnFocus && returnFocus.visible ? returnFocus : bar
            returnFocus = null
            target.forceActiveFocus()
            active = false
        }

        objectName: "quitConfirm"
        anchors.fill: parent
        z: 10
        active: false
        // Made from its file when asked: its types load then, not before the first frame.
        source: "QuitConfirmDialog.qml"

        Connections {
            target: quitConfirm.item

            function onStay() { quitConfirm.close() }
            function onQuit() { Qt.quit() }
        }
    }
}
