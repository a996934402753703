import QtQuick
import Orvane.Components

// Draws one entry of the symbol table at `size` pixels: a glyph in `color`, or a picture
// in its own colours, as wide as its aspect asks. An unknown name draws nothing.
Item {
    id: symbol

    property string name
    property real size: FontSize.headline
    property color color: "white"
    // A glyph's Text style (an outline, say) and its colour; pictures ignore them.
    property int style: Text.Normal
    property color styleColor: "black"

    readonly property var entry: SymbolTable.entry(name)
    readonly property string glyph: entry.glyph ?? ""
    readonly property url picture: entry.picture ?? ""

    implicitHeight: size
    implicitWidth: picture.toString() !== "" && image.implicitHeight > 0
                   ? size * image.implicitWidth / image.implicitHeight : size

    Text {
        anchors.centerIn: parent
        visible: symbol.glyph !== ""
        text: symbol.glyph
        textFormat: Text.PlainText
        font.family: symbol.entry.family ?? SymbolTable.glyphFamily
        font.pixelSize: symbol.size
        color: symbol.color
        style: symbol.style
        styleColor: symbol.styleColor
    }

    Image {
        id: image

        anchors.fill: parent
        visible: symbol.picture.toString() !== ""
        source: symbol.picture
        sourceSize.height: symbol.size * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
