import QtQuick
import Orvane.Components
import Orvane.Shell

// One track of the side panel: the kind's symbol, the language flag when the track names a
// language (the "off" entry has one only on Chinese screens), and the title ("unknown" when it
// has none); a green frame and a check mark on the chosen one.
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
            id: symbol

            objectName: "trackSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: cell.type == 3 ? "captions.bubble" : cell.type == 1 ? "film.fill" : "waveform"
            size: 28
        }
        Text {
            id: flagText

            objectName: "trackFlag"
            anchors.verticalCenter: parent.verticalCenter
            visible: cell.lang !== "" && cell.flag !== ""
            text: cell.flag
            textFormat: Text.PlainText
            font.family: ThemeFont.emojiFamily
            font.pixelSize: 24
        }
        Text {
            objectName: "trackTitle"
            anchors.verticalCenter: parent.verticalCenter
            // What is left of the row beside the symbol, the flag and the mark.
            width: Math.max(0, cell.width - 32 - symbol.width - (flagText.visible ? flagText.implicitWidth + 10 : 0)
                               - 10 - mark.width - 12)
            text: cell.title !== "" ? cell.title : qsTr("unknown")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: 24
        }
    }

    // The current track's check mark: the frame's green alone is not seen by everyone.
    Text {
        id: mark

        objectName: "trackMark"
        anchors.right: parent.right
        // Centred on the row beside it: the row's height follows what it holds, so a mark
        // centred on the row itself would move what it is centred on.
        anchors.verticalCenter: trackRow.verticalCenter
        width: 28
        horizontalAlignment: Text.AlignRight
        visible: cell.isSelected
        text: "✓"
        textFormat: Text.PlainText
        color: "#30d158"
        font.pixelSize: 28
        font.bold: true
    }
}
