import QtQuick

// A progress bar that takes the focus. Focused it grows to 1.05 wide by 1.3 high; Left and
// Right ask the delegate to seek 10 s back or forward, Enter shows the bar pressed in at
// 1 × 1 and asks the delegate to resume or pause; other keys go on to the items around it.
// The drawn part is the value over the maximum, both truncated to whole numbers.
Item {
    id: slider

    property real maximumValue: 0
    property real minimumValue: 0
    property real value: 0
    // Any object with some of forward(seconds), backward(seconds) and resumeOrPause();
    // each is asked only when the object has it. Not owned.
    property QtObject delegate: null

    readonly property int totalUnitCount: Math.trunc(maximumValue)
    readonly property int completedUnitCount: Math.trunc(value)
    readonly property real fraction: totalUnitCount > 0
                                     ? Math.max(0, Math.min(1, completedUnitCount / totalUnitCount)) : 0
    // The bar's look: 1 × 1 at rest and pressed in, 1.05 × 1.3 focused.
    property real barXScale: 1
    property real barYScale: 1

    readonly property real focusedXScale: 1.05
    readonly property real focusedYScale: 1.3

    implicitWidth: 1200
    implicitHeight: 12
    activeFocusOnTab: true
    Accessible.role: Accessible.ProgressBar

    function isSelect(key) {
        return key === Qt.Key_Enter || key === Qt.Key_Return || key === Qt.Key_Select
    }

    function ask(operation, seconds) {
        if (!slider.delegate || typeof slider.delegate[operation] !== "function")
            return
        if (seconds === undefined)
            slider.delegate[operation]()
        else
            slider.delegate[operation](seconds)
    }

    function showLook(x, y) {
        focusLook.stop()
        slider.barXScale = x
        slider.barYScale = y
    }

    // Gaining or losing the focus animates the look; a press shows at once.
    onActiveFocusChanged: {
        focusLook.stop()
        focusLook.toX = activeFocus ? focusedXScale : 1
        focusLook.toY = activeFocus ? focusedYScale : 1
        focusLook.start()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Left) {
            ask("backward", 10.0)
        } else if (event.key === Qt.Key_Right) {
            ask("forward", 10.0)
        } else if (isSelect(event.key)) {
            showLook(1, 1)
            ask("resumeOrPause")
        } else {
            event.accepted = false
            return
        }
        event.accepted = true
    }

    Keys.onReleased: event => {
        event.accepted = false
        if (isSelect(event.key))
            showLook(focusedXScale, focusedYScale)
    }

    ParallelAnimation {
        id: focusLook

        property real toX: 1
        property real toY: 1

        NumberAnimation { target: slider; property: "barXScale"; to: focusLook.toX; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { target: slider; property: "barYScale"; to: focusLook.toY; duration: 200; easing.type: Easing.OutCubic }
    }

    Rectangle {
        objectName: "bar"
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, slider.activeFocus ? 0.35 : 0.2)
        transform: Scale {
            origin.x: slider.width / 2
            origin.y: slider.height / 2
            xScale: slider.barXScale
            yScale: slider.barYScale
        }

        Rectangle {
            objectName: "progress"
            width: parent.width * slider.fraction
            height: parent.height
            radius: parent.radius
            color: slider.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.8)
        }
    }
}
