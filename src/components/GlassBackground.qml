import QtQuick
import Orvane.Components

// A panel's background look: here, where no glass effect exists, only the content's
// corners rounded to `cornerRadius`.
CornerRadius {
    property real cornerRadius: 16

    radius: cornerRadius
    masked: true
}
