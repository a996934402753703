import QtQuick
import Orvane.Player

// The topmost layer of the player page: the loading animation while the video loads (it
// never takes focus or input), the dimming behind an open side panel (a tap on it closes
// the panel) and the side panel itself, whose choices it turns into state writes and track
// switches. With the controls hidden and no panel open it holds the focus: an arrow or
// Enter shows the controls again.
FocusScope {
    id: overlay

    required property var viewModel
    required property var callbacks

    readonly property var uiState: viewModel.uiState
    readonly property bool panelShowing: uiState.showingSidePanel
    readonly property alias sidePanel: panel
    readonly property alias actions: actions
    // What the side panel's comment search sheet hangs from (the player page).
    property Item sheetHost: null

    function close() {
        uiState.showingSidePanel = false
    }

    PlayerEventActions {
        id: actions
        viewModel: overlay.viewModel
        callbacks: overlay.callbacks
    }

    PlayerLayoutState {
        id: layout
        viewModel: overlay.viewModel
    }

    // Beside a side panel the sign still shows; under the comment search sheet, which would
    // cover half of it, it waits until the sheet closes.
    Loader {
        objectName: "loadingView"
        anchors.centerIn: parent
        active: overlay.viewModel.playbackState.isLoading
        visible: !panel.showingSearchSheet
        enabled: false
        sourceComponent: LoadingAnimationView {}
    }

    Rectangle {
        id: dim

        objectName: "dimLayer"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)
        opacity: overlay.panelShowing ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
        }

        TapHandler {
            onTapped: overlay.close()
        }
    }

    SidePanel {
        id: panel

        objectName: "sidePanel"
        anchors.fill: parent
        focus: overlay.panelShowing
        type: layout.panelType
        viewModel: overlay.viewModel
        isVisible: overlay.panelShowing
        sheetHost: overlay.sheetHost
        onSelect: (index, type) => actions.select(index, type)
        onSelectDanmaku: (anime, episode) => actions.selectDanmaku(anime, episode)
        onClose: overlay.close()
    }

    Keys.onPressed: event => {
        if (overlay.panelShowing || overlay.uiState.controlsVisible)
            return
        switch (event.key) {
        case Qt.Key_Left:
        case Qt.Key_Right:
        case Qt.Key_Up:
        case Qt.Key_Down:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            overlay.uiState.controlsVisible = true
            event.accepted = true
            break
        }
    }
}
