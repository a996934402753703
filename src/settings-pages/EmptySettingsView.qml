import QtQuick
import Orvane.Shell

// What a settings path without a page opens: nothing, over the material the router draws.
FocusScope {
    objectName: "emptySettingsView"

    property QtObject navigator: null
    // The device class: always the TV here.
    property int dtype: 16
    property AppTheme theme: ViewStore.theme

    width: 1920
    height: 1080
}
