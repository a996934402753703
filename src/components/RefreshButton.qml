import QtQuick
import Orvane.Components

// The reload button of the pages that load data. Each press runs `task` once more, however
// many runs are under way; while the page reports `loading` the arrow turns.
TVButton {
    id: button

    property bool loading: false
    // The page's reload, a function without arguments.
    property var task: null
    property real symbolSize: 40

    Accessible.name: qsTr("refresh")

    onClicked: {
        if (typeof button.task === "function")
            button.task()
    }

    contentItem: Item {
        implicitWidth: button.symbolSize
        implicitHeight: button.symbolSize

        SymbolImage {
            anchors.centerIn: parent
            visible: !button.loading
            name: "arrow.trianglehead.2.clockwise.rotate.90"
            size: button.symbolSize
        }

        Loader {
            objectName: "spinner"
            anchors.centerIn: parent
            active: button.loading
            sourceComponent: RotatingIndicator {
                size: button.symbolSize
            }
        }
    }
}
