import QtQuick
import Orvane.Components
import "FailedLogos.js" as FailedLogos

// A channel logo from the playlist, fetched once through the app's image loader and fitted
// into its frame; until it arrives (and when it never does) a grey tile with a spinner.
Item {
    id: logo

    property string url

    // The decoding size goes in before the address: an address set first starts a fetch that
    // the new size then restarts, and the playlist's host is asked twice.
    function fetch() {
        const ratio = Screen.devicePixelRatio
        image.sourceSize = Qt.size(Math.ceil(width * ratio), Math.ceil(height * ratio))
        // Playlist text is outside input: only http(s) addresses are fetched.
        image.source = width > 0 && height > 0 && /^https?:\/\/[^\s]+$/i.test(url) && !FailedLogos.hasFailed(url)
                       ? url : ""
    }

    onWidthChanged: fetch()
    onHeightChanged: fetch()
    onUrlChanged: fetch()
    Screen.onDevicePixelRatioChanged: fetch()
    Component.onCompleted: fetch()

    Rectangle {
        objectName: "logoPlaceholder"
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
        visible: image.status !== Image.Ready

        RotatingIndicator {
            anchors.centerIn: parent
            size: Math.min(parent.width, parent.height) * 0.4
            visible: logo.visible
        }
    }

    Image {
        id: image

        objectName: "logoImage"
        anchors.fill: parent
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectFit
        onStatusChanged: if (status === Image.Error) FailedLogos.remember(logo.url)
    }
}
