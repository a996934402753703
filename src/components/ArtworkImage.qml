import QtQuick
import Orvane.Components
import Orvane.Shell

// An artwork picture from a server: loaded asynchronously through the app's image loader
// at the size it is shown (in device pixels), filling its area. A picture that had to be
// waited for fades in once it arrives; one the caches hand over at once (decoded already,
// or read from disk within a few frames) simply shows, as if it came with its card.
// Only http(s) addresses are fetched; anything else keeps the placeholder. With a `radius`
// the picture's chosen corners are rounded in its own geometry, which costs no more than the
// plain picture; the software scene graph draws it square.
Item {
    id: artwork

    property string source
    property int fadeDuration: 500
    property real radius: 0
    property int corners: RoundedCorner.allCorners
    readonly property bool rounded: radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
                                    && GraphicsInfo.api !== GraphicsInfo.Unknown
    readonly property alias status: image.status
    // The picture's texture, and whether the picture is drawn over the whole area at full
    // opacity (rounded, loaded, faded in): what lies under its middle then cannot show unless
    // the picture itself has an alpha channel.
    readonly property Item picture: image
    readonly property bool shownWhole: rounded && image.status === Image.Ready && image.opacity === 1
    // The size the picture is decoded at: the size it is shown at, once it has both sides.
    readonly property size decodeSize: width > 0 && height > 0
                                       ? PictureSize.decodeSize(source, width, height, Screen.devicePixelRatio)
                                       : Qt.size(0, 0)
    readonly property bool fetches: image.source.toString() !== ""
    readonly property bool held: visible || TabViewModel.ui.visible
    // The picture was shown before it was let go: it comes back without fading.
    property bool returning: false
    property bool hadPicture: false

    onSourceChanged: {
        hadPicture = false
        returning = false
    }
    onHeldChanged: if (!held) returning = hadPicture

    CardPlaceholder {
        objectName: "placeholder"
        anchors.fill: parent
        visible: image.status !== Image.Ready
    }

    Image {
        id: image

        // When the current load started to wait (ms since the epoch); -1 when it did not.
        property double waitingSince: -1
        // A wait shorter than this is not seen as one.
        readonly property int unseenWait: 150

        objectName: "artworkImage"
        anchors.fill: parent
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectCrop
        sourceSize: artwork.decodeSize
        // Nothing is asked for before the size is known: sourceSize 0 would decode the
        // picture at full size first. Nor before the source size has taken it (bindings run
        // in no set order): asked for at the old size and again at the new one, the picture
        // is decoded twice.
        source: artwork.held && (artwork.decodeSize.width > 0 || artwork.decodeSize.height > 0)
                && sourceSize.width === artwork.decodeSize.width
                && sourceSize.height === artwork.decodeSize.height
                && /^https?:\/\//i.test(artwork.source) ? artwork.source : ""
        // Hidden while a rounded copy draws it: its texture still serves that copy.
        visible: !artwork.rounded
        opacity: 0

        // The fade is chosen from how long the picture kept its card waiting, before the
        // opacity follows the status (in one handler: bindings on the same change run in no
        // set order).
        onStatusChanged: {
            const waited = waitingSince >= 0 && Date.now() - waitingSince >= unseenWait
            fadeIn.enabled = status === Image.Ready && waited && !artwork.returning
            if (status === Image.Ready)
                artwork.hadPicture = true
            waitingSince = status === Image.Loading ? Date.now() : -1
            opacity = status === Image.Ready ? 1 : 0
        }

        Behavior on opacity {
            id: fadeIn

            enabled: false

            NumberAnimation { duration: artwork.fadeDuration; easing.type: Easing.InOutQuad }
        }
    }

    RoundedPicture {
        anchors.fill: parent
        visible: artwork.rounded
        source: artwork.rounded ? image : null
        radius: artwork.radius
        corners: artwork.corners
        opacity: image.opacity
    }
}
