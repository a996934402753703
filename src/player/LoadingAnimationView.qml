import QtQuick
import Qt.labs.lottieqt
import Orvane.Settings

// The loading animation of the player: the one the appearance settings choose, looping at
// the chosen size, or the bundled sand clock whenever that one cannot be had. It follows
// changes of the choice while it shows, and never takes input.
Item {
    id: view

    property LoadingAnimationSource animationSource: LoadingAnimationSource {
        quiet: true
    }
    readonly property url animation: animationSource.source

    width: animationSource.animationWidth
    height: animationSource.animationHeight
    enabled: false

    Loader {
        anchors.fill: parent
        active: view.animation.toString() !== ""
        sourceComponent: LottieAnimation {
            objectName: "lottie"
            source: view.animation
            loops: LottieAnimation.Infinite
            autoPlay: true
        }
    }
}
