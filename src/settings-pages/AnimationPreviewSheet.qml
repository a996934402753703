import QtQuick
import Qt.labs.lottieqt
import Orvane.Components
import Orvane.Core
import Orvane.Shell
import Orvane.Settings

// The preview of the chosen loading animation, as the appearance page presents it: a
// header with the title and a close button, and below it the animation looping at the
// chosen size, "加载中..." while it loads, or why it could not be loaded. Every time it
// is shown it loads afresh. Enter on the close button or Back (Escape) closes it.
FocusScope {
    id: sheet

    // Whether the presenting page shows the sheet; the close button clears it.
    required property bool isPresented
    // The animation source; the shared appearance settings unless a test gives another.
    property LoadingAnimationSource animationSource: LoadingAnimationSource {}

    readonly property bool isLoading: animationSource.isLoading
    readonly property string errorMessage: animationSource.errorMessage
    readonly property url animation: animationSource.source

    signal closeRequested()

    width: 1920
    height: 1080
    focus: true

    function close() {
        isPresented = false
        closeRequested()
    }

    onIsPresentedChanged: if (isPresented) animationSource.load()
    Component.onCompleted: if (isPresented) animationSource.load()

    Rectangle {
        anchors.fill: parent
        color: "#15171c"
        radius: 24
    }

    Column {
        anchors.fill: parent
        spacing: 20

        Item {
            width: parent.width
            height: 120

            Text {
                objectName: "sheetTitle"
                x: 80
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("动画预览")
                textFormat: Text.PlainText
                color: "white"
                font.family: ThemeFont.family
                font.pixelSize: 36
                font.weight: Font.DemiBold
            }
            TVControlButtonStyle {
                id: closeButton

                objectName: "closeButton"
                anchors.right: parent.right
                anchors.rightMargin: 80
                anchors.verticalCenter: parent.verticalCenter
                focus: true
                text: qsTr("close")
                onClicked: sheet.close()
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.15)
        }
        Item {
            id: content

            objectName: "previewContent"
            width: parent.width
            height: sheet.height - 141 - 40

            Column {
                objectName: "loadingIndicator"
                visible: sheet.isLoading
                anchors.centerIn: parent
                spacing: 16

                RotatingIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 48
                }
                Text {
                    objectName: "loadingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("加载中...")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.family: ThemeFont.family
                    font.pixelSize: 28
                }
            }
            Column {
                objectName: "errorView"
                visible: !sheet.isLoading && sheet.errorMessage !== ""
                anchors.centerIn: parent
                spacing: 12

                SymbolImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "exclamationmark.triangle"
                    size: 48
                    color: "orange"
                }
                Text {
                    objectName: "errorText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, content.width - 160)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: sheet.errorMessage
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.family: ThemeFont.family
                    font.pixelSize: 28
                }
            }
            Loader {
                objectName: "animationView"
                anchors.centerIn: parent
                width: sheet.animationSource.animationWidth
                height: sheet.animationSource.animationHeight
                active: !sheet.isLoading && sheet.errorMessage === "" && sheet.animation.toString() !== ""
                sourceComponent: LottieAnimation {
                    objectName: "lottie"
                    source: sheet.animation
                    loops: LottieAnimation.Infinite
                    autoPlay: true
                }
            }
        }
    }

    BackKey.onPressed: sheet.close()
}
