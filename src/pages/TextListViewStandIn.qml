import QtQuick
import Orvane.Components
import Orvane.Shell

// Stands in for the components' text list until it lands: "全季" then one text button per
// name; the first sets `tabIdx` to 0, a name's button to its position plus 1. The selected
// button is drawn in the primary colour, the others in the secondary one.
ListView {
    id: list

    property var names: []
    property int tabIdx: 0

    objectName: "seasonTabs"
    orientation: ListView.Horizontal
    spacing: 16
    implicitHeight: 80
    clip: true
    keyNavigationEnabled: true
    highlightFollowsCurrentItem: false
    model: ["全季"].concat(Array.from(names))
    // A list filled after it was made has no current card; the remote needs one.
    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0

    delegate: TVButton {
        id: tab

        required property int index
        required property string modelData

        objectName: "seasonTab" + index
        padding: 12
        onClicked: list.tabIdx = index
        onActiveFocusChanged: if (activeFocus) list.currentIndex = index
        contentItem: Text {
            verticalAlignment: Text.AlignVCenter
            text: tab.index === 0 ? StringTable.text(tab.modelData) : tab.modelData
            textFormat: Text.PlainText
            font.family: ThemeFont.family
            font.pixelSize: FontSize.body
            color: list.tabIdx === tab.index ? "white" : Qt.rgba(1, 1, 1, 0.55)
        }
    }
}
