import QtQuick

// Full-screen warning that the disk is filling up: how bad it is, how much space is left,
// and the choice to clear the cache or carry on.
FocusScope {
    id: view

    // 0 normal, 1 low, 2 critical.
    required property int warningLevel
    // The free space as display text, e.g. "1.5 GB".
    required property string freeSpace

    signal clearCache
    signal dismiss

    readonly property bool critical: warningLevel === 2
    readonly property var messages: ["Storage space is sufficient",
        "Storage space is running low. Consider deleting some downloads.",
        "Storage space is critically low! Delete downloads to free up space."]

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
            kind: view.critical ? "warning" : "exclamation"
            color: view.critical ? "#FF3B30" : "#FF9500"
        }

        Text {
            objectName: "title"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.critical ? qsTr("Critical Storage Warning") : qsTr("Low Storage Warning")
            textFormat: Text.PlainText
            font.pixelSize: 48
            font.bold: true
            color: "white"
        }

        Text {
            objectName: "message"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 2 * parent.padding - 200
            text: view.messages[Math.max(0, Math.min(2, view.warningLevel))]
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 34
            color: Qt.rgba(1, 1, 1, 0.8)
        }

        Text {
            objectName: "freeSpace"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Free Space: %1").arg(view.freeSpace)
            textFormat: Text.PlainText
            font.pixelSize: 38
            font.weight: Font.Medium
            color: "white"
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 40

            TVControlButtonStyle {
                id: clearButton

                objectName: "clearCacheButton"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Clear Cache")
                fill: "#007AFF"
                focus: true
                KeyNavigation.right: dismissButton
                onClicked: view.clearCache()
            }

            TVControlButtonStyle {
                id: dismissButton

                objectName: "dismissButton"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Dismiss")
                fill: Qt.rgba(1, 1, 1, 0.2)
                KeyNavigation.left: clearButton
                onClicked: view.dismiss()
            }
        }
    }
}
