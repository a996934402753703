import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Why Orvane cannot start, for a start from the desktop where nobody reads standard error:
// the store's failure text and one way out.
Window {
    id: root

    required property string text

    signal quitRequested

    title: qsTr("Orvane cannot start")
    width: 720
    height: column.implicitHeight + 48
    visible: true
    onClosing: root.quitRequested()
    // Enter quits at once: the window takes the keyboard when it appears.
    Component.onCompleted: root.requestActivate()

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: root.text
            // The path is the user's own and may hold anything.
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "quitButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Quit")
            focus: true
            onClicked: root.quitRequested()
            Keys.onReturnPressed: root.quitRequested()
            Keys.onEnterPressed: root.quitRequested()
        }
    }
}
