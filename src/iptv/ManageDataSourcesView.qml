import QtQuick
import Orvane.Components
import Orvane.Shell

// The sheet that looks after the stored playlist sources. For now it only closes; Back or
// "done" closes it.
FocusScope {
    id: sheet

    objectName: "manageDataSourcesView"

    signal dataSourcesChanged()
    signal closeRequested()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            sheet.closeRequested()
        }
    }
    onActiveFocusChanged: if (activeFocus && Window.activeFocusItem === sheet) doneButton.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
    }

    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        anchors.centerIn: parent
        width: 1200
        height: 400
        radius: 28
        color: "#1c1c20"

        Text {
            x: 48
            y: 48
            text: qsTr("manage_datasources")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 40
            font.weight: Font.Bold
        }

        TVToolbarButton {
            id: doneButton

            objectName: "doneButton"
            anchors.right: parent.right
            anchors.rightMargin: 48
            y: 40
            text: qsTr("done")
            onClicked: sheet.closeRequested()
        }
    }
}
