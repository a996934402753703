import QtQml
import QtQuick
import Orvane.Components

// Tells the focus manager `identifier` each time `target` gains the focus (not for the
// focus it has when tracking starts; losing it reports nothing).
QtObject {
    id: tracking

    property string identifier
    property Item target: null

    property Connections watcher: Connections {
        target: tracking.target

        function onActiveFocusChanged() {
            if (tracking.target.activeFocus)
                FocusManager.updateFocus(tracking.identifier)
        }
    }
}
