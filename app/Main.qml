import QtQuick
import QtQuick.Controls
import QtQuick.Window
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

    // Another device asks to play something here: over everything (the player, the home
    // page's sheet) until the viewer answers; then the remote goes back where it was, or to a
    // page opened meanwhile (the video just allowed).
    Popup {
        id: peerApproval

        readonly property NetworkServerService listener: IncomingPeers.listener
        readonly property Item dialog: contentItem.item
        property Item returnFocus: null

        objectName: "peerApproval"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: stage.width
        height: stage.height
        scale: stage.scale
        padding: 0
        background: null
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose
        visible: listener !== null && listener.hasApprovalRequest
        // The dialog dims what is behind it itself.
        Overlay.modal: Item {}

        onAboutToShow: returnFocus = window.activeFocusItem
        onClosed: {
            if (returnFocus && returnFocus.visible)
                returnFocus.forceActiveFocus()
            returnFocus = null
        }

        // Made from its file when a device asks: the dialog's types load then, not before the
        // window's first frame.
        contentItem: Loader {
            id: approvalContent

            active: peerApproval.visible
            focus: true
            source: "qrc:/qt/qml/Orvane/Peer/PeerApprovalDialog.qml"
            onLoaded: item.focus = true

            Binding {
                target: approvalContent.item
                property: "address"
                value: peerApproval.listener ? peerApproval.listener.approvalAddress : ""
                when: approvalContent.item !== null
            }
            Binding {
                target: approvalContent.item
                property: "host"
                value: peerApproval.listener ? peerApproval.listener.approvalHost : ""
                when: approvalContent.item !== null
            }
            Connections {
                target: approvalContent.item

                function onAllowed() { peerApproval.listener.allow() }
                function onDenied() { peerApproval.listener.deny() }
            }
        }

        Connections {
            target: peerApproval.listener

            function onApprovalChanged() {
                if (peerApproval.dialog)
                    peerApproval.dialog.askAgain()
            }
        }

        // The question keeps the remote until it is answered.
        Connections {
            target: window

            function onActiveFocusItemChanged() {
                // Not while it closes: the answer is in, and the focus it leaves is no thief.
                if (!peerApproval.listener || !peerApproval.listener.hasApprovalRequest
                        || !peerApproval.dialog || peerApproval.activeFocus || !window.activeFocusItem)
                    return
                peerApproval.returnFocus = window.activeFocusItem
                peerApproval.dialog.askAgain()
            }
        }
    }

    // Leaving with Escape only minimises a window; this always quits.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
