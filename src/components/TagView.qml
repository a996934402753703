import QtQuick
import Orvane.Components

// One short text (a genre, a suggested search) as a small coloured chip that takes the
// focus ring. The colours follow the tag colour setting: the "volcano" set with a 1-pixel
// border in pure mode, a set drawn at random without a border in colorful mode, drawn anew
// whenever the chip gains or loses focus or the setting changes. It has no action of its
// own; a page that wants one handles Enter on it.
TVFocusEffect {
    id: chip

    property string text
    // Reading the focus here makes a colorful chip draw again when it moves.
    readonly property var colours: {
        chip.activeFocus;
        return TagChipInfo.colours(TagChipInfo.tagColorStyle);
    }

    Accessible.role: Accessible.Button
    Accessible.name: text

    Rectangle {
        objectName: "chipBox"
        width: Math.min(480, label.implicitWidth)
        height: label.implicitHeight
        radius: 5
        color: chip.colours.fill
        border.width: chip.colours.borderWidth
        border.color: chip.colours.border

        Text {
            id: label

            objectName: "label"
            width: parent.width
            padding: 5
            text: chip.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            color: chip.colours.text
            font.family: ThemeFont.family
            font.pixelSize: FontSize.headline
        }
    }
}
