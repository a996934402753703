import QtQuick
import Orvane.Components

// A transient message card that floats over a screen: a coloured rounded card with a white
// status symbol and the message, vertically centred (or low on the screen, off the fields a
// form's message speaks of), sliding in from the bottom with a fade. It is there while `isShowing` is true; `autoDismissDelay` seconds after it came on
// screen it asks its owner to clear the flag (`dismissRequested`). Each showing owns its
// dismissal: clearing the flag cancels it, so an earlier showing never cuts a later one
// short.
Item {
    id: hud

    property string message
    // "error", "success" or "info".
    property string type: "error"
    property bool isShowing: false
    property real autoDismissDelay: 4.0
    property real animationDuration: 0.3
    // Low on the screen rather than centred.
    property bool low: false
    // A notice that holds for as long as its flag is set (a list that is not whole says so for
    // as long as it is shown): no dismissal is asked for.
    property bool stays: false
    // The room a low card takes from the bottom of the view, its margin below included; 0
    // while no card is made. A page that keeps its notice lays its content out above it.
    readonly property real lowBand: low && cardLoader.item ? cardLoader.anchors.bottomMargin + cardLoader.height : 0
    property DismissalClock clock: DismissalClock {}
    readonly property bool presented: cardLoader.active

    readonly property var look: ({
        error: {icon: "xmark.circle.fill", color: SystemColor.red},
        success: {icon: "checkmark.circle.fill", color: SystemColor.green},
        info: {icon: "info.circle.fill", color: SystemColor.blue}
    })[type] ?? {icon: "info.circle.fill", color: SystemColor.blue}

    property int pendingDismissal: 0

    signal dismissRequested()

    z: 1

    onIsShowingChanged: {
        if (pendingDismissal !== 0) {
            clock.cancel(pendingDismissal)
            pendingDismissal = 0
        }
        if (isShowing && !stays)
            pendingDismissal = clock.schedule(autoDismissDelay, () => {
                hud.pendingDismissal = 0
                hud.dismissRequested()
            })
        placeCard()
    }
    Component.onCompleted: {
        if (isShowing)
            isShowingChanged()
    }

    // The card is made when the message shows and kept while it slides out. Set here rather
    // than bound: a binding of `active` that reads the card runs again inside its own write,
    // which makes the card.
    function placeCard() {
        if (isShowing)
            cardLoader.active = true
        else if (!cardLoader.item || cardLoader.item.opacity <= 0)
            cardLoader.active = false
    }

    Loader {
        id: cardLoader

        objectName: "hudCard"
        // placeCard() makes and drops the card.
        active: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: hud.low ? undefined : parent.verticalCenter
        anchors.bottom: hud.low ? parent.bottom : undefined
        anchors.bottomMargin: 96
        width: Math.min(implicitWidth, hud.width - 48)
        height: item ? item.implicitHeight : 0

        sourceComponent: Item {
            id: card

            readonly property real travel: hud.height / 2
            // False for the first frame, so the card slides in rather than appearing.
            property bool arrived: false
            readonly property bool onScreen: hud.isShowing && arrived

            // Left of the symbol and right of the message: the same on both sides.
            readonly property real padding: 20
            // What the message's line has beside it: the symbol and the gap after it.
            readonly property real besideMessage: 32 + messageRow.spacing

            Component.onCompleted: arrived = true
            // From the message's unwrapped width, so the card wraps only what does not fit.
            implicitWidth: 2 * padding + besideMessage + messageText.implicitWidth
            implicitHeight: messageRow.implicitHeight + 32
            width: parent ? parent.width : implicitWidth
            height: implicitHeight
            opacity: onScreen ? 1 : 0
            transform: Translate {
                y: card.onScreen ? 0 : card.travel

                Behavior on y {
                    NumberAnimation { duration: hud.animationDuration * 1000; easing.type: Easing.InOutQuad }
                }
            }

            Behavior on opacity {
                NumberAnimation { duration: hud.animationDuration * 1000; easing.type: Easing.InOutQuad }
            }
            // Gone from view: dropped once this change is through, not inside it.
            onOpacityChanged: if (opacity <= 0) Qt.callLater(hud.placeCard)

            Rectangle {
                id: panel

                objectName: "hudPanel"
                anchors.fill: parent
                radius: 12
                color: SystemColor.withOpacity(hud.look.color, 0.9)

                CardShadow {
                    blur: 10
                    verticalOffset: 4
                    opacity: 0.3
                }
            }

            Row {
                id: messageRow

                x: card.padding
                y: 16
                spacing: 12

                SymbolImage {
                    objectName: "hudIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: hud.look.icon
                    size: 32
                    color: "white"
                }

                Text {
                    id: messageText

                    objectName: "hudMessage"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, Math.min(implicitWidth, card.width - 2 * card.padding - card.besideMessage))
                    text: hud.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    color: "white"
                    // Read from across the room.
                    font.pixelSize: 28
                    font.weight: Font.Medium
                }
            }
        }
    }
}
