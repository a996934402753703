import QtQuick
import Orvane.Components

// The dots at the bottom of the carousel: one per page, the current one wide and opaque,
// and a capsule that slides with the scroll position (`offsetX`, in pages) while the dots
// change at the rounding point. It sits at the bottom centre of the space it is given and
// has no animation of its own.
Item {
    id: indicator

    property int count: 0
    property real offsetX: 0
    readonly property int current: PageIndicatorLayout.currentDot(offsetX, count)

    Row {
        id: dots

        objectName: "dots"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        height: 6
        spacing: 6

        Repeater {
            objectName: "dotRepeater"
            model: PageIndicatorLayout.dotCount(indicator.count)

            Rectangle {
                required property int index
                readonly property bool isCurrent: index === indicator.current

                width: isCurrent ? 20 : 6
                height: 6
                radius: 3
                color: Qt.rgba(1, 1, 1, isCurrent ? 1.0 : 0.4)
            }
        }
    }

    // Laid over the dots from their leading edge.
    Rectangle {
        objectName: "capsule"
        x: dots.x + PageIndicatorLayout.capsuleX(indicator.offsetX)
        y: dots.y
        visible: PageIndicatorLayout.capsuleShown(indicator.offsetX)
        width: 20
        height: 6
        radius: 3
        color: "white"
    }
}
