import QtQuick
import Orvane.Components

// Asks the viewer before anything another device sent plays here: which device asks (its
// address) and where the video comes from (the host of its URL). "Deny" holds the focus first,
// so a stray press plays nothing; Left and Right move between the two buttons, Back denies.
// The question keeps the focus until it is answered.
FocusScope {
    id: dialog

    objectName: "peerApprovalDialog"

    property string address
    property string host

    signal allowed()
    signal denied()

    // A new question (another connection's, or a newer video of the same one) starts on
    // "deny" again.
    function askAgain() {
        denyButton.forceActiveFocus()
    }

    Component.onCompleted: askAgain()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            dialog.denied()
            event.accepted = true
        } else if (event.key >= Qt.Key_Left && event.key <= Qt.Key_Down) {
            event.accepted = true
        }
    }

    // Dims what is behind and keeps presses from reaching it.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)

        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        objectName: "peerApprovalPanel"
        anchors.centerIn: parent
        width: 960
        height: content.implicitHeight + 96
        radius: 24
        color: "#1f2633"

        Column {
            id: content

            anchors.centerIn: parent
            width: parent.width - 96
            spacing: 28

            SymbolImage {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "tv"
                size: 72
                color: SystemColor.blue
            }

            Text {
                objectName: "peerApprovalTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("peer_request_title")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: FontSize.title
                font.weight: Font.DemiBold
                font.family: ThemeFont.family
            }

            // What a peer sent is shown as plain text on one line each, whatever it holds.
            Text {
                objectName: "peerApprovalAddress"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("peer_request_device").arg(dialog.address)
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: FontSize.body
                font.family: ThemeFont.family
            }

            Text {
                objectName: "peerApprovalHost"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("peer_request_source").arg(dialog.host)
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: FontSize.body
                font.family: ThemeFont.family
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 40

                TVToolbarButton {
                    id: denyButton

                    objectName: "denyButton"
                    text: qsTr("deny")
                    onClicked: dialog.denied()
                    Keys.onRightPressed: allowButton.forceActiveFocus()
                }

                TVToolbarButton {
                    id: allowButton

                    objectName: "allowButton"
                    text: qsTr("allow")
                    onClicked: dialog.allowed()
                    Keys.onLeftPressed: denyButton.forceActiveFocus()
                }
            }
        }
    }
}
