import QtQuick
import QtQuick.Controls
import Orvane.Peer

// Another device asks to play something here: over everything (the player, the home
// page's sheet) until the viewer answers; then the remote goes back where it was, or to a
// page opened meanwhile (the video just allowed). The popup sits in an item of the window,
// which gives it the window's overlay.
Item {
    id: holder

    // The stage the question covers, at its scale.
    required property Item stage

    Popup {
        id: peerApproval

        readonly property NetworkServerService listener: IncomingPeers.listener
        readonly property Item dialog: contentItem.item
        property Item returnFocus: null

        objectName: "peerApproval"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: holder.stage.width
        height: holder.stage.height
        scale: holder.stage.scale
        padding: 0
        background: null
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose
        visible: listener !== null && listener.hasApprovalRequest
        // The dialog dims what is behind it itself.
        Overlay.modal: Item {}

        onAboutToShow: returnFocus = holder.stage.Window.activeFocusItem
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
            target: holder.stage.Window.window

            function onActiveFocusItemChanged() {
                // Not while it closes: the answer is in, and the focus it leaves is no thief.
                if (!peerApproval.listener || !peerApproval.listener.hasApprovalRequest
                        || !peerApproval.dialog || peerApproval.activeFocus || !holder.stage.Window.activeFocusItem)
                    return
                peerApproval.returnFocus = holder.stage.Window.activeFocusItem
                peerApproval.dialog.askAgain()
            }
        }
    }
}
