import QtQuick

// One line of a source's details: its title on the left, its value on the right.
Item {
    id: detail

    property string title
    property string value

    width: parent ? parent.width : 0
    implicitHeight: Math.max(titleText.implicitHeight, valueText.implicitHeight)

    Text {
        id: titleText

        objectName: "detailTitle"
        anchors.verticalCenter: parent.verticalCenter
        text: detail.title
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 24
    }

    Text {
        id: valueText

        objectName: "detailValue"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: detail.value
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 24
        font.weight: Font.Medium
    }
}
