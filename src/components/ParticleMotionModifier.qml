import QtQuick

// Sends its content from where it stands to a random point up to 150 away on each axis,
// fading it out on the way, once, as soon as it is created. The way takes 0.6 to 1.2 s.
Item {
    id: motion

    default property alias content: holder.data
    readonly property real randomX: -150 + Math.random() * 300
    readonly property real randomY: -150 + Math.random() * 300
    readonly property int duration: 600 + Math.round(Math.random() * 600)
    property bool isAnimating: false

    Item {
        id: holder

        objectName: "particleHolder"
        anchors.fill: parent
    }

    states: State {
        when: motion.isAnimating
        PropertyChanges { target: holder; x: motion.randomX; y: motion.randomY; opacity: 0 }
    }
    transitions: Transition {
        NumberAnimation { properties: "x,y,opacity"; duration: motion.duration; easing.type: Easing.OutQuad }
    }

    Component.onCompleted: isAnimating = true
}
