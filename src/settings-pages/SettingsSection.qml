import QtQuick
import Orvane.Components

// A section of a settings form: a bold header over its rows on the row background, the rows
// inset by 8 on every edge.
Column {
    id: section

    property string header
    // The header's family; the system font unless a page asks for another.
    property string headerFamily
    default property alias rows: body.data

    width: parent ? parent.width : 0
    spacing: 12

    Text {
        visible: section.header !== ""
        text: section.header
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 28
        font.bold: true
        font.family: section.headerFamily !== "" ? section.headerFamily : Qt.application.font.family
    }

    Item {
        width: section.width
        height: body.height + 16

        MaterialBackground {
            anchors.fill: parent
        }

        Column {
            id: body

            x: 8
            y: 8
            width: parent.width - 16
        }
    }
}
