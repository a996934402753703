import QtQuick
import QtQuick.Shapes

// The filled symbol at the top of an alert: a circle holding a mark, or a warning triangle.
Item {
    id: symbol

    // "info", "exclamation", "warning" (the triangle), "retry" or "cross".
    property string kind: "info"
    property color color: "white"

    readonly property var marks: ({
            "info": "i",
            "exclamation": "!",
            "warning": "!",
            "retry": "\u21BB",
            "cross": "\u2715"
        })

    implicitWidth: 96
    implicitHeight: 96

    Rectangle {
        anchors.fill: parent
        visible: symbol.kind !== "warning"
        radius: width / 2
        color: symbol.color
    }

    Shape {
        id: triangle

        anchors.fill: parent
        visible: symbol.kind === "warning"

        ShapePath {
            fillColor: symbol.color
            strokeColor: "transparent"
            joinStyle: ShapePath.RoundJoin
            startX: triangle.width / 2
            startY: 4

            PathLine {
                x: triangle.width - 2
                y: triangle.height - 6
            }
            PathLine {
                x: 2
                y: triangle.height - 6
            }
            PathLine {
                x: triangle.width / 2
                y: 4
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: symbol.kind === "warning" ? 10 : 0
        text: symbol.marks[symbol.kind] || ""
        textFormat: Text.PlainText
        color: "black"
        font.pixelSize: symbol.kind === "warning" ? 52 : 60
        font.bold: true
    }
}
