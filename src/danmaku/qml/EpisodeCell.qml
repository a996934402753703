import QtQuick
import Orvane.Components
import Orvane.Shell

// One episode of the opened anime: its title when it has one, its id, and the "select"
// button at the right, the only part that reacts.
FocusScope {
    id: cell

    property var episodeTitle
    property var episodeId

    signal tap()

    implicitHeight: Math.max(info.implicitHeight, select.implicitHeight) + 32

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.08)
    }

    Column {
        id: info

        x: 16
        width: cell.width - select.width - 64
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "episodeTitle"
            width: info.width
            visible: cell.episodeTitle !== undefined && cell.episodeTitle !== null && cell.episodeTitle !== ""
            text: cell.episodeTitle ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.headline
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "episodeIdLine"
            width: info.width
            text: qsTr("剧集标识 %lld").replace("%lld", cell.episodeId)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.6)
            font.family: ThemeFont.family
            font.pixelSize: FontSize.caption
        }
    }

    TVButton {
        id: select

        objectName: "selectButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        padding: 12
        leftPadding: 24
        rightPadding: 24
        text: qsTr("select")
        Accessible.name: text
        onClicked: cell.tap()

        background: Item {
            implicitHeight: 56

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: SystemColor.blue
            }
            FocusRing {
                anchors.fill: parent
                anchors.margins: -4
                shown: select.activeFocus
            }
        }
        contentItem: Text {
            text: select.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.callout
            font.weight: Font.DemiBold
        }
    }
}
