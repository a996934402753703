import QtQuick
import Orvane.Components

// A page presented over another that the viewer closes by pulling it down: the page
// follows the pull along its closing slide, and letting go past 45 % of its height slides
// it away; anything less, or a pull that something else takes over, springs it back. Back
// (Escape) closes it with the same 0.6 s slide, without a pull. Once closed it hides and
// says `dismissed()`; the presenter decides what happens to it then.
FocusScope {
    id: controller

    // The page this one covers, which the slide reveals.
    property Item presentingItem: parent
    readonly property alias pullDownRecongnizer: pull
    readonly property alias pullDownInteractor: interactor
    readonly property alias dismissAnimator: animator

    signal dismissed()

    function dismiss() {
        if (animator.animateTransition(controller, controller.presentingItem) && interactor.hasStarted)
            interactor.startInteractiveTransition(animator)
    }

    width: presentingItem ? presentingItem.width : implicitWidth
    height: presentingItem ? presentingItem.height : implicitHeight

    BackKey.onPressed: dismiss()

    // A modal page: presses end here rather than on the page below.
    MouseArea {
        anchors.fill: parent
    }

    DismissAnimator {
        id: animator

        onTransitionFinished: completed => {
            if (!completed)
                return
            controller.visible = false
            controller.dismissed()
        }
    }

    Interactor {
        id: interactor
    }

    DragHandler {
        id: pull

        target: null
        onGrabChanged: (transition, point) => {
            if (transition === PointerDevice.GrabExclusive) {
                interactor.hasStarted = true
                controller.dismiss()
            } else if (!interactor.hasStarted) {
                return
            } else if (transition === PointerDevice.UngrabExclusive) {
                interactor.hasStarted = false
                if (interactor.shouldFinish)
                    interactor.finish()
                else
                    interactor.cancel()
            } else if (transition === PointerDevice.CancelGrabExclusive) {
                interactor.hasStarted = false
                interactor.cancel()
            }
        }
        onCentroidChanged: {
            // A lifted finger leaves no centroid: only a live pull moves the page.
            if (interactor.hasStarted && active)
                interactor.followPull(centroid.scenePosition.y - centroid.scenePressPosition.y, controller.height)
        }
    }
}
