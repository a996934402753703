import QtQuick
import QtQuick.Controls
import Orvane.Components
import Orvane.Shell

// A card template's picture from a server: loaded asynchronously through the app's image
// loader at the size it is shown (in device pixels). Until it arrives, and when it fails,
// the card's own placeholder shows, with an activity indicator while the load runs. The
// picture fades in over half a second and goes at once. Only http(s) addresses are
// fetched; anything else keeps the placeholder. A picture of several frames plays: an
// animated image cannot be decoded at a smaller size, so only those are shown through one,
// over the still first frame. With a `radius` a cropped picture's chosen corners are rounded
// in its own geometry, which costs no more than the plain picture; the software scene graph
// draws it square.
// While the player covers the tabs (the tab bar is hidden then), a picture on a hidden page
// lets go of its decoded copy and its texture; when its page shows again it comes back from
// the caches without a second fade-in, the card keeping the picture's aspect meanwhile.
Item {
    id: artwork

    property string source
    property real radius: 0
    property int corners: RoundedCorner.allCorners
    readonly property bool rounded: radius > 0 && image.fillMode === Image.PreserveAspectCrop
                                    && GraphicsInfo.api !== GraphicsInfo.Software
                                    && GraphicsInfo.api !== GraphicsInfo.Unknown
    property Component placeholder: null
    property bool showsActivity: true
    property bool fades: true
    property alias fillMode: image.fillMode
    // The size the picture is decoded at; a side of 0 follows the picture's own aspect. By
    // default the size it is shown at, once it has both sides: an item is given its width and
    // its height one after the other, and a picture asked for in between would be decoded
    // twice.
    property size decodeSize: width > 0 && height > 0
                              ? PictureSize.decodeSize(source, width, height, Screen.devicePixelRatio)
                              : Qt.size(0, 0)
    readonly property alias status: image.status
    readonly property bool fetches: image.source.toString() !== ""
    // Height over width of the loaded picture; 0 until there is one.
    readonly property real pictureAspect: image.status === Image.Ready && image.implicitWidth > 0
                                          ? image.implicitHeight / image.implicitWidth
                                          : returning ? shownAspect : 0
    readonly property bool held: visible || TabViewModel.ui.visible
    // The picture was shown before it was let go: it comes back without fading.
    property bool returning: false
    property real shownAspect: 0

    onSourceChanged: {
        shownAspect = 0
        returning = false
    }
    onHeldChanged: if (!held) returning = shownAspect > 0

    Loader {
        objectName: "placeholder"
        anchors.fill: parent
        // It stays under the picture while that fades in.
        active: image.status !== Image.Ready || image.opacity < 1
        sourceComponent: artwork.placeholder
    }

    Image {
        id: image

        objectName: "artworkImage"
        anchors.fill: parent
        clip: true
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectCrop
        sourceSize: artwork.decodeSize
        // Nothing is asked for before the size is known: a source size of 0 would decode
        // the picture at full size first. Nor before the source size has taken it (bindings
        // run in no set order): asked for at the old size and again at the new one, the
        // picture is decoded twice.
        source: artwork.held && (artwork.decodeSize.width > 0 || artwork.decodeSize.height > 0)
                && sourceSize.width === artwork.decodeSize.width
                && sourceSize.height === artwork.decodeSize.height
                && /^https?:\/\//i.test(artwork.source) ? artwork.source : ""
        // Hidden while a rounded copy draws it: its texture still serves that copy.
        visible: !artwork.rounded
        opacity: 0
        onStatusChanged: {
            fadeIn.stop();
            if (status === Image.Ready && implicitWidth > 0)
                artwork.shownAspect = implicitHeight / implicitWidth;
            if (status === Image.Ready && artwork.fades && !artwork.returning)
                fadeIn.start();
            else
                opacity = status === Image.Ready ? 1 : 0;
        }

        NumberAnimation {
            id: fadeIn

            target: image
            property: "opacity"
            from: 0
            to: 1
            duration: 500
            easing.type: Easing.InOutQuad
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

    Loader {
        objectName: "motion"
        anchors.fill: parent
        active: image.status === Image.Ready && image.frameCount > 1
        opacity: image.opacity
        sourceComponent: AnimatedImage {
            objectName: "animation"
            clip: true
            cache: true
            fillMode: image.fillMode
            source: image.source
        }
    }

    // Made only while a load runs: a card whose picture has come keeps no spinner.
    Loader {
        anchors.centerIn: parent
        active: artwork.showsActivity && image.status === Image.Loading
        sourceComponent: BusyIndicator {
            objectName: "activity"
            width: Math.min(48, artwork.width, artwork.height)
            height: width
            running: true
        }
    }
}
