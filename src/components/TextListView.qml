import QtQuick
import Orvane.Components
import Orvane.Shell

// A row of text buttons that picks one tab: first the all-seasons entry, then one per name.
// `tabIdx` is the caller's: 0 for the leading entry, i + 1 for names[i]. Pressing a button
// sets it; the highlighted text follows it at once. Equal names stay separate buttons.
ListView {
    id: row

    property var names: []
    property int tabIdx: 0
    // Room inside the clip for the focused button's growth and ring: the buttons sit this far
    // in from every edge (a caller keeps them in line by moving the row out by as much).
    readonly property int focusRoom: 10

    orientation: ListView.Horizontal
    implicitHeight: (currentItem ? currentItem.height : 72) + 2 * focusRoom
    leftMargin: focusRoom
    rightMargin: focusRoom
    spacing: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationWraps: false
    model: names.length + 1

    delegate: TVButton {
        id: button

        required property int index
        readonly property bool selected: row.tabIdx === index

        objectName: "tab" + index
        y: row.focusRoom
        focus: ListView.isCurrentItem
        topPadding: padding + 4
        bottomPadding: padding + 4
        Accessible.name: label.text
        onClicked: {
            row.currentIndex = index
            row.tabIdx = index
        }

        contentItem: Text {
            id: label

            text: button.index === 0 ? qsTr("全季") : row.names[button.index - 1]
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            color: button.selected ? "white" : Qt.rgba(0.92, 0.92, 0.96, 0.6)
            font.family: ThemeFont.family
            font.pixelSize: FontSize.headline
        }
    }
}
