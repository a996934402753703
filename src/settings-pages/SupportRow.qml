import QtQuick
import Orvane.Components
import Orvane.Shell

// One support row of the settings list: icon and caption. A row with an action takes the
// focus and runs it on Enter; one without is only drawn.
FocusScope {
    id: row

    required property var entry
    readonly property bool actionable: entry.actionable

    signal activated()

    implicitHeight: 62
    activeFocusOnTab: actionable

    MaterialBackground {
        anchors.fill: parent
    }

    Row {
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 20

        SymbolImage {
            width: 28
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            name: row.entry.icon
            size: 28
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTranslate("Orvane", row.entry.caption)
            textFormat: Text.PlainText
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
        }
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -8
        radius: 16
        shown: row.activeFocus
    }

    Keys.onReturnPressed: if (row.actionable) row.activated()
    Keys.onEnterPressed: if (row.actionable) row.activated()

    Accessible.role: Accessible.Button
    Accessible.name: qsTranslate("Orvane", row.entry.caption)
}
