import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Shell

// What a root tab shows until the module that builds its page registers it: the tab's title
// on a panel that takes the focus, so the remote always has something visible to stand on.
FocusScope {
    id: page

    required property var navigator
    // The row of the tab this page roots.
    readonly property var tab: StackView.view ? StackView.view.modelData : null

    objectName: "placeholder_" + (tab ? tab.tab : "")

    Rectangle {
        id: panel

        objectName: "placeholderPanel"
        x: 80
        y: 60
        width: 720
        height: 160
        radius: 12
        color: "#1c2433"
        focus: true

        Text {
            anchors.centerIn: parent
            text: page.tab ? qsTranslate("Orvane", page.tab.titleKey) : ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 48
        }

        FocusRing {
            anchors.fill: parent
            anchors.margins: -8
            radius: 18
            shown: panel.activeFocus
        }
    }
}
