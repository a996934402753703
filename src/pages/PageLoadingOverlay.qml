import QtQuick
import Qt.labs.lottieqt
import Orvane.Pages

// The loading animation of the pages that wait for their data: "loading-a2", looping in a
// 256 × 256 frame centred over the page, while the page loads and the viewer left the
// loading animation on. It never takes the focus or a click; nothing exists while hidden.
Loader {
    id: overlay

    property bool loading: false
    readonly property string animationSource: "qrc:/resources/loading-a2.json"

    objectName: "pageLoadingOverlay"
    anchors.centerIn: parent
    width: 256
    height: 256
    enabled: false
    active: AppearancesSettings.showPageLoading && overlay.loading

    sourceComponent: LottieAnimation {
        objectName: "loadingAnimation"
        width: 256
        height: 256
        source: overlay.animationSource
        loops: LottieAnimation.Infinite
        autoPlay: true
    }
}
