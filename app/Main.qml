import QtQuick
import Orvane.Peer
import Orvane.Shell

// The root window. Everything is laid out on a 1920×1080 stage that is scaled to fit the
// window, as on a television. The pages find the tab state, the layout metrics, the store and
// the focus manager as singletons.
Window {
    id: window

    readonly property Item stage: stage

    width: 1920
    height: 1080
    color: "black"
    title: "Orvane"

    MainWindowView {
        id: stage

        objectName: "rootPage"
        width: 1920
        height: 1080
        anchors.centerIn: parent
        scale: Math.min(window.width / width, window.height / height)
        focus: true

        MobileRootPage {
            anchors.fill: parent
            args: stage.rootPageArgs
            focus: true
            theme: ViewStore.theme
        }

        // The remote's Menu (Escape, Back) and Play/Pause (Space, the media keys), when no
        // page took them.
        Keys.onEscapePressed: RemoteCommands.exitCommand()
        Keys.onBackPressed: RemoteCommands.exitCommand()
        Keys.onSpacePressed: RemoteCommands.playPauseCommand()
        Keys.onPressed: event => {
            if (event.key === Qt.Key_MediaTogglePlayPause || event.key === Qt.Key_MediaPlay
                    || event.key === Qt.Key_MediaPause) {
                RemoteCommands.playPauseCommand()
                event.accepted = true
            }
        }
    }

    // Another device asks to play something here: the question, over everything. It is made
    // from its file when the first device asks, then kept: a popup needs the controls library,
    // whose types would otherwise load before the window's first frame.
    Loader {
        id: peerApproval

        readonly property NetworkServerService listener: IncomingPeers.listener
        readonly property bool wanted: listener !== null && listener.hasApprovalRequest

        function make() {
            if (wanted && !item)
                setSource("PeerApprovalPopup.qml", { stage: stage })
        }

        Component.onCompleted: make()
        onWantedChanged: make()
    }

    // Leaving with Escape only minimises a window; this always quits.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
