import QtQuick
import Orvane.Components
import Orvane.Shell

// A section title of the side panel: bold, full width, leading.
Text {
    property string key

    width: parent ? parent.width : implicitWidth
    leftPadding: 20
    rightPadding: 20
    topPadding: 12
    bottomPadding: 4
    text: qsTranslate("Orvane", key)
    textFormat: Text.PlainText
    color: "white"
    font.family: ThemeFont.family
    font.pixelSize: 24
    font.bold: true
}
