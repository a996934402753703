import QtQuick
import QtQuick.Controls
import Orvane.Components

// One entry of the drive menu: the drive's remark as it was typed. Choosing it switches to
// that drive; the current drive carries no mark here (the menu's button shows it).
MenuItem {
    id: cell

    property string remark
    // Called with the entry's position in the drive list.
    property var switchDrive: null
    required property int index

    objectName: "driveItemCell"
    topPadding: 18
    bottomPadding: 18
    leftPadding: 28
    rightPadding: 28
    text: remark
    Accessible.name: remark
    onTriggered: if (typeof cell.switchDrive === "function") cell.switchDrive(cell.index)
    Keys.onReturnPressed: cell.triggered()
    Keys.onEnterPressed: cell.triggered()

    contentItem: Text {
        text: cell.remark
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: ThemeFont.family
        font.pixelSize: FontSize.title
        color: "white"
    }

    background: Rectangle {
        radius: 10
        color: cell.highlighted || cell.activeFocus ? Qt.rgba(1, 1, 1, 0.2) : "transparent"
        border.width: cell.activeFocus ? 4 : 0
        border.color: "#34C759"
    }
}
