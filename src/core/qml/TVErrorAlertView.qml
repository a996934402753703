import QtQuick

// Full-screen alert for one error record: what went wrong, where, and what to do about it.
FocusScope {
    id: view

    // The record (title, message, severity, context, recoveryAction); severity counts
    // info, warning, recoverable, critical from 0, and recoveryAction retry, settings,
    // dismiss, contact from 0, with -1 for none.
    required property var error

    signal dismiss
    // Pressed the record's recovery action.
    signal action(int recoveryAction)

    readonly property var severityStyles: [{
            "symbol": "info",
            "color": "#007AFF"
        }, {
            "symbol": "warning",
            "color": "#FF9500"
        }, {
            "symbol": "retry",
            "color": "#FFCC00"
        }, {
            "symbol": "cross",
            "color": "#FF3B30"
        }]
    readonly property var actionLabels: ["Retry", "Open Settings", "Dismiss", "Contact Support"]
    readonly property var style: severityStyles[Math.max(0, Math.min(3, error ? error.severity : 1))]
    readonly property int recoveryAction: error && error.recoveryAction >= 0 && error.recoveryAction < 4
                                          ? error.recoveryAction : -1

    implicitWidth: 1920
    implicitHeight: 1080

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.8)
    }

    Column {
        anchors.centerIn: parent
        width: parent.width
        padding: 80
        spacing: 40

        AlertSymbol {
            objectName: "symbol"
            anchors.horizontalCenter: parent.horizontalCenter
            kind: view.style.symbol
            color: view.style.color
        }

        Text {
            objectName: "title"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.error ? view.error.title : ""
            textFormat: Text.PlainText
            font.pixelSize: 48
            font.bold: true
            color: "white"
        }

        Text {
            objectName: "message"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 2 * parent.padding - 200
            text: view.error ? view.error.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 34
            color: Qt.rgba(1, 1, 1, 0.8)
        }

        Text {
            objectName: "context"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text.length > 0
            text: view.error && view.error.context.length > 0 ? qsTr("Context: ") + view.error.context : ""
            textFormat: Text.PlainText
            font.pixelSize: 28
            color: Qt.rgba(1, 1, 1, 0.5)
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 40

            TVControlButtonStyle {
                id: actionButton

                objectName: "actionButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: view.recoveryAction >= 0
                text: visible ? view.actionLabels[view.recoveryAction] : ""
                fill: view.style.color
                focus: visible
                KeyNavigation.right: dismissButton
                onClicked: view.action(view.recoveryAction)
            }

            TVControlButtonStyle {
                id: dismissButton

                objectName: "dismissButton"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Dismiss")
                fill: Qt.rgba(1, 1, 1, 0.2)
                focus: !actionButton.visible
                KeyNavigation.left: actionButton.visible ? actionButton : null
                onClicked: view.dismiss()
            }
        }
    }
}
