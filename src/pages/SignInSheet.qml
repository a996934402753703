import QtQuick
import Orvane.Server

// The sign-in form for a new site, over the whole page it is opened on. It keeps the remote
// while it is open (arrows past its edges go nowhere) and Back closes it. `fields` fill the
// form when a known site signs in again.
FocusScope {
    id: sheet

    // The shared LoginManager, or any object with its properties and invokables.
    property QtObject loginManager: null
    property var fields: null

    // A sign-in that succeeded; the opener closes the sheet.
    signal signedIn()
    // Back, or the form's own cancel.
    signal dismissed()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            sheet.dismissed()
            event.accepted = true
        } else if (event.key >= Qt.Key_Left && event.key <= Qt.Key_Down) {
            // The sheet keeps the focus: arrows past its edge must not reach the tab bar.
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#10141c"
    }

    LoginView {
        objectName: "addSiteForm"
        anchors.fill: parent
        focus: true
        loginManager: sheet.loginManager
        isAddingNewSite: true
        onComplete: succeeded => {
            if (succeeded)
                sheet.signedIn()
        }
        onDismiss: sheet.dismissed()
        Component.onCompleted: {
            const fields = sheet.fields
            if (!fields)
                return
            server = fields.server
            username = fields.username
            selectedServerType = fields.serverType
        }
    }
}
