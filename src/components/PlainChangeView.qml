import QtQuick
import Orvane.Components
import Orvane.Shell

// A full-bleed backdrop: the picture fills the view (cropped, never stretched out of shape)
// and fades in over 0.6 s when the view appears; a new picture replaces the old one once it
// has loaded, so a change never flashes empty. On the TV the picture is not masked. With a
// `radius` the pictures' corners are rounded in their own geometry (RoundedPicture), which
// costs what the plain pictures cost; the software scene graph draws them square.
// Only http(s) and the app's own pictures are loaded. While the player covers the tabs (the
// tab bar hidden then), a hidden view lets its picture go, as the pages' artwork does: a
// backdrop is a screen's worth of decoded picture and texture.
Item {
    id: view

    property url image
    property real radius: 0
    readonly property bool rounded: radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
                                    && GraphicsInfo.api !== GraphicsInfo.Unknown
    readonly property string shownSource: front.source.toString()
    readonly property alias status: front.status
    // The last source that finished loading, drawn behind the one that is loading, and the
    // size it was decoded at: the copy in the cache is taken as it is, not decoded again at
    // the next picture's size.
    property url lastReady
    property size lastReadySize
    // The size the picture is decoded at: the size it is shown at, once it has both sides.
    readonly property size decodeSize: width > 0 && height > 0
                                       ? PictureSize.decodeSize(image.toString(), width, height, Screen.devicePixelRatio)
                                       : Qt.size(0, 0)
    readonly property bool held: visible || TabViewModel.ui.visible

    function accepted(url) {
        const text = url.toString()
        return /^(https?|qrc):/i.test(text) ? text : ""
    }

    // The picture on show until the next one is ready.
    Image {
        id: back

        objectName: "previousImage"
        anchors.fill: parent
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize: view.lastReadySize
        visible: front.status !== Image.Ready && !view.rounded
    }

    RoundedPicture {
        anchors.fill: parent
        visible: view.rounded && front.status !== Image.Ready
        source: visible ? back : null
        radius: view.radius
    }

    Image {
        id: front

        objectName: "backdropImage"
        anchors.fill: parent
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize: view.decodeSize
        // Nothing is asked for before the size is known: sourceSize 0 would decode the
        // picture at full size first. Nor before the source size has taken it (bindings run
        // in no set order): asked for at the old size and again at the new one, the picture
        // is decoded twice.
        source: view.held && (view.decodeSize.width > 0 || view.decodeSize.height > 0)
                && sourceSize.width === view.decodeSize.width
                && sourceSize.height === view.decodeSize.height ? view.accepted(view.image) : ""
        onSourceChanged: back.source = view.held ? view.lastReady : ""
        // Once the new picture shows, the old one is let go (its decoded copy and texture,
        // a screen's worth each); the next change takes the current one from the cache.
        onStatusChanged: {
            if (status === Image.Ready) {
                back.source = ""
                view.lastReady = source
                view.lastReadySize = sourceSize
            }
        }
        // Hidden while a rounded copy draws it: its texture still serves that copy.
        visible: !view.rounded
    }

    RoundedPicture {
        anchors.fill: parent
        visible: view.rounded
        source: visible ? front : null
        radius: view.radius
    }

    NumberAnimation on opacity {
        from: 0
        to: 1
        duration: 600
        easing.type: Easing.InOutQuad
    }
}
