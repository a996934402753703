import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane.Components

// A full-bleed backdrop that changes its picture with a show: the old picture shrinks and
// tilts, turns half over, the new one comes in with a burst of particles and a white glow,
// springs back to full size, and the glow ends 1.5 s after the change. The first picture
// is drawn at once; a change to no picture does nothing. Two quick changes run side by
// side, each writing the same state, rather than waiting for each other.
Item {
    id: view

    property url targetImage
    property url currentDisplayImage
    property bool animated3d: false
    property real imageScale: 1
    property real imageRotation: 0
    property real offsetX: 0
    property real offsetY: 0
    property bool showParticles: false
    // The half-turn the flip is at, following `animated3d` over 0.6 s.
    property real flipAngle: animated3d ? 180 : 0
    // The fading mask is an effect, which only a GPU scene graph draws.
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    property bool completed: false

    Behavior on flipAngle {
        NumberAnimation { duration: 600; easing.type: Easing.InOutQuad }
    }

    function accepted(url) {
        const text = url.toString()
        return /^(https?|qrc):/i.test(text) ? text : ""
    }

    Item {
        id: stack

        objectName: "imageStack"
        anchors.fill: parent

        // The picture and its glow turn together.
        Item {
            id: turning

            anchors.fill: parent
            transform: [
                Rotation {
                    origin.x: turning.width / 2
                    origin.y: turning.height / 2
                    axis { x: 0; y: 1; z: 0 }
                    angle: view.flipAngle
                },
                Rotation {
                    origin.x: turning.width / 2
                    origin.y: turning.height / 2
                    angle: view.imageRotation
                },
                Scale {
                    origin.x: turning.width / 2
                    origin.y: turning.height / 2
                    xScale: view.imageScale
                    yScale: view.imageScale
                },
                Translate {
                    x: view.offsetX
                    y: view.offsetY
                }
            ]

            // The white glow of a change: the cards' pre-drawn halo around the picture, turning
            // with it, where a glow effect would draw the whole view offscreen each frame.
            CardShadow {
                objectName: "changeGlow"
                glow: true
                visible: view.showParticles
                opacity: 0.3
            }

            Image {
                id: picture

                objectName: "displayImage"
                anchors.fill: parent
                visible: source.toString() !== ""
                asynchronous: true
                clip: true
                fillMode: Image.PreserveAspectCrop
                // The size the picture is decoded at, once the view has both sides.
                readonly property size decodeSize: width > 0 && height > 0
                    ? PictureSize.decodeSize(view.currentDisplayImage.toString(), width, height, Screen.devicePixelRatio)
                    : Qt.size(0, 0)

                sourceSize: decodeSize
                // Asked for only once the source size has taken the decode size (bindings run in
                // no set order): asked for at the old size and again at the new one, the picture
                // would be decoded twice.
                source: (decodeSize.width > 0 || decodeSize.height > 0)
                        && sourceSize.width === decodeSize.width && sourceSize.height === decodeSize.height
                        ? view.accepted(view.currentDisplayImage) : ""
                layer.enabled: view.effects
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: picture.width
                        height: picture.height
                        gradient: Gradient {
                            GradientStop { position: 0.6; color: "black" }
                            GradientStop { position: 0.8; color: Qt.rgba(0, 0, 0, 0.5) }
                            GradientStop { position: 1.0; color: "transparent" }
                        }
                    }
                }
            }
        }

        ParticleEffect {
            objectName: "particleEffect"
            isActive: view.showParticles
        }
    }

    Component {
        id: changeSequence

        ParallelAnimation {
            id: sequence

            property url image

            // Shrink and tilt at once, while the steps below run on their own clock.
            NumberAnimation { target: view; property: "imageScale"; to: 0.85; duration: 400; easing.type: Easing.OutBack }
            NumberAnimation { target: view; property: "imageRotation"; to: 5; duration: 400; easing.type: Easing.OutBack }
            NumberAnimation { target: view; property: "offsetX"; to: 10; duration: 400; easing.type: Easing.OutBack }
            NumberAnimation { target: view; property: "offsetY"; to: 0; duration: 400; easing.type: Easing.OutBack }

            SequentialAnimation {
                PauseAnimation { duration: 100 }
                ScriptAction { script: view.animated3d = !view.animated3d }
                PauseAnimation { duration: 300 }
                ScriptAction {
                    script: {
                        view.currentDisplayImage = sequence.image
                        view.showParticles = true
                    }
                }
                PauseAnimation { duration: 100 }
                ParallelAnimation {
                    NumberAnimation { target: view; property: "imageScale"; to: 1; duration: 500; easing.type: Easing.OutBack }
                    NumberAnimation { target: view; property: "imageRotation"; to: 0; duration: 500; easing.type: Easing.OutBack }
                    NumberAnimation { target: view; property: "offsetX"; to: 0; duration: 500; easing.type: Easing.OutBack }
                    NumberAnimation { target: view; property: "offsetY"; to: 0; duration: 500; easing.type: Easing.OutBack }
                    SequentialAnimation {
                        PauseAnimation { duration: 1000 }
                        ScriptAction { script: view.showParticles = false }
                    }
                }
            }

            onFinished: destroy()
        }
    }

    onTargetImageChanged: {
        if (!completed || targetImage.toString() === "")
            return
        changeSequence.createObject(view, { image: targetImage }).start()
    }

    Component.onCompleted: {
        currentDisplayImage = targetImage
        completed = true
    }
}
