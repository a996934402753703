import QtQuick

// Turns `drawn` on, once and for good, when a frame holding its owner has been synchronised for
// drawing after `armed`: work that can wait for the first picture (a page, cards below the
// screen, pages beside the one in view) starts then, while the render thread draws it.
Item {
    id: watch

    property bool armed: true
    property bool drawn: false

    visible: false

    Connections {
        target: watch.armed && !watch.drawn ? watch.Window.window : null
        // Sent from the render thread (or inside the frame); what it starts runs outside it.
        function onAfterSynchronizing() { Qt.callLater(watch.markDrawn) }
    }

    function markDrawn() {
        drawn = true
    }
}
