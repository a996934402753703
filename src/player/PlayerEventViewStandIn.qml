import QtQuick

// Stands in for the event layer until the interface layers land: with the controls hidden,
// an arrow or Enter shows them again.
FocusScope {
    id: controlLayer

    required property var uiState

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Left:
        case Qt.Key_Right:
        case Qt.Key_Up:
        case Qt.Key_Down:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (!controlLayer.uiState.controlsVisible) {
                controlLayer.uiState.controlsVisible = true
                event.accepted = true
            }
            break
        }
    }
}
