import QtQuick
import Orvane.Components
import Orvane.Shell

// A page standing in for the real ones: it shows what it was given, keeps what it finds
// around it, and Enter on a row pushes a video address through its navigator.
FocusScope {
    id: page

    required property var navigator
    property string label: "page"
    property string albumId
    property string videoURL
    // As the real pages say whether their own background hides what lies under them.
    property bool backgroundOpaque: false

    readonly property QtObject tabModel: TabViewModel
    readonly property QtObject tabState: TabViewModel.tab
    readonly property QtObject uiState: TabViewModel.ui
    readonly property QtObject pageProps: AppPageProps
    readonly property QtObject focusManager: FocusManager

    objectName: "page_" + label

    Text {
        x: 80
        y: 40
        text: page.label + (page.albumId ? " album " + page.albumId : "") + (page.videoURL ? " " + page.videoURL : "")
        color: "white"
        font.pixelSize: 40
    }

    Row {
        x: 80
        y: 140
        spacing: 40
        Repeater {
            model: 3
            Rectangle {
                required property int index
                objectName: page.label + "_row" + index
                width: 300
                height: 200
                radius: 10
                color: "#26324a"
                focus: index === 0
                KeyNavigation.right: index < 2 ? parent.children[index + 1] : null
                KeyNavigation.left: index > 0 ? parent.children[index - 1] : null
                Keys.onReturnPressed: page.navigator.navigate("http://127.0.0.1/v" + index + ".mkv")
                FocusRing {
                    anchors.fill: parent
                    shown: parent.activeFocus
                }
            }
        }
    }
}
