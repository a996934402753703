import QtQuick
import Orvane.Components

// Text in one of the TV text styles (TVTextStyle), set in the system font.
Text {
    property int style: TVTextStyle.Body

    font: ThemeFont.textStyleFont(style)
    color: "white"
}
