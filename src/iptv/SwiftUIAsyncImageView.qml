import QtQuick
import Orvane.Components
import "FailedLogos.js" as FailedLogos

// A channel logo from the playlist, fetched once through the app's image loader and fitted
// into its frame; until it arrives (and when it never does) a grey tile with a spinner.
Item {
    id: logo

    property string url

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
        sourceSize: Qt.size(Math.ceil(logo.width * Screen.devicePixelRatio),
                            Math.ceil(logo.height * Screen.devicePixelRatio))
        // Playlist text is outside input: only http(s) addresses are fetched.
        source: logo.width > 0 && logo.height > 0 && /^https?:\/\/[^\s]+$/i.test(logo.url)
                && !FailedLogos.hasFailed(logo.url) ? logo.url : ""
        onStatusChanged: if (status === Image.Error) FailedLogos.remember(logo.url)
    }
}
