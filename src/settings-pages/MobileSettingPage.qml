import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Shell
import Orvane.Settings

// The settings tab's root page: the eight categories, the support rows this build has an
// address for and the version line. Enter on a category opens its page through the tab's
// navigator.
//
// The root tab bar is hidden while this page and the category pages it opens hold the
// remote; it shows again when the page leaves by any other way. Up from the first row (or
// Left, in the sidebar style) and Back hand the remote to the tab bar and show it; coming
// back down into the list hides it again. Opened over another page, Back returns to it.
FocusScope {
    id: page

    objectName: "mobileSettingPage"

    // Guarded: it reads null once the tab's stack is gone.
    property QtObject navigator: null
    property AppTheme theme: ViewStore.theme
    // Set when a category is chosen; read and cleared when the page leaves the screen.
    property bool enterSubRouter: false

    readonly property var categories: SettingPage.categories
    readonly property var supportRows: SettingPage.supportRows
    // The catalogue position of the focused category row; -1 for none.
    readonly property int focusedIndex: list.activeFocus && list.currentIndex < categories.length
                                        ? list.currentIndex : -1
    // On screen: the top of its stack, in the tab shown.
    readonly property bool onScreen: StackView.status === StackView.Active && visible

    width: 1920
    height: 1080

    onOnScreenChanged: onScreen ? appeared() : disappeared()
    onActiveFocusChanged: if (activeFocus && onScreen) setTabBarVisible(false)
    Component.onCompleted: if (onScreen) appeared()

    function setTabBarVisible(shown) {
        if (TabViewModel.ui.visible !== shown)
            TabViewModel.ui.visible = shown
    }

    function appeared() {
        if (activeFocus)
            setTabBarVisible(false)
    }

    function disappeared() {
        setTabBarVisible(!enterSubRouter)
        enterSubRouter = false
    }

    function choose(index) {
        enterSubRouter = true
        if (navigator)
            navigator.navigate(SettingPage.pageArgs(categories[index].path))
    }

    function canFocus(index) {
        if (index < categories.length)
            return true
        const support = index - categories.length
        return support < supportRows.length && supportRows[support].actionable
    }

    function step(forward) {
        for (let index = list.currentIndex + (forward ? 1 : -1); index >= 0 && index < list.count;
             index += forward ? 1 : -1) {
            if (canFocus(index))
                return index
        }
        return -1
    }

    // Shows the root tab bar and gives it the remote; false outside a root page (which names
    // its bar "tabBar").
    function leaveToTabBar() {
        for (let item = page.parent; item; item = item.parent) {
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].objectName === "tabBar") {
                    setTabBarVisible(true)
                    item.children[i].forceActiveFocus()
                    return true
                }
            }
        }
        return false
    }

    PageBackgroundView {
        anchors.fill: parent
        background: page.theme ? page.theme.style : null
    }

    ListView {
        id: list

        objectName: "settingList"
        x: 360
        y: 60
        width: 1200
        height: page.height - 2 * y
        focus: true
        clip: false
        spacing: 8
        interactive: false
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        model: page.categories.length + page.supportRows.length

        delegate: FocusScope {
            id: slot

            required property int index
            readonly property bool isCategory: index < page.categories.length

            objectName: "settingRow" + index
            width: list.width
            height: 62

            Loader {
                anchors.fill: parent
                focus: true
                sourceComponent: slot.isCategory ? categoryRow : supportRow

                Component {
                    id: categoryRow

                    SettingCategoryRow {
                        objectName: "categoryRow" + slot.index
                        item: page.categories[slot.index]
                        focused: page.focusedIndex === slot.index
                        focus: true
                        onChosen: page.choose(slot.index)
                    }
                }

                Component {
                    id: supportRow

                    SupportRow {
                        // Named by its place among all support rows, shown or not.
                        objectName: "supportRow" + entry.row
                        entry: page.supportRows[slot.index - page.categories.length]
                        focus: true
                        onActivated: SettingPage.runSupportAction(entry.row)
                    }
                }
            }
        }

        footer: Item {
            width: list.width
            height: 70

            Text {
                objectName: "versionLine"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                text: SettingPage.versionLine
                textFormat: Text.PlainText
                color: "grey"
                font.pixelSize: 24
                font.underline: true
            }
        }

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Down) {
                const next = page.step(true)
                if (next >= 0)
                    list.currentIndex = next
            } else if (event.key === Qt.Key_Up && page.step(false) >= 0) {
                list.currentIndex = page.step(false)
            } else if ((event.key === Qt.Key_Escape || event.key === Qt.Key_Back) && page.StackView.index > 0
                       && page.navigator) {
                // Opened from another page (the account page's gear): Back returns there.
                page.navigator.back()
            } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Left || event.key === Qt.Key_Escape
                       || event.key === Qt.Key_Back) {
                if (!page.leaveToTabBar())
                    return
            } else {
                return
            }
            event.accepted = true
        }
    }
}
