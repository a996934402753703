import QtQuick
import Orvane.Components
import Orvane.Shell

// One track of the side panel: the kind's symbol, the language flag when the track names a
// language, and the title ("unknown" when it has none); a green frame and a check mark on
// the chosen one.
PanelRow {
    id: cell

    required property int index
    required property string title
    required property string lang
    required property string flag
    required property var type
    required property bool isSelected

    borderColor: isSelected ? "#30d158" : Qt.rgba(1, 1, 1, 0.35)

    Row {
        id: trackRow

        spacing: 10

        SymbolImage {
            objectName: "trackSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: cell.type == 3 ? "captions.bubble" : cell.type == 1 ? "film.fill" : "waveform"
            size: 24
        }
        Text {
            objectName: "trackFlag"
            anchors.verticalCenter: parent.verticalCenter
            visible: cell.lang !== ""
            text: cell.flag
            textFormat: Text.PlainText
            font.family: ThemeFont.emojiFamily
            font.pixelSize: 14
        }
        Text {
            objectName: "trackTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: cell.width - 140
            text: cell.title !== "" ? cell.title : qsTr("unknown")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: 14
        }
    }

    Text {
        objectName: "trackMark"
        anchors.right: parent.right
        anchors.rightMargin: 16
        // Centred on the row beside it: the row's height follows what it holds, so a mark
        // centred on the row itself would move what it is centred on.
        anchors.verticalCenter: trackRow.verticalCenter
        visible: cell.isSelected
        text: "✓"
        textFormat: Text.PlainText
        color: "#30d158"
        font.pixelSize: 22
        font.bold: true
    }
}
