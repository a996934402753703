import QtQuick

// One comment scrolling from right to left in its lane: its text in its colour over a black
// copy one pixel to the right and down, with 8 pixels of room at the sides and 4 above and
// below. The item's own position is its centre. The scroll is one linear animation of x,
// started once, from 100 beyond the right edge to 200 beyond the left: every comment travels
// as far in the same time, and nothing of ours runs per frame.
Item {
    id: view

    required property string text
    required property color color
    required property int lane
    property real screenWidth
    property real animationDuration: 10.0
    property font font

    y: lane * 35 + 50
    width: 0
    height: 0

    Component.onCompleted: {
        x = screenWidth + 100
        scroll.from = x
        scroll.start()
    }

    NumberAnimation {
        id: scroll

        target: view
        property: "x"
        to: -200
        duration: view.animationDuration * 1000
        easing.type: Easing.Linear
    }

    Item {
        objectName: "danmakuLabel"
        width: label.implicitWidth + 16
        height: label.implicitHeight + 8
        x: -width / 2
        y: -height / 2

        Text {
            x: 9
            y: 5
            text: view.text
            textFormat: Text.PlainText
            font: view.font
            color: "black"
        }
        Text {
            id: label

            objectName: "danmakuText"
            x: 8
            y: 4
            text: view.text
            textFormat: Text.PlainText
            font: view.font
            color: view.color
        }
    }
}
