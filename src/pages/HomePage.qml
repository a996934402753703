import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Pages
import Orvane.Server
import Orvane.Shell

// The home tab's page: from top to bottom the toolbar row, the recommendations, the
// continue-watching row and one row per library, in one vertical scroll. It loads nothing
// itself; it follows the home data the store fills. Up and Down move between the rows,
// Left and Right along a row.
FocusScope {
    id: page

    objectName: "homePage"

    property QtObject navigator: null
    // The store's objects; a view never makes its own.
    property HomePageData homeData: ViewStore.homePageData
    property CarouseViewModel carouselModel: ViewStore.homeViewModel.carouseViewModel
    property AppTheme theme: ViewStore.theme
    readonly property alias toolbar: toolbar
    readonly property alias largeLayout: largeLayout
    readonly property alias flickable: flickable
    readonly property Item continueWatching: continueLoader.item
    readonly property Item categorySections: sectionsLoader.item
    // Whether a server is current (the sign-in state unless a host hands in its own).
    property bool signedIn: LoginManager.isLoggedIn
    // No server yet, so nothing to show: the page explains and offers to add one.
    readonly property bool firstRun: !signedIn && !largeLayout.hasContent && !continueLoader.active
                                     && !sectionsLoader.active
    // Read by the root page at start: with no server, the one thing to do is add one, and the
    // remote starts there rather than on the tab bar.
    readonly property bool takesFocusAtStart: firstRun

    width: parent ? parent.width : 1920
    height: parent ? parent.height : 1080

    // The rows the remote moves between, top to bottom; only those shown.
    function stops() {
        const list = []
        if (largeLayout.hasContent)
            list.push(largeLayout)
        if (continueLoader.item)
            list.push(continueLoader.item)
        if (sectionsLoader.item && sectionsLoader.item.rows.count > 0)
            list.push(sectionsLoader.item)
        return list
    }

    function currentStop(list) {
        return list.findIndex(stop => stop.activeFocus)
    }

    function enterStop(stop, fromAbove) {
        if (stop === sectionsLoader.item)
            return stop.enter(fromAbove)
        if (stop === largeLayout)
            return largeLayout.enter()
        stop.forceActiveFocus()
        return true
    }

    // Where the remote lands on this page: "Add a server" on a first run, the first row, else
    // the toolbar.
    function enterFirst() {
        if (firstRun) {
            addServerButton.forceActiveFocus()
            return
        }
        const list = stops()
        if (list.length > 0)
            enterStop(list[0], true)
        else
            toolbar.enter()
    }

    // Where the scroll is going: the row the remote moved to, before the scroll gets there.
    property real scrollTarget: 0
    // The part of the content the rows draw in: the screen and everything the scroll passes
    // on its way to where it goes. A row outside it is left out of the frames: each row drawn
    // costs the renderer its draws even where the page's clip hides it. A row comes in within
    // the frame that first shows it, so nothing is seen missing.
    readonly property real drawnTop: Math.min(flickable.contentY, scrollTarget)
    readonly property real drawnBottom: Math.max(flickable.contentY, scrollTarget) + flickable.height

    // The library rows make their cards only once their place on the page is known and the
    // page has been drawn: when the first frame holding the complete page has been
    // synchronised (its column has placed its rows by then), or, for rows that came later,
    // once the column has placed them. The rows lie below the first screen: the page's first
    // frame goes out with the screen's own cards and pictures, and the rows' cards are made
    // while the render thread draws it.
    property bool complete: false
    Component.onCompleted: pageDrawn.armed = true

    FirstFrameWatch {
        id: pageDrawn

        armed: false
        onDrawnChanged: {
            page.complete = true
            page.placeSections()
            // The first screen's cards hold their pictures now; what the store asked for
            // ahead of the page has served.
            ViewStore.releasePicturesAhead()
        }
    }

    function placeSections() {
        if (!complete || !sectionsLoader.item)
            return
        content.forceLayout()
        sectionsLoader.item.placed = true
    }

    // Whether a row of the page's content (its top and height) lies in the part drawn.
    function drawn(top, height) {
        return top + height > drawnTop && top < drawnBottom
    }

    // Keeps the focused item on screen, with a margin for its neighbours' edges.
    function reveal(item) {
        let inside = false
        for (let p = item; p; p = p.parent) {
            if (p === content) {
                inside = true
                break
            }
        }
        if (!inside)
            return
        const top = item.mapToItem(content, 0, 0).y
        const margin = 60
        let to = flickable.contentY
        if (top - margin < flickable.contentY)
            to = Math.max(0, top - margin)
        else if (top + item.height + margin > flickable.contentY + flickable.height)
            to = Math.max(0, Math.min(flickable.contentHeight - flickable.height,
                                      top + item.height + margin - flickable.height))
        scrollTarget = to
        flickable.contentY = to
    }

    // Focus given to the page itself (a push, the tab bar's Down) goes on to a row.
    onActiveFocusChanged: {
        if (activeFocus)
            Qt.callLater(() => {
                if (page.Window.activeFocusItem === page)
                    page.enterFirst()
            })
    }

    // The row the remote was last in. A row that goes while it holds the remote (its last
    // card played to the end and left what to resume) leaves the focus on its empty loader,
    // where no key moves it; the row now in its place takes the remote instead.
    property int lastStop: 0

    // The page itself or the empty loader of a row that went holds the remote.
    function stranded(item) {
        return item === page || (continueLoader.activeFocus && !continueLoader.item)
            || (sectionsLoader.activeFocus && !sectionsLoader.item)
    }

    function regainFocus() {
        if (!stranded(page.Window.activeFocusItem) || firstRun)
            return
        const list = stops()
        if (list.length > 0)
            enterStop(list[Math.min(lastStop, list.length - 1)], true)
        else
            toolbar.enter()
    }

    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const focused = page.Window.activeFocusItem
            if (page.stranded(focused)) {
                Qt.callLater(page.regainFocus)
            } else if (focused) {
                const stop = page.currentStop(page.stops())
                if (stop >= 0)
                    page.lastStop = stop
                page.reveal(focused)
            }
        }
    }

    // The first site signed in: the remote leaves the button that is going away.
    onFirstRunChanged: if (!firstRun && addServerButton.activeFocus) Qt.callLater(enterFirst)

    Keys.onDownPressed: event => {
        if (page.firstRun) {
            event.accepted = toolbar.activeFocus && addServerButton.visible
            if (event.accepted)
                addServerButton.forceActiveFocus()
            return
        }
        const list = stops()
        const index = currentStop(list)
        event.accepted = index >= 0 && index + 1 < list.length && enterStop(list[index + 1], true)
    }
    Keys.onUpPressed: event => {
        if (toolbar.activeFocus) {
            event.accepted = false
            return
        }
        const list = stops()
        const index = currentStop(list)
        if (index > 0)
            event.accepted = enterStop(list[index - 1], false)
        else
            event.accepted = toolbar.enter()
    }

    Flickable {
        id: flickable

        objectName: "homeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Moved by hand (a wheel, a drag), the content goes where it is taken.
        onMovementEnded: page.scrollTarget = contentY

        Behavior on contentY {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }

        Column {
            id: content

            width: flickable.width
            topPadding: 60
            bottomPadding: 60
            spacing: 40

            TVToolbarRow {
                id: toolbar

                objectName: "homeToolbar"
                x: 80
                // Down goes to the first row shown, whichever it is.
                downTarget: page.stops()[0] ?? null

                RefreshButton {
                    objectName: "refreshButton"
                    loading: page.homeData ? page.homeData.isLoading : false
                    task: () => HomePageSupport.refreshAllPageData()
                }

                TVToolbarButton {
                    id: networkButton

                    objectName: "networkButton"
                    symbol: "network"
                    Accessible.name: qsTr("lan_services")
                    onClicked: serviceSheet.open()
                }
            }

            MediaLargeLayout {
                id: largeLayout

                objectName: "mediaLargeLayout"
                width: content.width
                opacity: page.drawn(y, height) ? 1 : 0
                // Out of the part drawn, its pages stop turning: no one would see them.
                onScreen: opacity > 0
                viewModel: page.carouselModel
                theme: page.theme
                navigator: page.navigator
            }

            Loader {
                id: continueLoader

                objectName: "continueWatchingLoader"
                width: content.width
                opacity: page.drawn(y, height) ? 1 : 0
                onItemChanged: if (!item) Qt.callLater(page.regainFocus)
                active: page.homeData !== null && page.homeData.resumeMedias.count > 0
                sourceComponent: ContinueWatchingView {
                    objectName: "continueWatching"
                    width: content.width
                    resumeMedias: page.homeData.resumeMedias
                }
            }

            Loader {
                id: sectionsLoader

                objectName: "categorySectionsLoader"
                width: content.width
                onItemChanged: if (!item) Qt.callLater(page.regainFocus)
                onLoaded: page.placeSections()
                active: page.homeData !== null && page.homeData.albumMedias.length > 0
                sourceComponent: CategorySectionsView {
                    objectName: "categorySections"
                    width: content.width
                    homeData: page.homeData
                    navigator: page.navigator
                    placed: false
                    drawnTop: page.drawnTop - sectionsLoader.y
                    drawnBottom: page.drawnBottom - sectionsLoader.y
                }
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {
            objectName: "homeScrollIndicator"
            visible: !AppearancesSettings.hideListScrollBar
        }
    }

    Column {
        objectName: "firstRunPanel"
        visible: page.firstRun && !signInSheet.open
        anchors.centerIn: parent
        width: 1000
        spacing: 40

        Text {
            width: parent.width
            text: qsTr("Orvane plays the films and series of your own media server. Add a server to see its libraries here.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Qt.rgba(1, 1, 1, 0.85)
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
        }

        TVButton {
            id: addServerButton

            objectName: "addServerButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Add a server")
            Accessible.name: text
            Keys.onUpPressed: event => event.accepted = toolbar.enter()
            onClicked: signInSheet.show()
            contentItem: Text {
                text: addServerButton.text
                textFormat: Text.PlainText
                color: "white"
                font.family: ThemeFont.family
                font.pixelSize: FontSize.title
                horizontalAlignment: Text.AlignHCenter
                leftPadding: 24
                rightPadding: 24
            }
        }
    }

    // The sign-in form, made from its file when it opens: the form and everything it shows
    // load then, not with the page at start-up.
    Loader {
        id: signInSheet

        readonly property bool open: status !== Loader.Null

        function show() {
            setSource(Qt.resolvedUrl("SignInSheet.qml"), { loginManager: LoginManager })
        }

        function close() {
            source = ""
        }

        objectName: "homeSignInSheet"
        anchors.fill: parent
        z: 10
        onLoaded: item.forceActiveFocus()

        Connections {
            target: signInSheet.item

            function onSignedIn() {
                signInSheet.close()
                // The new site is current; its pages load now.
                HomePageSupport.refreshAllPageData()
                page.enterFirst()
            }

            function onDismissed() {
                signInSheet.close()
                page.enterFirst()
            }
        }
    }

    PageLoadingOverlay {
        loading: page.homeData ? page.homeData.isLoading : false
    }

    // The other installations on the local network, over the page until "close" or Escape;
    // the focus then goes back to the button that opened it.
    Popup {
        id: serviceSheet

        objectName: "serviceSheetPopup"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose
        padding: 0
        background: null
        // Hidden with its page (a player opened over it, another tab): the remote stays where
        // it went.
        onClosed: {
            if (page.visible)
                networkButton.forceActiveFocus()
        }

        Connections {
            target: page

            function onVisibleChanged() {
                if (!page.visible)
                    serviceSheet.close()
            }
        }

        Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.6)
        }

        // Made from its file when the sheet opens: the peer list and what it shows load then,
        // not with the page at start-up.
        contentItem: Loader {
            id: serviceContent

            active: serviceSheet.visible
            focus: true
            source: "qrc:/qt/qml/Orvane/Peer/ServiceManagementSheet.qml"
            onLoaded: item.focus = true

            Connections {
                target: serviceContent.item

                function onDismissed() {
                    serviceSheet.close()
                }
            }
        }
    }
}
