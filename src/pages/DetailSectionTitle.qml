import QtQuick
import Orvane.Components
import Orvane.Shell

// A section heading of the detail page: the key's text, bold, leading.
Text {
    property string key

    width: parent ? parent.width : implicitWidth
    text: qsTranslate("Orvane", key)
    textFormat: Text.PlainText
    font.family: ThemeFont.family
    font.pixelSize: FontSize.body
    font.bold: true
    color: "white"
}
