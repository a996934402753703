import QtQuick
import Orvane.Components

// Draws a page background by the viewer's background setting: "image" shows the picture,
// "color" the colour, each at 0.95 under the material (SystemColor.material); anything
// else is the plain rectangle.
Item {
    id: view

    // A PageBackground of Orvane.Shell.
    property QtObject background
    property string backgroundType: CardInfo.backgroundType
    property color materialColor: SystemColor.material
    property color plainColor: "#10141c"
    readonly property string shown: backgroundType === "image" ? "image"
                                  : backgroundType === "color" ? "color" : "none"
    // Only pictures from a server or the app's own resources are shown.
    readonly property url imageSource: {
        const url = background ? background.bgImage.toString() : ""
        return /^(https?|qrc):/i.test(url) ? url : ""
    }

    // What it draws hides everything under it: the plain rectangle, or the picture's wash where
    // the scene graph draws it. A page can then leave out what lies below it, which the software
    // rasteriser would otherwise fill and test, pixel by pixel, on every frame.
    readonly property bool opaque: layer.item !== null && layer.item.opaque === true

    Loader {
        id: layer

        objectName: "backgroundLayer"
        anchors.fill: parent
        sourceComponent: view.shown === "image" ? imageLayer : view.shown === "color" ? colorLayer : plainLayer
    }

    Component {
        id: imageLayer

        // The picture and the material over it drawn as one opaque layer where the scene graph
        // draws meshes: on llvmpipe each full-window layer costs by the pixels it covers, and
        // the two layers cost twice what one does (see docs/performance.md). It looks the
        // same. The software scene graph draws the two layers.
        Item {
            readonly property bool opaque: wash.drawn

            BackdropWash {
                id: wash
                objectName: "backgroundWash"
                anchors.fill: parent
                visible: drawn
                source: view.imageSource
                sourceSize: Qt.size(32, 18)
                pictureOpacity: 0.95
                materialColor: view.materialColor
            }
            Loader {
                anchors.fill: parent
                active: !wash.drawn
                sourceComponent: layeredImage
            }
        }
    }

    Component {
        id: layeredImage

        Item {
            Image {
                objectName: "backgroundImage"
                anchors.fill: parent
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                // Decoded tiny and drawn large with smoothing: a wash of the picture's colours
                // behind the page, never its titles or logos, which belong to the headers.
                sourceSize: Qt.size(32, 18)
                smooth: true
                opacity: 0.95
                source: view.imageSource
            }
            Rectangle {
                objectName: "material"
                anchors.fill: parent
                color: view.materialColor
            }
        }
    }

    Component {
        id: colorLayer

        Item {
            readonly property bool opaque: false

            Rectangle {
                objectName: "backgroundColor"
                anchors.fill: parent
                color: {
                    const c = view.background ? view.background.bgColor : Qt.rgba(0, 0, 0, 0)
                    return Qt.rgba(c.r, c.g, c.b, c.a * 0.95)
                }
            }
            Rectangle {
                objectName: "material"
                anchors.fill: parent
                color: view.materialColor
            }
        }
    }

    Component {
        id: plainLayer

        Rectangle {
            readonly property bool opaque: color.a >= 1

            objectName: "plainBackground"
            color: view.plainColor
        }
    }
}
