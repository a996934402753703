import QtQuick
import Orvane.Components
import Orvane.Shell
import Orvane.Player

// The layer that carries the control bar: the bar the appearance setting names, at the
// bottom, while the controls are visible; it hides them again 15 s after they show, after
// the last touch or key, passes the comment font and visibility on to the comment scheduler
// even while hidden, and says how much of the picture the bar covers.
FocusScope {
    id: controlLayer

    required property var viewModel
    required property var callbacks
    // The control bar style's stored name, read when the page builds its layers.
    property string barStyle: "orvaneStyle"
    // Runs the hide timer; tests give a clock of their own.
    property DismissalClock clock: DismissalClock {}
    property real statusBarHeight: AppPageProps.statusBarHeight
    // Pass the page's orientation through; read at each layout.
    readonly property string orientation: layout.orientation

    readonly property real hideDelay: 15
    readonly property bool timerPending: hideTicket !== 0
    // A television may crop the picture's edges: in landscape the bar keeps out of the same
    // overscan margins as the root page (80 at the sides, 60 at the bottom).
    readonly property real verticalPadding: orientation === "portrait" ? statusBarHeight : 60
    readonly property real horizontalPadding: orientation === "portrait" ? 8 : 80
    readonly property var bar: barLoader.item
    // The share of the picture the shown bar covers from the bottom; the engine lifts its
    // subtitles above it, and lets them down again when the bar hides.
    readonly property real subtitleLift: content.visible && bar && height > 0
                                         ? Math.min(1, Math.max(0, (height - barLoader.y) / height)) : 0
    readonly property PlayerControlAutoHide controlAutoHide: PlayerControlAutoHide {}

    property int hideTicket: 0
    // The controls' visibility as last seen: the state announces equal values too, and only
    // a real change starts or stops the timer.
    property bool seenVisible: true

    function startAutoHideTimer() {
        cancelAutoHideTimer()
        hideTicket = clock.schedule(hideDelay, () => {
            hideTicket = 0
            controlLayer.viewModel.uiState.controlsVisible = false
        })
    }

    function cancelAutoHideTimer() {
        if (hideTicket !== 0)
            clock.cancel(hideTicket)
        hideTicket = 0
    }

    onSubtitleLiftChanged: viewModel.uiState.subtitleLift = subtitleLift

    Component.onCompleted: {
        viewModel.uiState.subtitleLift = subtitleLift
        seenVisible = viewModel.uiState.controlsVisible
        controlAutoHide.startAutoHideTimer = controlLayer.startAutoHideTimer
        controlAutoHide.cancelAutoHideTimer = controlLayer.cancelAutoHideTimer
        startAutoHideTimer()
    }
    Component.onDestruction: cancelAutoHideTimer()

    PlayerLayoutState {
        id: layout
        viewModel: controlLayer.viewModel
    }

    Connections {
        target: controlLayer.viewModel.uiState

        function onControlsVisibleChanged() {
            const visible = controlLayer.viewModel.uiState.controlsVisible
            if (visible === controlLayer.seenVisible)
                return
            controlLayer.seenVisible = visible
            if (visible)
                controlLayer.startAutoHideTimer()
            else
                controlLayer.cancelAutoHideTimer()
        }
        function onTouchEventDateChanged() { controlLayer.startAutoHideTimer() }
    }

    Connections {
        target: controlLayer.viewModel.settingsState

        function onSelectedDanmakuFontChanged() {
            controlLayer.viewModel.danmakuViewModel.font = controlLayer.viewModel.settingsState.selectedDanmakuFont
        }
        function onIsDanmakuVisibleChanged() {
            controlLayer.viewModel.danmakuViewModel.isVisible = controlLayer.viewModel.settingsState.isDanmakuVisible
        }
    }

    // Every key counts like a touch while the controls show.
    PlayerKeyActivity {
        item: controlLayer
        onKeyPressed: if (controlLayer.viewModel.uiState.controlsVisible) controlLayer.startAutoHideTimer()
    }

    Item {
        id: content

        objectName: "controlContent"
        anchors.fill: parent
        // The bar is made anew each time the controls show (the classic bar reads the volume
        // then) and fades in; hiding takes it away at once.
        visible: controlLayer.viewModel.uiState.controlsVisible
        opacity: 0
        onVisibleChanged: opacity = visible ? 1 : 0
        Component.onCompleted: opacity = visible ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
        }

        // A tap on the empty part of the layer is only noted.
        TapHandler {
            onTapped: console.info("capture hit")
        }

        Loader {
            id: barLoader

            objectName: "barLoader"
            active: content.visible
            focus: true
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: controlLayer.horizontalPadding
            anchors.rightMargin: controlLayer.horizontalPadding
            anchors.bottomMargin: controlLayer.verticalPadding
            height: item ? item.implicitHeight : 0
            sourceComponent: controlLayer.barStyle === "appleStyle" ? appleBar
                : controlLayer.barStyle === "bilibiliStyle" ? bilibiliBar : classicBar
        }
    }

    Component {
        id: appleBar

        AppleStyleVideoControlBar {
            objectName: "appleStyleBar"
            focus: true
            playbackState: controlLayer.viewModel.playbackState
            mediaPlaybackState: controlLayer.viewModel.mediaPlaybackState
            mediaState: controlLayer.viewModel.mediaState
            uiState: controlLayer.viewModel.uiState
            settingsState: controlLayer.viewModel.settingsState
            callbacks: controlLayer.callbacks
        }
    }

    Component {
        id: classicBar

        ClassicStyleVideoControlBar {
            objectName: "classicStyleBar"
            focus: true
            playbackState: controlLayer.viewModel.playbackState
            mediaPlaybackState: controlLayer.viewModel.mediaPlaybackState
            mediaState: controlLayer.viewModel.mediaState
            uiState: controlLayer.viewModel.uiState
            settingsState: controlLayer.viewModel.settingsState
            callbacks: controlLayer.callbacks
        }
    }

    Component {
        id: bilibiliBar

        BilibiliStyleVideoControlBar {
            objectName: "bilibiliStyleBar"
            focus: true
            playbackState: controlLayer.viewModel.playbackState
            mediaPlaybackState: controlLayer.viewModel.mediaPlaybackState
            mediaState: controlLayer.viewModel.mediaState
            uiState: controlLayer.viewModel.uiState
            settingsState: controlLayer.viewModel.settingsState
            callbacks: controlLayer.callbacks
        }
    }
}
