import QtQuick
import Orvane.Components
import Orvane.Settings

// A small blue link of the about page's legal block; Enter opens its address. A link whose
// address this build lacks is not shown.
FocusScope {
    id: link

    readonly property bool settingsRow: true
    property string label
    property string address
    readonly property bool opens: ProductInfo.opens(address)

    visible: opens

    width: text.implicitWidth + 24
    height: text.implicitHeight + 12

    Text {
        id: text

        anchors.centerIn: parent
        text: link.label
        textFormat: Text.PlainText
        color: "#0A84FF"
        font.pixelSize: 24
    }

    FocusRing {
        anchors.fill: parent
        shown: link.activeFocus
    }

    Keys.onReturnPressed: ProductInfo.open(link.address)
    Keys.onEnterPressed: ProductInfo.open(link.address)

    Accessible.role: Accessible.Link
    Accessible.name: link.label
}
