import QtQuick
import Orvane.Components
import Orvane.Shell

// One found installation in the service list: its platform, name, version, note and the
// machine it runs on, its connection state as a dot and a label, and the one action that
// fits the state. It holds no state and does no network work; the sheet gives it the record
// and takes its two requests. A connecting row has nothing to focus.
FocusScope {
    id: row

    objectName: "serviceRow"
    required property string serviceId
    required property string name
    // Undefined when the peer's record gives none.
    required property var version
    required property var note
    required property string platformSymbol
    // "disconnected", "connecting", "connected" or "failed".
    required property string connectionState
    required property string failure
    required property string host
    // Whether the peer list holds this peer as connected: it only disables "connect".
    property bool isConnected: false

    readonly property alias actionButton: actionButton
    readonly property bool focusable: actionButton.visible && actionButton.enabled

    signal connectRequested()
    signal disconnectRequested()

    readonly property var look: ({
        disconnected: { color: SystemColor.gray, label: qsTr("not_connected"),
                        action: qsTr("connect"), tint: "white" },
        connecting: { color: SystemColor.yellow, label: qsTr("connecting"), action: "",
                      tint: "white" },
        connected: { color: SystemColor.green, label: qsTr("connected"),
                     action: qsTr("断开"), tint: SystemColor.red },
        failed: { color: SystemColor.red, label: qsTr("连接失败: ") + qsTranslate("Orvane", row.failure),
                  action: qsTr("retry"), tint: SystemColor.orange }
    })[connectionState] ?? ({ color: SystemColor.gray, label: "", action: "", tint: "white" })

    implicitHeight: Math.max(icon.height, texts.implicitHeight) + 32

    Rectangle {
        id: icon

        objectName: "platformIcon"
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        width: 72
        height: 72
        radius: 14
        color: SystemColor.withOpacity(SystemColor.blue, 0.1)

        SymbolImage {
            anchors.centerIn: parent
            name: row.platformSymbol
            size: 44
            color: SystemColor.blue
        }
    }

    Column {
        id: texts

        anchors.left: icon.right
        anchors.leftMargin: 24
        anchors.right: action.left
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Text {
            objectName: "nameLine"
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
            font.weight: Font.DemiBold
        }

        Text {
            objectName: "versionLine"
            width: parent.width
            visible: row.version !== undefined && row.version !== null
            text: visible ? qsTr("版本: %1").arg(row.version) : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.6)
            font.family: ThemeFont.family
            font.pixelSize: FontSize.caption
        }

        Text {
            objectName: "noteLine"
            width: parent.width
            visible: row.note !== undefined && row.note !== null
            text: visible ? row.note : ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.6)
            font.family: ThemeFont.family
            font.pixelSize: FontSize.caption
        }

        // Which machine would receive the stream addresses sent to this peer.
        Text {
            objectName: "hostLine"
            width: parent.width
            visible: row.host !== ""
            text: row.host
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.45)
            font.family: ThemeFont.family
            font.pixelSize: FontSize.caption
        }

        Row {
            spacing: 8

            Rectangle {
                objectName: "stateDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                radius: 6
                color: row.look.color
            }

            Text {
                objectName: "stateLabel"
                width: texts.width - 20
                anchors.verticalCenter: parent.verticalCenter
                text: row.look.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: row.look.color
                font.family: ThemeFont.family
                font.pixelSize: FontSize.caption
            }
        }
    }

    Item {
        id: action

        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(actionButton.implicitWidth, spinner.width)
        height: actionButton.implicitHeight

        TVButton {
            id: actionButton

            objectName: "rowActionButton"
            anchors.centerIn: parent
            focus: true
            visible: row.connectionState !== "connecting"
            enabled: !(row.connectionState === "disconnected" && row.isConnected)
            opacity: enabled ? 1 : 0.4
            text: row.look.action
            Accessible.name: text

            contentItem: Text {
                text: actionButton.text
                textFormat: Text.PlainText
                color: row.look.tint
                font.family: ThemeFont.family
                font.pixelSize: FontSize.headline
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
            }

            onClicked: {
                if (row.connectionState === "connected")
                    row.disconnectRequested()
                else
                    row.connectRequested()
            }
            // The button comes back when a connect ends: the focus goes with it.
            onVisibleChanged: if (visible && row.activeFocus) forceActiveFocus()
        }

        Loader {
            id: spinner

            objectName: "rowSpinner"
            anchors.centerIn: parent
            width: 48
            height: 48
            active: row.connectionState === "connecting"
            sourceComponent: RotatingIndicator {
                size: 48
                color: SystemColor.yellow
            }
        }
    }
}
