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
    // The last source that finished loading, drawn behind the one that is loading.
    property url lastReady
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
        sourceSize: front.sourceSize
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
        sourceSize: PictureSize.decodeSize(view.image.toString(), view.width, view.height, Screen.devicePixelRatio)
        // Nothing is asked for before the size is known: sourceSize 0 would decode the
        // picture at full size first.
        source: view.held && view.width > 0 && view.height > 0 ? view.accepted(view.image) : ""
        onSourceChanged: back.source = view.held ? view.lastReady : ""
        // Once the new picture shows, the old one is let go (its decoded copy and texture,
        // a screen's worth each); the next change takes the current one from the cache.
        onStatusChanged: {
            if (status === Image.Ready) {
                view.lastReady = source
                back.source = ""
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
