import QtQuick

// Stands in for a settings category page this build does not have yet.
FocusScope {
    id: page

    property var navigator: null
    property string label

    objectName: "standIn_" + label

    Text {
        x: 80
        y: 60
        text: page.label
        color: "white"
        font.pixelSize: 48
    }
}
