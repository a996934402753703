import QtQuick
import QtQuick.Controls
import Orvane.Shell

// One tab's stack of pages, made by the root page's slot for the tab. The tab's own page sits at
// the bottom; the router's pushes and pops put pages over it and take them off, fading.
StackView {
    id: stack

    // The root page that holds the stacks: its tab bar and the pages it keeps ready.
    required property MobileRootPage rootPage
    required property RouterHolder router
    // The tab's own page.
    required property url page

    clip: true

    function makeRootPage() {
        if (depth === 0)
            push(page, { navigator: router.navigator }, StackView.Immediate)
    }

    function pushRoute(component, properties, material) {
        const covered = currentItem
        const held = stack.Window.activeFocusItem
        const page = makeRoutePage(component, properties, (...made) => push(...made))
        if (!page)
            return
        heldBelow.push({ item: rootPage.isWithin(held, covered) ? held : null, stolen: false })
        showRoutePage(page, material)
    }

    // The page on top plays: the routed page takes its place, so its play ends now, with the
    // link or launch that replaced it, and Back from the new page leads to the page under it.
    // The remote held on that page when the player covered it is still noted.
    function replaceRoute(component, properties, material) {
        const replaced = currentItem
        // The page that plays never came (its page failed to load): nothing to replace.
        if (depth < 2) {
            pushRoute(component, properties, material)
            return
        }
        if (typeof replaced.leave === "function")
            replaced.leave()
        const page = makeRoutePage(component, properties, (...made) => replace(replaced, ...made))
        if (page)
            showRoutePage(page, material)
    }

    // The routed page, put on the stack by `put` (a push, or a replace of the page on top) from
    // the page made ahead for it or else from its component; null when it failed to load.
    function makeRoutePage(component, properties, put) {
        const args = Object.assign({ navigator: router.navigator }, properties)
        const ready = rootPage.takeReadyPage(component, args)
        const page = ready ? put(ready) : put(component, args)
        if (!page)
            console.warn("route page failed to load:", component)
        return page
    }

    function showRoutePage(page, material) {
        if (material)
            materialBackground.createObject(page)
        // A stack out of view leaves the remote where it is; the page takes it when the tab
        // shows and the viewer enters it.
        if (visible)
            page.forceActiveFocus()
    }

    function popRoute() {
        const below = heldBelow.pop()
        const held = below && below.stolen ? below.item : null
        // A page that plays ends its play with the Back that takes it off, wherever the key
        // was taken, not once it has faded out.
        if (currentItem && typeof currentItem.leave === "function")
            currentItem.leave()
        pop()
        if (!visible || !currentItem)
            return
        if (held && held.visible && rootPage.isWithin(held, currentItem))
            held.forceActiveFocus()
        else
            currentItem.forceActiveFocus()
    }

    // For each page a push covered, the item that held the remote then, and whether an item
    // below the top took the remote since. After such a theft the page's own focus points at
    // the thief, so the remote goes back to the item that held it; otherwise the page's own
    // focus is where the remote goes (it may have moved it on purpose: a list read again, its
    // card found again).
    property var heldBelow: []

    // The remote stays with the page on top: an item of a page under it, or of a page made
    // ahead out of sight, that takes the focus gives it back at once. Keys would otherwise go
    // to a page the viewer cannot see (Escape past the player to the stage's own handler), and
    // its arrows would move a focus nobody sees.
    Connections {
        target: stack.visible && stack.depth > 1 ? stack.Window.window : null
        function onActiveFocusItemChanged() {
            if (stack.strayed())
                Qt.callLater(stack.keepRemoteOnTop)
        }
    }

    function strayed() {
        const focused = stack.Window.activeFocusItem
        return focused && currentItem && !rootPage.isWithin(focused, currentItem)
            && (rootPage.isWithin(focused, stack) || rootPage.isReadyPage(focused))
    }

    function keepRemoteOnTop() {
        if (!visible || !strayed())
            return
        console.warn("the remote strayed under the page on top, to", stack.Window.activeFocusItem)
        for (const below of heldBelow)
            below.stolen = true
        currentItem.forceActiveFocus()
    }

    // A page that does not take Up (or Left in the sidebar style) at its edge hands the remote
    // back to the bar; a bar hidden (by the player) takes nothing.
    Keys.onPressed: event => {
        if (rootPage.tabBarShown && event.key === (rootPage.sidebar ? Qt.Key_Left : Qt.Key_Up)) {
            rootPage.focusTabBar()
            event.accepted = true
        }
    }

    Component {
        id: materialBackground

        // A translucent fill of the scheme's background colour stands for the material. A page
        // whose own background hides it leaves it out once the page is fully shown (while the
        // page fades, it shows through).
        Rectangle {
            objectName: "materialBackground"
            anchors.fill: parent
            visible: !(parent && parent.backgroundOpaque === true && parent.opacity >= 1)
            z: -1
            color: Qt.rgba(0.06, 0.08, 0.11, 0.85)
        }
    }

    // Every page fades in and out, whichever way it comes or goes.
    component FadeIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 500; easing.type: Easing.InOutQuad }
    }
    component FadeOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 500; easing.type: Easing.InOutQuad }
    }
    pushEnter: FadeIn {}
    pushExit: FadeOut {}
    popEnter: FadeIn {}
    popExit: FadeOut {}
    replaceEnter: FadeIn {}
    replaceExit: FadeOut {}
}
