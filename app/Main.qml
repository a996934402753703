import QtQuick
import QtQuick.Window

// The root window. Everything is laid out on a 1920×1080 stage that is scaled to fit the
// window, as on a television.
Window {
    id: window

    readonly property Item stage: stage

    width: 1920
    height: 1080
    color: "black"
    title: "Orvane"

    Item {
        id: stage

        objectName: "rootPage"
        width: 1920
        height: 1080
        anchors.centerIn: parent
        scale: Math.min(window.width / width, window.height / height)
        focus: true

        // Back (Escape) at the root page leaves the app.
        Keys.onEscapePressed: Qt.quit()
        Keys.onBackPressed: Qt.quit()
    }
}
