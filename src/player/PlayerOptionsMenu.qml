import QtQuick

// The options icon of the bars and the menu it opens above itself. The menu is made when
// it opens. Without `selectsVideo` the menu's video-track rows are inert.
FocusScope {
    id: options

    required property var playbackState
    required property var mediaState
    required property var uiState
    required property var settingsState
    required property var callbacks
    property bool selectsVideo: true

    readonly property bool open: menuLoader.active
    readonly property var menu: menuLoader.item

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    // The page lets what arrives by itself (the next episode's card, the failure card) wait
    // while the menu is open: it is told once the remote is back on the button, so that a
    // card shown then keeps it.
    function openMenu() {
        menuLoader.active = true
        menuLoader.item.forceActiveFocus()
        options.uiState.showingMenu = true
    }

    function closeMenu() {
        menuLoader.active = false
        button.forceActiveFocus()
        options.uiState.showingMenu = false
    }

    // The bar goes with the controls, an open menu with it.
    Component.onDestruction: {
        if (options.uiState.showingMenu)
            options.uiState.showingMenu = false
    }

    PlayerIconButton {
        id: button
        objectName: "optionsButton"
        anchors.centerIn: parent
        focus: true
        iconName: "ic_fluent_top_speed_20_filled"
        iconSize: options.callbacks.controlIconSize
        onActivated: options.openMenu()
    }

    Loader {
        id: menuLoader

        active: false
        anchors.bottom: button.top
        anchors.bottomMargin: 24
        anchors.horizontalCenter: button.horizontalCenter

        sourceComponent: PlayerContextMenu {
            objectName: "playerContextMenu"
            playbackState: options.playbackState
            mediaState: options.mediaState
            uiState: options.uiState
            settingsState: options.settingsState
            speedAction: rate => options.callbacks.setSpeed(rate)
            audioAction: index => options.callbacks.selectAudio(index)
            videoAction: options.selectsVideo ? (index => options.callbacks.selectVideo(index)) : null
            subtitleAction: index => options.callbacks.selectSubtitle(index)
            danmakuAction: () => options.callbacks.toggleDanmaku()
            subtitleFontAction: fontName => options.callbacks.setSubtitleFont(fontName)
            danmakuFontAction: fontName => options.callbacks.setDanmakuFont(fontName)
            // Closed from inside the menu's own key handler: the menu goes once that returns.
            onClosed: Qt.callLater(options.closeMenu)
        }
    }
}
