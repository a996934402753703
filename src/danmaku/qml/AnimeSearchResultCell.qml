import QtQuick
import Orvane.Components
import Orvane.Shell

// One anime a search found: its title (or "unknown_anime") on at most two lines, its type
// and, when it carries an episode list, its length, with a chevron at the right. A tap, or
// Enter while it has the focus, calls `tap`.
Item {
    id: cell

    property var animeTitle
    property var typeDescription
    // -1 without an episode list.
    property int episodeCount: -1
    property bool focused: false

    signal tap()

    implicitHeight: row.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(1, 1, 1, cell.focused ? 0.16 : 0.08)
    }

    Row {
        id: row

        x: 16
        y: 16
        width: cell.width - 32
        spacing: 16

        Column {
            id: info

            width: row.width - chevron.width - row.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Text {
                objectName: "animeTitle"
                width: info.width
                text: cell.animeTitle ?? qsTr("unknown_anime")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.family: ThemeFont.family
                font.pixelSize: FontSize.headline
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "typeDescription"
                width: info.width
                visible: cell.typeDescription !== undefined && cell.typeDescription !== null
                text: cell.typeDescription ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.6)
                font.family: ThemeFont.family
                font.pixelSize: FontSize.caption
            }
            Text {
                objectName: "episodeCount"
                visible: cell.episodeCount >= 0
                text: qsTr("共 %lld 集").replace("%lld", cell.episodeCount)
                textFormat: Text.PlainText
                color: SystemColor.blue
                font.family: ThemeFont.family
                font.pixelSize: FontSize.caption
            }
        }

        SymbolImage {
            id: chevron

            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: 32
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -4
        shown: cell.focused
    }

    MouseArea {
        anchors.fill: parent
        onClicked: cell.tap()
    }
}
