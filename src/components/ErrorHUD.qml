import QtQuick
import Orvane.Components

// Lays an error message card over its content while `isShowing` is true (for example the
// login form bound to its error flag). After 4 s and the time the message takes to read
// (a second per 15 characters) the card asks its owner to clear the flag through
// `dismissRequested`, unless it `stays`; while the flag is false nothing is added.
Item {
    id: host

    default property alias content: holder.data
    property bool isShowing: false
    property string message
    property alias clock: hud.clock
    property alias low: hud.low
    property alias stays: hud.stays
    readonly property alias lowBand: hud.lowBand
    readonly property alias hud: hud

    signal dismissRequested()

    Item {
        id: holder

        anchors.fill: parent
    }

    HUDView {
        id: hud

        objectName: "errorHud"
        anchors.fill: parent
        type: "error"
        message: host.message
        isShowing: host.isShowing
        autoDismissDelay: 4.0 + host.message.length / 15
        animationDuration: 0.3
        onDismissRequested: host.dismissRequested()
    }
}
