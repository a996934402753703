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
    readonly property size decodeSize: sizeToDecode(source, width, height, Screen.devicePixelRatio)
    readonly property bool fetches: image.source.toString() !== ""
    readonly property bool held: visible || TabViewModel.ui.visible
    // The picture was shown before it was let go: it comes back without fading.
    property bool returning: false
    property bool hadPicture: false

    onSourceChanged: {
        hadPicture = false
        returning = false
        request()
    }
    onHeldChanged: {
        if (!held)
            returning = hadPicture
        request()
    }
    onDecodeSizeChanged: request()
    Component.onCompleted: request()

    // Nothing is asked for before the size is known: sourceSize 0 would decode the picture at
    // full size first. The size goes in before the address: asked for at the old size and
    // again at the new one, the picture would be decoded twice. Set here rather than bound:
    // a binding of the address that reads the image's own size runs again inside its own
    // write, when the image takes a cached picture at once and announces its size.
    // The handlers run in no set order with the bindings of the same change: the size is
    // worked out afresh rather than read from `decodeSize`, which may not have followed yet.
    function request() {
        const size = sizeToDecode(source, width, height, Screen.devicePixelRatio)
        const wanted = held && (size.width > 0 || size.height > 0) && /^https?:\/\//i.test(source)
        if (image.sourceSize.width !== size.width || image.sourceSize.height !== size.height)
            image.sourceSize = size
        image.source = wanted ? source : ""
    }

    function sizeToDecode(address, shownWidth, shownHeight, ratio) {
        return shownWidth > 0 && shownHeight > 0 ? PictureSize.decodeSize(address, shownWidth, shownHeight, ratio)
                                                 : Qt.size(0, 0)
    }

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
        // Size and address come from request().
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
